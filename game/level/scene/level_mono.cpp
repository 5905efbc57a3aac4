/*
 * Holds the level's tutorial and bomb nodes in lists addressed by index. They are filled in two
 * steps: the template factory stores only paths and the slot count, and ResolveAuthoredLists looks
 * the nodes up later, when the children exist. Position carries the meaning, so a slot without a
 * node stays in place as null.
 */
#include "game/level/scene/level_mono.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_template.h"
#include "game/data/content_limits.h"

namespace kerbside {

void LevelMono::AddGuide(int index, engine::Transform* node) {
    if (index >= 0 && index < static_cast<int>(GuideList.size()))
        GuideList[static_cast<size_t>(index)] = node;
}

int LevelMono::GuideIndexOf(const engine::Transform* node) const {
    // Unfilled slots are null, so searching for null would return the first empty slot as if it
    // were a match.
    if (!node) return -1;
    auto it = std::find(GuideList.begin(), GuideList.end(), node);
    return it == GuideList.end() ? -1 : static_cast<int>(it - GuideList.begin());
}

int LevelMono::BombIndexOf(const engine::Transform* node) const {
    if (!node) return -1;
    auto it = std::find(BombList.begin(), BombList.end(), node);
    return it == BombList.end() ? -1 : static_cast<int>(it - BombList.begin());
}

void LevelMono::EnsureGuideSlots(int slots) {
    // Only grows the list, so nodes already in it keep their index.
    if (slots > static_cast<int>(GuideList.size()))
        GuideList.resize(static_cast<size_t>(slots), nullptr);
}

void LevelMono::ResolveAuthoredLists() {
    engine::Transform& self = transform();
    auto resolve = [&](const std::vector<std::string>& paths,
                       std::vector<engine::Transform*>& out) {
        for (size_t i = 0; i < paths.size(); ++i) {
            // Grows even for an empty path, so path i always belongs to slot i. An empty path
            // leaves the slot's content alone, while a path that finds nothing sets it to null.
            if (i >= out.size()) out.resize(i + 1, nullptr);
            if (paths[i].empty()) continue;
            out[i] = self.Find(paths[i]);
            if (!out[i])
                engine::Log::WarningF("LevelMono: {} has no node {}", gameObject().Name(),
                                      paths[i]);
        }
    };
    resolve(guidePaths, GuideList);
    resolve(bombPaths, BombList);
}

void LevelMono::RegisterFactory() {
    engine::ComponentFactories::Register("LevelMono", [](engine::GameObject& object,
                                                         const nlohmann::json& block) {
        LevelMono* mono = object.GetOrAddComponent<LevelMono>();
        auto readPaths = [&](const char* key, std::vector<std::string>& out) {
            auto it = block.find(key);
            if (it == block.end()) return;
            if (!it->is_array()) {
                engine::Log::ErrorF("LevelMono: \"{}\" on {} is not a list", key, object.Name());
                return;
            }
            // An entry that is no string becomes an empty path instead of being dropped, which
            // would shift the entries after it.
            for (const auto& p : *it)
                out.push_back(p.is_string() ? p.get<std::string>() : std::string());
        };
        readPaths("guide", mono->guidePaths);
        readPaths("bomb", mono->bombPaths);
        // One slot per tutorial target index a layout may use.
        mono->EnsureGuideSlots(engine::JsonIntIn(block, "guideSlots", 0, 0, limits::MAX_GUIDE + 1));
    });
}

}  // namespace kerbside
