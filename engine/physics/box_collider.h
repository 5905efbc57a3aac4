#pragma once
// An oriented box collider: a box of `size` around `center`, both in the object's local space,
// turned and scaled with the object. The layer it is cast against is its object's layer.
// Colliders join the physics registry when attached and leave it when removed, so casts never
// walk the scene.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class BoxCollider : public Component {
public:
    BoxCollider() = default;
    BoxCollider(const glm::vec3& center, const glm::vec3& size) : center(center), size(size) {}

    const glm::vec3& Center() const { return center; }
    const glm::vec3& Size() const { return size; }
    void SetCenter(const glm::vec3& c) { center = c; }
    // Negative sizes are taken as their magnitude.
    void SetSize(const glm::vec3& s) { size = glm::abs(s); }

    // Taps on this collider (a press and a release over it) call these, besides any TapHandler
    // components on the same object. Returns an id for RemoveTapListener.
    int AddTapListener(std::function<void()> listener);
    void RemoveTapListener(int id);
    void ClearTapListeners() { tapListeners.clear(); }
    // Calls the listeners; a listener may remove listeners or disable the collider meanwhile.
    void NotifyTap();

    // The centre of the box in world space and its eight corners (for shadows, floors, debug).
    glm::vec3 WorldCenter() const;
    void WorldCorners(glm::vec3 out[8]) const;

    void Awake() override;
    void OnDestroy() override;

private:
    struct Listener {
        int id;
        std::function<void()> call;
    };
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};
    std::vector<Listener> tapListeners;
    int nextListenerId = 1;
};

}  // namespace engine
