/*
 * Turns the frame's pointer events into taps on colliders. Update feeds presses and releases in
 * order to HandlePress, which remembers the collider under the point, and HandleRelease, which
 * picks again and goes on only when it finds the same collider. Moves are skipped, so a pointer
 * that slides off and comes back still taps.
 */
#include "engine/input/tap_dispatcher.h"

#include <vector>

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/tap_handler.h"
#include "engine/scene/camera.h"

namespace engine {

TapDispatcher& TapDispatcher::Get() {
    static TapDispatcher dispatcher;
    return dispatcher;
}

void TapDispatcher::SetCamera(Camera* camera) {
    cameraObject = camera ? ObjectRef(&camera->gameObject()) : ObjectRef();
}

// A chosen camera that is disabled gives nullptr, so nothing is picked; the main camera steps in
// only when the reference yields no object.
Camera* TapDispatcher::ActiveCamera() const {
    if (GameObject* o = cameraObject.Get()) {
        Camera* c = o->GetComponent<Camera>();
        return c && c->IsActiveAndEnabled() ? c : nullptr;
    }
    return Camera::Main();
}

BoxCollider* TapDispatcher::Pick(const glm::vec2& screenPoint) const {
    Camera* camera = ActiveCamera();
    if (!camera) return nullptr;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit, maxDistance, layerMask))
        return nullptr;
    return hit.collider;
}

void TapDispatcher::Update(const Input& input) {
    for (const PointerEvent& e : input.FrameEvents()) {
        if (e.kind == PointerEvent::Kind::Press)
            HandlePress(e.position);
        else if (e.kind == PointerEvent::Kind::Release)
            HandleRelease(e.position);
    }
}

void TapDispatcher::HandlePress(const glm::vec2& p) {
    // Forgotten first, so that a press on the interface or on empty space leaves no earlier target
    // for the release.
    pressedCollider = nullptr;
    pressedObject = ObjectRef();
    if (OverInterface(p)) return;
    BoxCollider* c = Pick(p);
    if (!c) return;
    pressedCollider = c;
    pressedObject = ObjectRef(&c->gameObject());
}

void TapDispatcher::HandleRelease(const glm::vec2& p) {
    const BoxCollider* pressed = pressedCollider;
    ObjectRef pressedRef = pressedObject;
    // Cleared before the listeners run, so one press gives at most one tap even if a listener
    // calls back in here.
    pressedCollider = nullptr;
    pressedObject = ObjectRef();
    if (!pressed || !pressedRef.Get() || OverInterface(p)) return;
    BoxCollider* c = Pick(p);
    // A miss gives nullptr, which differs from pressed and returns before c is dereferenced.
    if (c != pressed || ObjectRef(&c->gameObject()) != pressedRef) return;
    GameObject& object = c->gameObject();
    std::vector<TapHandler*> handlers;
    object.GetComponentsInChildren<TapHandler>(handlers, false);
    c->NotifyTap();
    for (TapHandler* h : handlers) {
        if (&h->gameObject() != &object) continue;  // handlers of child nodes are theirs
        if (!pressedRef.Get() || !h->IsActiveAndEnabled()) continue;
        h->OnTap(p);
    }
}

void TapDispatcher::Reset() {
    pressedCollider = nullptr;
    pressedObject = ObjectRef();
    cameraObject = ObjectRef();
    isOverInterface = nullptr;
    layerMask = ALL_LAYERS;
    maxDistance = RAY_INFINITY;
}

}  // namespace engine
