/*
 * Roots own the object trees, while the id map, the per-type lists and the update list hold plain
 * pointers that registration adds and unregistration must take out. Update walks the update list,
 * and EndFrame then deletes the objects queued in doomed.
 */
#include "engine/scene/scene.h"

#include <algorithm>

namespace engine {

Scene& Scene::Get() {
    static Scene scene;
    return scene;
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    // Root names may repeat: when the rest of the path is missing under one match, the search goes
    // on to the next root of that name.
    for (const auto& r : roots) {
        if (r->Name() != rootName || r->PendingDestroy()) continue;
        if (slash == std::string_view::npos) return r.get();
        Transform* t = r->transform().Find(path.substr(slash + 1));
        if (t) return &t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::FindById(uint64_t id) const {
    auto it = live.find(id);
    return it == live.end() ? nullptr : it->second;
}

void Scene::RegisterComponent(Component* c, std::type_index type) {
    byType[type].push_back(c);
    if (c->wantsUpdate) updatable.push_back(c);
}

void Scene::UnregisterComponent(Component* c, std::type_index type) {
    auto it = byType.find(type);
    if (it != byType.end()) {
        auto& v = it->second;
        // Erasing this way keeps the others in creation order, which FindComponent relies on.
        v.erase(std::remove(v.begin(), v.end(), c), v.end());
    }
    if (c->wantsUpdate) {
        // During Update the slot is nulled and compacted afterwards.
        auto u = std::find(updatable.begin(), updatable.end(), c);
        if (u != updatable.end()) {
            if (updating)
                *u = nullptr;
            else
                updatable.erase(u);
        }
    }
}

void Scene::Update() {
    updating = true;
    // Components added during the loop get their first call next frame.
    size_t n = updatable.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updatable[i];
        if (c && c->IsActiveAndEnabled()) c->Update();
    }
    updating = false;
    updatable.erase(std::remove(updatable.begin(), updatable.end(), nullptr), updatable.end());
}

void Scene::EndFrame() {
    while (!doomed.empty()) {
        std::vector<ObjectRef> batch;
        // Swapping gives the loop a list that deletions cannot grow; objects doomed meanwhile land
        // in the emptied member and get another pass.
        batch.swap(doomed);
        for (const ObjectRef& ref : batch)
            if (GameObject* o = ref.Get()) GameObject::DestroyImmediate(o);
    }
}

void Scene::Clear() {
    doomed.clear();
    while (!roots.empty()) {
        // The root leaves the vector before it is deleted, so code run by its destruction does not
        // meet a half-dead entry.
        std::unique_ptr<GameObject> r = std::move(roots.back());
        roots.pop_back();
        r.reset();
    }
}

}  // namespace engine
