#pragma once
// The one loaded scene: owns the root objects, keeps the registry of live objects and components,
// gives the per-frame call to components that want it, and deletes destroyed objects at the end
// of each frame.
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/game_object.h"

namespace engine {

class Scene {
public:
    static Scene& Get();
    ~Scene() { Clear(); }

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }
    // A root object by name, then a path below it ("Launch/soundGo"); nullptr when absent.
    GameObject* Find(std::string_view path) const;
    GameObject* FindById(uint64_t id) const;

    // The first live component of exactly type T (the registry's answer, in creation order).
    template <typename T>
    T* FindComponent() const {
        auto it = byType.find(typeid(T));
        if (it == byType.end() || it->second.empty()) return nullptr;
        return static_cast<T*>(it->second.front());
    }
    template <typename T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> out;
        FindComponents(out);
        return out;
    }
    // The same into a caller's buffer (cleared first), so a per-frame caller allocates nothing.
    template <typename T>
    void FindComponents(std::vector<T*>& out) const {
        out.clear();
        auto it = byType.find(typeid(T));
        if (it != byType.end())
            for (Component* c : it->second) out.push_back(static_cast<T*>(c));
    }

    // Per-frame call of every enabled, active component that asked for one.
    void Update();
    // Deletes the objects destroyed during the frame.
    void EndFrame();
    // Deletes everything (tests, shutdown).
    void Clear();

    size_t LiveObjectCount() const { return live.size(); }

private:
    friend class GameObject;
    Scene() = default;
    void Register(GameObject* object) { live[object->Id()] = object; }
    void Unregister(GameObject* object) { live.erase(object->Id()); }
    void RegisterComponent(Component* c, std::type_index type);
    void UnregisterComponent(Component* c, std::type_index type);

    std::vector<std::unique_ptr<GameObject>> roots;
    std::unordered_map<uint64_t, GameObject*> live;
    std::unordered_map<std::type_index, std::vector<Component*>> byType;
    std::vector<Component*> updatable;
    std::vector<ObjectRef> doomed;
    bool updating = false;
};

}  // namespace engine
