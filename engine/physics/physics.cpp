/*
 * Casts rays against a flat registry of box colliders and builds box and body components from
 * scene templates. A cast goes through the registry, drops colliders that Castable refuses, lets
 * Refresh bring the cached matrices up to date, and has IntersectBox test the ray in box space;
 * MakeHit then turns the result back into world terms. The registry holds plain pointers that it
 * does not own, so a collider must be unregistered before it is freed. Its order is that of
 * registration, which decides between hits at equal distance.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_template.h"

namespace engine {
namespace {

// What a cast needs of one collider, refreshed when its object moved or its box changed.
struct ColliderEntry {
    BoxCollider* collider = nullptr;
    unsigned version = 0;  // transform version the cache was built for (0: never)
    glm::vec3 center{0.f};
    glm::vec3 size{0.f};
    glm::mat4 worldToBox{1.f};  // world point -> box space (box centre at the origin)
    glm::mat3 normalToWorld{1.f};
    glm::vec3 half{0.f};
    bool degenerate = false;  // a box squashed flat by a zero scale cannot be hit
};

// Never destroyed: colliders leave it while the scene is torn down at exit.
std::vector<ColliderEntry>& Registry() {
    static auto* entries = new std::vector<ColliderEntry>();
    return *entries;
}

// Rebuilds the cached matrices only when the transform version, centre or size differs from the
// cached one. For a degenerate box it stops before the inverse and leaves the old matrices in
// place, so callers must look at degenerate before they use them.
void Refresh(ColliderEntry& e) {
    const Transform& t = e.collider->transform();
    unsigned v = t.Version();
    if (v == e.version && e.center == e.collider->Center() && e.size == e.collider->Size()) return;
    e.version = v;
    e.center = e.collider->Center();
    e.size = e.collider->Size();
    e.half = e.size * 0.5f;
    glm::mat4 boxToWorld = t.LocalToWorld() * glm::translate(glm::mat4(1.f), e.center);
    float det = glm::determinant(glm::mat3(boxToWorld));
    // The determinant is the volume scale: 0.001 on each axis gives about 1e-9 and passes, a zero
    // on one axis gives 0 and does not. The negated comparison also catches NaN.
    e.degenerate = !(std::abs(det) > 1e-12f) || !std::isfinite(det);
    if (e.degenerate) return;
    e.worldToBox = glm::inverse(boxToWorld);
    // The inverse transpose keeps normals at right angles to their faces under uneven scaling.
    e.normalToWorld = glm::transpose(glm::mat3(e.worldToBox));
}

bool Castable(const BoxCollider* c, uint32_t layerMask) {
    if (!c->Enabled()) return false;
    const GameObject& o = c->gameObject();
    if (!(layerMask & (1u << static_cast<unsigned>(o.Layer())))) return false;
    return o.ActiveInHierarchy() && !o.PendingDestroy();
}

// The entry distance of the ray into the box, in world units along the unit direction.
// False when the ray misses, starts inside, or meets the box beyond maxDistance.
bool IntersectBox(const ColliderEntry& e, const glm::vec3& origin, const glm::vec3& dir,
                  float maxDistance, float& tHit, int& hitAxis, float& hitSign) {
    glm::vec3 o = glm::vec3(e.worldToBox * glm::vec4(origin, 1.f));
    // Left at its transformed length, so t stays in world units. With a unit box scaled by 2 along
    // x and a ray from x = -5 towards +x, o.x is -2.5 and d.x is 0.5; the face at -0.5 gives t = 2
    // / 0.5 = 4, the world distance to x = -1.
    glm::vec3 d = glm::mat3(e.worldToBox) * dir;
    const glm::vec3& h = e.half;
    if (std::abs(o.x) < h.x && std::abs(o.y) < h.y && std::abs(o.z) < h.z) return false;
    float tEnter = -RAY_INFINITY;
    float tExit = RAY_INFINITY;
    hitAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces either lies between them for its whole length or
        // misses; this also avoids dividing by zero.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float inv = 1.f / d[i];
        float t1 = (-h[i] - o[i]) * inv;
        float t2 = (h[i] - o[i]) * inv;
        float sign = -1.f;  // entering through the -h face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.f;
        }
        // The ray is inside the box only once it has passed the entry face on every axis, so the
        // latest entry counts and its axis names the face that was hit.
        if (t1 > tEnter) {
            tEnter = t1;
            hitAxis = i;
            hitSign = sign;
        }
        tExit = std::min(tExit, t2);
    }
    // Entering after the first exit is a miss, and a negative entry means the box lies behind or
    // around the origin. An origin exactly on a face, looking in, hits at distance 0.
    if (hitAxis < 0 || tEnter > tExit || tEnter < 0.f || tEnter > maxDistance) return false;
    float tMin = tEnter;
    tHit = tMin;
    return true;
}

RaycastHit MakeHit(const ColliderEntry& e, const glm::vec3& origin, const glm::vec3& dir, float t,
                   int axis, float sign) {
    RaycastHit hit;
    hit.collider = e.collider;
    hit.gameObject = &e.collider->gameObject();
    hit.transform = &hit.gameObject->transform();
    hit.distance = t;
    hit.point = origin + dir * t;
    glm::vec3 n(0.f);
    n[axis] = sign;
    glm::vec3 wn = e.normalToWorld * n;
    float len = glm::length(wn);
    hit.normal = len > 0.f ? wn / len : wn;
    return hit;
}

bool NormaliseDirection(const glm::vec3& direction, glm::vec3& out) {
    float len = glm::length(direction);
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    out = direction / len;
    return true;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask) {
    hit = RaycastHit{};
    glm::vec3 dir;
    if (!(maxDistance >= 0.f) || !NormaliseDirection(direction, dir)) return false;
    const ColliderEntry* best = nullptr;
    float bestT = 0.f;
    int bestAxis = 0;
    float bestSign = 0.f;
    for (ColliderEntry& e : Registry()) {
        if (!Castable(e.collider, layerMask)) continue;
        Refresh(e);
        if (e.degenerate) continue;
        float t;
        int axis;
        float sign;
        // Once something is hit, farther boxes are already rejected inside IntersectBox.
        float limit = best ? bestT : maxDistance;
        if (!IntersectBox(e, origin, dir, limit, t, axis, sign)) continue;
        // An equal distance passes the limit above, so this keeps the collider that was registered
        // first.
        if (best && !(t < bestT)) continue;
        best = &e;
        bestT = t;
        bestAxis = axis;
        bestSign = sign;
    }
    if (!best) return false;
    hit = MakeHit(*best, origin, dir, bestT, bestAxis, bestSign);
    return true;
}

void Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                         std::vector<RaycastHit>& out, float maxDistance, uint32_t layerMask) {
    out.clear();
    glm::vec3 dir;
    if (!(maxDistance >= 0.f) || !NormaliseDirection(direction, dir)) return;
    for (ColliderEntry& e : Registry()) {
        if (!Castable(e.collider, layerMask)) continue;
        Refresh(e);
        if (e.degenerate) continue;
        float t;
        int axis;
        float sign;
        if (IntersectBox(e, origin, dir, maxDistance, t, axis, sign))
            out.push_back(MakeHit(e, origin, dir, t, axis, sign));
    }
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> out;
    RaycastAll(origin, direction, out, maxDistance, layerMask);
    return out;
}

bool Physics::ContainsPoint(const BoxCollider& collider, const glm::vec3& worldPoint) {
    // A local entry, so the collider need not be registered, and its enabled state and layer play
    // no part.
    ColliderEntry e;
    e.collider = const_cast<BoxCollider*>(&collider);
    Refresh(e);
    if (e.degenerate) return false;
    glm::vec3 p = glm::vec3(e.worldToBox * glm::vec4(worldPoint, 1.f));
    return std::abs(p.x) < e.half.x && std::abs(p.y) < e.half.y && std::abs(p.z) < e.half.z;
}

void Physics::RegisterCollider(BoxCollider* collider) {
    // A second entry would make RaycastAll report the collider twice.
    if (!collider || IsRegistered(collider)) return;
    ColliderEntry e;
    e.collider = collider;
    Registry().push_back(e);
}

void Physics::UnregisterCollider(BoxCollider* collider) {
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(),
                           [&](const ColliderEntry& e) { return e.collider == collider; }),
            r.end());
}

bool Physics::IsRegistered(const BoxCollider* collider) {
    for (const ColliderEntry& e : Registry())
        if (e.collider == collider) return true;
    return false;
}

size_t Physics::ColliderCount() {
    return Registry().size();
}

namespace {
bool ReadVec3(const nlohmann::json& block, const char* key, glm::vec3& out) {
    auto it = block.find(key);
    // A missing key silently keeps the caller's default; a malformed one keeps it too but is
    // logged.
    if (it == block.end()) return false;
    float v[3];
    if (!JsonFloats(*it, v, 3)) {
        LogBadJsonField(key, "should be three numbers within ±1e6");
        return false;
    }
    out = glm::vec3(v[0], v[1], v[2]);
    return true;
}
}  // namespace

void RegisterPhysicsComponents() {
    ComponentFactories::Register("BoxCollider", [](GameObject& object, const nlohmann::json& b) {
        glm::vec3 center(0.f), size(1.f);
        ReadVec3(b, "center", center);
        ReadVec3(b, "size", size);
        // The constructor stores the size as given, unlike SetSize, so the magnitude is taken
        // here.
        auto* c = object.AddComponent<BoxCollider>(center, glm::abs(size));
        c->SetEnabled(JsonBool(b, "enabled", true));
    });
    ComponentFactories::Register("Rigidbody", [](GameObject& object, const nlohmann::json& b) {
        auto* r = object.AddComponent<Rigidbody>();
        // Kept above zero because impulses divide by the mass.
        r->mass = std::max(JsonFloat(b, "mass", r->mass), 1e-4f);
        r->useGravity = JsonBool(b, "useGravity", r->useGravity);
        r->isKinematic = JsonBool(b, "isKinematic", r->isKinematic);
        r->drag = std::max(JsonFloat(b, "drag", r->drag), 0.f);
        r->angularDrag = std::max(JsonFloat(b, "angularDrag", r->angularDrag), 0.f);
    });
}

}  // namespace engine
