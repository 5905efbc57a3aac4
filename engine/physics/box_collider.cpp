/*
 * Manages a collider's tap listeners, converts its local box to world points, and joins or leaves
 * the physics registry in Awake and OnDestroy.
 */
#include "engine/physics/box_collider.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"

namespace engine {

int BoxCollider::AddTapListener(std::function<void()> listener) {
    // Ids only count up, so one kept after its listener was removed does not match a newer
    // listener.
    int id = nextListenerId++;
    tapListeners.push_back({id, std::move(listener)});
    return id;
}

void BoxCollider::RemoveTapListener(int id) {
    tapListeners.erase(std::remove_if(tapListeners.begin(), tapListeners.end(),
                                      [&](const Listener& l) { return l.id == id; }),
                       tapListeners.end());
}

void BoxCollider::NotifyTap() {
    // A copy: a listener may add or remove listeners while we call them.
    std::vector<Listener> snapshot = tapListeners;
    for (const Listener& l : snapshot)
        if (l.call) l.call();
}

glm::vec3 BoxCollider::WorldCenter() const {
    return transform().TransformPoint(center);
}

void BoxCollider::WorldCorners(glm::vec3 out[8]) const {
    glm::vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the side on one axis: i = 5 (binary 101) gives +x, -y, +z.
        glm::vec3 local =
            center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        out[i] = transform().TransformPoint(local);
    }
}

void BoxCollider::Awake() {
    Physics::RegisterCollider(this);
}
void BoxCollider::OnDestroy() {
    Physics::UnregisterCollider(this);
}

}  // namespace engine
