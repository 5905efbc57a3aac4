/*
 * Builds a resource path from a fixed prefix and a name, asks engine::Resources for it and logs
 * the full path on a miss. The caller then gets an empty result it must check for. The loaders
 * share no state, so their call order doesn't matter.
 */
#include "game/base/local_asset_mgr.h"

namespace kerbside {
namespace {

// Adds no separator, so a prefix must bring its own slash: "refdata/" and "bus" give
// "refdata/bus".
std::string Join(std::string_view a, std::string_view b) {
    std::string s(a);
    s += b;
    return s;
}

// Without a slash the whole path is the name; "refdata/a/b" gives "b".
std::string LastPiece(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

void LocalAssetMgr::Load_RefData(std::string_view name,
                                 const std::function<void(const TextAsset*)>& callback) {
    std::string path = Join(basic_refdata, name);
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Error("Failed Load_RefData from " + path);
        // A miss still reaches the callback, so the caller learns of it; the test is needed
        // because calling an empty std::function throws.
        if (callback) callback(nullptr);
        return;
    }
    // The asset lives on this stack frame, so the callback must copy whatever it wants to keep
    // after returning.
    TextAsset asset{LastPiece(path), std::move(*text)};
    if (callback) callback(&asset);
}

std::optional<std::string> LocalAssetMgr::Load_RefJson(std::string_view name) {
    std::string path = Join(basic_refjson, name);
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) engine::Log::Error("Failed Load_RefJson from " + path);
    return text;
}

std::shared_ptr<const engine::SceneTemplate> LocalAssetMgr::Load_UI(std::string_view name) {
    // The inner Join runs first: "Shop" becomes "Win_Shop", then "ui/Win_Shop".
    std::string path = Join(basic_ui, Join("Win_", name));
    auto t = engine::Resources::LoadTemplate(path);
    if (!t) engine::Log::Error("Failed UIPrb_Local from " + path);
    return t;
}

std::shared_ptr<const engine::SceneTemplate> LocalAssetMgr::Load_Prefab(std::string_view name) {
    std::string path = Join("Prefab/", name);
    auto t = engine::Resources::LoadTemplate(path);
    if (!t) engine::Log::Error("Failed Load_Prefab from " + path);
    return t;
}

std::shared_ptr<const engine::SceneTemplate> LocalAssetMgr::Load_UIPrefab(std::string_view name) {
    std::string path = Join(basic_ui, Join("Prefab/", name));
    auto t = engine::Resources::LoadTemplate(path);
    if (!t) engine::Log::Error("Failed Load_UIPrefab from " + path);
    return t;
}

std::shared_ptr<const engine::Image> LocalAssetMgr::Load_UISprite(std::string_view pack,
                                                                  std::string_view name) {
    std::string path = "Atlas/" + std::string(pack) + "/" + std::string(name);
    auto image = engine::Resources::LoadImage(path);
    if (!image) engine::Log::Error("Load_UISprite: sprite = " + path + ", failed!");
    return image;
}

std::string LocalAssetMgr::Load_Music(std::string_view name) {
    std::string path = Join(basic_music, name);
    std::string file = engine::Resources::ResolveAudio(path);
    // A miss comes as an empty string here, not as a null, hence the different test.
    if (file.empty()) engine::Log::Error("Failed Load_Music from " + path);
    return file;
}

void LocalAssetMgr::LogAssetMissing(const std::string& path) {
    engine::Log::Error("Failed Load_Asset from " + path);
}

}  // namespace kerbside
