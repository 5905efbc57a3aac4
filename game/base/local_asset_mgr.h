#pragma once
// The one place where a short name becomes a loaded resource. Each loader glues its folder
// prefix to the name, loads synchronously from the resource store and, when nothing is found,
// logs its own error line and hands back nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/image.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_template.h"
#include "game/base/singleton.h"

namespace kerbside {

// A loaded text resource: its name (the last piece of its path) and its text.
struct TextAsset {
    std::string name;
    std::string text;
};

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
public:
    // Folder prefixes of the resource layout.
    static constexpr char basic_ui[] = "ui/";
    static constexpr char basic_refdata[] = "refdata/";
    static constexpr char basic_refjson[] = "refjson/";
    static constexpr char basic_music[] = "Sound/";

    // "refdata/" + name. The callback runs at once, with nullptr when the table is missing.
    void Load_RefData(std::string_view name, const std::function<void(const TextAsset*)>& callback);
    // "refjson/" + name.
    std::optional<std::string> Load_RefJson(std::string_view name);
    // "ui/Win_" + name: a window template.
    std::shared_ptr<const engine::SceneTemplate> Load_UI(std::string_view name);
    // "Prefab/" + name.
    std::shared_ptr<const engine::SceneTemplate> Load_Prefab(std::string_view name);
    // "ui/Prefab/" + name.
    std::shared_ptr<const engine::SceneTemplate> Load_UIPrefab(std::string_view name);
    // "Atlas/{pack}/{name}".
    std::shared_ptr<const engine::Image> Load_UISprite(std::string_view pack,
                                                       std::string_view name);
    // "Sound/" + name: the audio file's path for the audio device, empty when missing.
    std::string Load_Music(std::string_view name);

    // path + "/" + name as T: std::string (text), engine::SceneTemplate or engine::Image.
    template <typename T>
    auto Load_Asset(std::string_view path, std::string_view name) {
        std::string full = std::string(path) + "/" + std::string(name);
        if constexpr (std::is_same_v<T, std::string>) {
            auto text = engine::Resources::LoadText(full);
            if (!text) LogAssetMissing(full);
            return text;
        } else if constexpr (std::is_same_v<T, engine::SceneTemplate>) {
            auto t = engine::Resources::LoadTemplate(full);
            if (!t) LogAssetMissing(full);
            return t;
        } else {
            static_assert(std::is_same_v<T, engine::Image>,
                          "Load_Asset knows text, templates and images");
            auto image = engine::Resources::LoadImage(full);
            if (!image) LogAssetMissing(full);
            return image;
        }
    }

private:
    static void LogAssetMissing(const std::string& path);
};

}  // namespace kerbside
