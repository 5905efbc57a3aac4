#pragma once
// Ray casts against the box colliders of the scene.
//
// Rules a caller can rely on (the bus's exit check depends on each of them):
// - a ray never reports a collider that contains its origin: a bus casting from its own centre
//   never hits itself;
// - colliders that are disabled, or whose object is inactive in the hierarchy or being
//   destroyed, are skipped;
// - only colliders whose object's layer is in `layerMask` count (bit n = layer n);
// - hits are sorted by distance, nearest first; equal distances keep registration order;
// - a zero direction or a negative distance hits nothing.
//
// Picking strategy: every cast walks the registry of colliders (no scene walk) and tests each
// box in its own local space. For the lots of this game (a few hundred boxes, a handful of rays
// per tap) this beats building a broad phase; bench/bench_raycast.cpp holds the comparison.
// World-to-box matrices are cached per collider and refreshed when the object moved.
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/camera.h"

namespace engine {

class BoxCollider;
class GameObject;
class Transform;

constexpr uint32_t ALL_LAYERS = 0xffffffffu;
constexpr float RAY_INFINITY = std::numeric_limits<float>::infinity();

struct RaycastHit {
    BoxCollider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
};

class Physics {
public:
    // The nearest hit; false (and `hit` reset) when nothing is met.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = RAY_INFINITY, uint32_t layerMask = ALL_LAYERS);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = RAY_INFINITY,
                        uint32_t layerMask = ALL_LAYERS) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
    }
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = RAY_INFINITY,
                                              uint32_t layerMask = ALL_LAYERS);
    // The same into a caller's buffer (cleared first), so a per-frame caller allocates nothing.
    static void RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                           std::vector<RaycastHit>& out, float maxDistance = RAY_INFINITY,
                           uint32_t layerMask = ALL_LAYERS);

    // Is the point inside the collider's box (its surface counts as outside)?
    static bool ContainsPoint(const BoxCollider& collider, const glm::vec3& worldPoint);

    // The registry (colliders call these when attached and removed).
    static void RegisterCollider(BoxCollider* collider);
    static void UnregisterCollider(BoxCollider* collider);
    static bool IsRegistered(const BoxCollider* collider);
    static size_t ColliderCount();
};

// Lets scene templates carry physics blocks:
//   { "type": "BoxCollider", "center": [x,y,z], "size": [x,y,z], "enabled": true }
//   { "type": "Rigidbody", "mass": 1, "useGravity": true, "isKinematic": false,
//     "drag": 0, "angularDrag": 0.05 }
// Call once at start-up (registration by static initialisers would be dropped by the linker).
void RegisterPhysicsComponents();

}  // namespace engine
