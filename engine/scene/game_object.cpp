/*
 * Implements the life of scene objects and their components: creation, activation, ownership moves
 * and destruction. Each object is held by one owning pointer, in its parent's ownedChildren or in
 * the scene's roots, while the transforms keep plain pointers for the hierarchy. Objects and
 * components are also registered with the scene, which lets ObjectRef find an object by id.
 * Destroy only deactivates and queues; the destructor takes down children, then components, then
 * the hierarchy link and the registration.
 */
#include "engine/scene/game_object.h"

#include <algorithm>

#include "engine/scene/scene.h"

namespace engine {
namespace {
// Starts at 1 because ObjectRef uses id 0 for no object. Ids only count up, so an old reference
// cannot meet a newer object.
uint64_t g_nextId = 1;
}

Transform& Component::transform() const {
    // The owner is set in Attach, so this must not be called from a component's constructor.
    return owner->transform();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // Without an owner, or on an inactive object, only the flag changes; Attach or the next
    // activation reads it to decide on OnEnable.
    if (owner && owner->ActiveInHierarchy()) {
        if (value)
            OnEnable();
        else
            OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner && owner->ActiveInHierarchy() && !owner->PendingDestroy();
}

GameObject::GameObject(std::string n) : id(g_nextId++), name(std::move(n)), trans(*this) {}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> obj(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    Scene& scene = Scene::Get();
    scene.Register(raw);
    if (parent) {
        GameObject& p = parent->gameObject();
        p.ownedChildren.push_back(std::move(obj));
        raw->trans.parent = parent;
        parent->children.push_back(&raw->trans);
        // The layer is copied once, at creation; a later SetLayer on the parent does not reach the
        // child.
        raw->layer = p.layer;
    } else {
        scene.roots.push_back(std::move(obj));
    }
    return raw;
}

GameObject::~GameObject() {
    // Children first, so that their components see a live parent while they go.
    while (!ownedChildren.empty()) {
        // The child leaves the list before it is deleted, so its destructor never runs while its
        // pointer still sits in the vector.
        std::unique_ptr<GameObject> child = std::move(ownedChildren.back());
        ownedChildren.pop_back();
        child.reset();
    }
    DestroyComponents();
    trans.DetachFromParent();
    Scene::Get().Unregister(this);
}

void GameObject::DestroyComponents() {
    Scene& scene = Scene::Get();
    // Components go in reverse order of attachment. The slots stay filled until the loop ends, so
    // an OnDestroy can still reach its siblings.
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        it->component->OnDestroy();
        scene.UnregisterComponent(it->component.get(), it->type);
    }
    components.clear();
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->pendingDestroy) return;
    // Deactivation comes before the mark, so OnDisable runs while PendingDestroy is still false.
    // The queue holds a reference by id, which gives null if the object is deleted earlier by
    // other means.
    object->SetActive(false);
    object->pendingDestroy = true;
    Scene::Get().doomed.push_back(ObjectRef(object));
}

void GameObject::DestroyImmediate(GameObject* object) {
    if (!object) return;
    object->MoveOwnership(nullptr);  // now owned by the scene's roots
    Scene& scene = Scene::Get();
    auto it = std::find_if(scene.roots.begin(), scene.roots.end(),
                           [&](const auto& p) { return p.get() == object; });
    if (it == scene.roots.end()) return;
    // Ownership is taken out of the roots before the deletion, so the list is already consistent
    // when the destructor runs.
    std::unique_ptr<GameObject> owned = std::move(*it);
    scene.roots.erase(it);
    owned.reset();
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &trans; t; t = t->Parent())
        if (!t->gameObject().activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    // The old state must be read before the flag changes, because NotifyActiveChanged compares the
    // two. Under an inactive parent both are false and no callback runs.
    bool was = ActiveInHierarchy();
    activeSelf = value;
    NotifyActiveChanged(was);
}

void GameObject::NotifyActiveChanged(bool wasActive) {
    bool now = ActiveInHierarchy();
    if (now == wasActive) return;
    for (auto& slot : components) {
        if (!slot.component->Enabled()) continue;
        if (now)
            slot.component->OnEnable();
        else
            slot.component->OnDisable();
    }
    for (Transform* c : trans.Children()) {
        GameObject& child = c->gameObject();
        // A child switched off itself was inactive before and still is, so its subtree is skipped.
        // For the others the parent's old state was also theirs.
        if (child.activeSelf) child.NotifyActiveChanged(wasActive);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component, std::type_index type) {
    Component* raw = component.get();
    raw->owner = this;
    // The slot and the registration come before Awake, so Awake can already find this component on
    // its object.
    components.push_back({std::move(component), type});
    Scene::Get().RegisterComponent(raw, type);
    raw->Awake();
    if (raw->Enabled() && ActiveInHierarchy()) raw->OnEnable();
}

void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const Slot& s) { return s.component.get() == component; });
    if (it == components.end()) return;
    component->OnDestroy();
    Scene::Get().UnregisterComponent(component, it->type);
    components.erase(it);
}

void GameObject::MoveOwnership(GameObject* newOwner) {
    Scene& scene = Scene::Get();
    // The list to search follows from the current parent, so this must run before trans.parent is
    // changed.
    std::vector<std::unique_ptr<GameObject>>& from =
        trans.parent ? trans.parent->gameObject().ownedChildren : scene.roots;
    auto it =
        std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    (newOwner ? newOwner->ownedChildren : scene.roots).push_back(std::move(self));
}

void GameObject::OnHierarchyChanged() {}

GameObject* ObjectRef::Get() const {
    if (id == 0) return nullptr;
    return Scene::Get().FindById(id);
}

}  // namespace engine
