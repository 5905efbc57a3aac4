#pragma once
// Taps on scene colliders. A press over collider A followed by a release over the same A calls
// A's tap listeners and the TapHandler components of A's object; a press on one collider and a
// release on another does nothing. Picking casts from the camera through the pointer and takes
// the nearest collider. A press or a release over the interface is not the scene's: the
// interface toolkit answers through `isOverInterface`.
#include <functional>

#include <glm/glm.hpp>

#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"

namespace engine {

class BoxCollider;
class Camera;
class Input;

class TapDispatcher {
public:
    static TapDispatcher& Get();

    // Set by the interface toolkit: is this screen point over an interface element?
    std::function<bool(glm::vec2 screenPoint)> isOverInterface;
    uint32_t layerMask = ALL_LAYERS;
    float maxDistance = RAY_INFINITY;

    // The camera taps are cast from; none set: the main camera (Camera::Main).
    void SetCamera(Camera* camera);
    Camera* ActiveCamera() const;

    // Handles the frame's pointer events in order (once per frame, after input was pumped).
    void Update(const Input& input);
    void HandlePress(const glm::vec2& screenPoint);
    void HandleRelease(const glm::vec2& screenPoint);

    // The collider under a screen point, or nullptr (no camera, nothing hit).
    BoxCollider* Pick(const glm::vec2& screenPoint) const;
    void Reset();

private:
    bool OverInterface(const glm::vec2& p) const { return isOverInterface && isOverInterface(p); }

    ObjectRef cameraObject;
    ObjectRef pressedObject;
    const BoxCollider* pressedCollider = nullptr;
};

}  // namespace engine
