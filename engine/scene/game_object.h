#pragma once
// Scene objects: a named node with a transform, an active flag, a layer (0-31) and components.
// An object owns its children; the scene owns the roots. Destroy is deferred to the end of the
// frame so that pointers held during a message delivery or a routine step stay valid; code that
// keeps an object across frames holds an ObjectRef, which turns null once the object is gone.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class GameObject {
public:
    // Creates an object under `parent` (nullptr: a root of the scene). Returns a non-owning
    // pointer.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Marks the object and its subtree for deletion at the end of the frame; it is deactivated now.
    static void Destroy(GameObject* object);
    // Deletes at once. Only for code that knows no pointer to the subtree is in use.
    static void DestroyImmediate(GameObject* object);

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    uint64_t Id() const { return id; }
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    Transform& transform() { return trans; }
    const Transform& transform() const { return trans; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);
    int Layer() const { return layer; }
    void SetLayer(int value) { layer = value < 0 ? 0 : (value > 31 ? 31 : value); }
    bool PendingDestroy() const { return pendingDestroy; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), typeid(T));
        return raw;
    }
    // The first component of exactly type T or of a type derived from it.
    template <typename T>
    T* GetComponent() const {
        for (const auto& slot : components)
            if (auto* t = dynamic_cast<T*>(slot.component.get())) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : trans.Children()) {
            GameObject& child = c->gameObject();
            if (!includeInactive && !child.ActiveSelf()) continue;
            if (T* t = child.GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& slot : components)
            if (auto* t = dynamic_cast<T*>(slot.component.get())) out.push_back(t);
        for (Transform* c : trans.Children()) {
            GameObject& child = c->gameObject();
            if (!includeInactive && !child.ActiveSelf()) continue;
            child.GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    template <typename T>
    T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return t;
        return AddComponent<T>();
    }
    void RemoveComponent(Component* component);
    size_t ComponentCount() const { return components.size(); }

private:
    friend class Transform;
    friend class Scene;
    struct Slot {
        std::unique_ptr<Component> component;
        std::type_index type;
    };
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component, std::type_index type);
    // Moves the owning pointer of this object from its current owner to `newOwner` (or the scene).
    void MoveOwnership(GameObject* newOwner);
    void OnHierarchyChanged();
    void NotifyActiveChanged(bool wasActive);
    void DestroyComponents();

    uint64_t id;
    std::string name;
    Transform trans;
    bool activeSelf = true;
    bool pendingDestroy = false;
    int layer = 0;
    std::vector<Slot> components;
    std::vector<std::unique_ptr<GameObject>> ownedChildren;
};

// A weak reference to a scene object: Get() is null once the object has been destroyed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const GameObject* object) : id(object ? object->Id() : 0) {}  // NOLINT: implicit
    GameObject* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    uint64_t Id() const { return id; }
    bool operator==(const ObjectRef&) const = default;

private:
    uint64_t id = 0;
};

}  // namespace engine
