/*
 * Lends out copies of scene templates and takes them back for reuse. GetGO looks for a living
 * parked copy first, then for a cached template to copy, and loads the template last. Recycle
 * files a copy under the name GetGO searches by.
 */
#include "game/base/object_pool.h"

#include "game/base/content_key.h"
#include "game/base/local_asset_mgr.h"
#include "game/base/player_mgr.h"

namespace kerbside {

const std::string& ObjectPool::PART() {
    return ContentKey::Piece(1);
}

void ObjectPool::Init() {
    poolTrans = engine::GameObject::Create("Pool");
    // Appends to the shared key text, so a second Init would add the piece twice and spoil the
    // key.
    PlayerMgr::Instance().SetPartFull(PART());
}

engine::Transform* ObjectPool::PoolTrans() const {
    engine::GameObject* go = poolTrans.Get();
    return go ? &go->transform() : nullptr;
}

engine::GameObject* ObjectPool::Get(std::string_view path, std::string_view prefabName,
                                    bool isResetPos) {
    return GetGO(path, prefabName, PoolTrans(), isResetPos);
}

engine::GameObject* ObjectPool::GetGO(std::string_view path, std::string_view prefabName,
                                      engine::Transform* parent, bool isResetPos) {
    const std::string templateKey(prefabName);
    const std::string copyName = templateKey + "(Clone)";
    engine::GameObject* copy = nullptr;
    auto free = poolDic.find(copyName);
    if (free != poolDic.end()) {
        // Copies their owner destroyed meanwhile are dropped on the way.
        while (!copy && !free->second.empty()) {
            copy = free->second.front().Get();
            // Removed whether alive or not, so the loop ends; the oldest parked copy goes out
            // first.
            free->second.erase(free->second.begin());
        }
        if (copy) copy->transform().SetParent(parent, true);
    }
    if (!copy) {
        auto known = GODic.find(templateKey);
        if (known == GODic.end()) {
            std::string full = path.empty() ? templateKey : std::string(path) + "/" + templateKey;
            auto loaded = LocalAssetMgr::Instance().Load_Prefab(full);
            // A failed load isn't cached, so the next request tries again.
            if (!loaded) return nullptr;
            known = GODic.emplace(templateKey, std::move(loaded)).first;
        }
        copy = known->second->Instantiate(parent);
        if (!copy) return nullptr;
    }
    // Recycle files by the current name, so a new copy must carry the name the next search uses.
    copy->SetName(copyName);
    // Scale is left alone, and without the flag a reused copy keeps its old placement.
    if (isResetPos) {
        copy->transform().SetLocalPosition(glm::vec3(0.f));
        copy->transform().SetLocalEulerAngles(glm::vec3(0.f));
    }
    copy->SetActive(true);
    return copy;
}

engine::GameObject* ObjectPool::Recycle(engine::GameObject* object, bool isResetParent) {
    if (!object) return nullptr;
    poolDic[object->Name()].push_back(object);
    if (isResetParent) object->transform().SetParent(PoolTrans(), true);
    object->SetActive(false);
    return object;
}

size_t ObjectPool::FreeCount(const std::string& copyName) const {
    // Parked copies destroyed since then still count until GetGO drops them.
    auto it = poolDic.find(copyName);
    return it == poolDic.end() ? 0 : it->second.size();
}

}  // namespace kerbside
