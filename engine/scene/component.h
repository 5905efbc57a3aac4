#pragma once
// A piece of behaviour or data on a scene object. Components are created by
// GameObject::AddComponent and live until their object is destroyed (or RemoveComponent).
namespace engine {

class GameObject;
class Transform;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Called once, right after the component is attached.
    virtual void Awake() {}
    // Called every frame by the scene for components that asked for it (see WantsUpdate).
    virtual void Update() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Called once before the component is deleted.
    virtual void OnDestroy() {}

protected:
    Component() = default;
    // Components that need a per-frame call set this in their constructor.
    bool wantsUpdate = false;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner = nullptr;
    bool enabled = true;
};

}  // namespace engine
