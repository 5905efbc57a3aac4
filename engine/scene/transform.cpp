/*
 * Keeps local position, rotation and scale as the stored truth and derives world values from them
 * through the parent chain. Setters write local values, world setters first converting through the
 * parent, and then call MarkDirty, which flags the whole subtree. LocalToWorld rebuilds a flagged
 * matrix on demand, while Rotation and LossyScale walk up the parents each time without the cache.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/game_object.h"

namespace engine {

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first, so this order must match the matrix terms read in
    // EulerFromQuat. For example, (0, 90, 0) turns +z onto +x.
    return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    // Inverse of y * x * z.
    glm::mat3 m = glm::mat3_cast(q);
    // glm indexes column first: for y * x * z the third column is (cos x sin y, -sin x, cos x cos
    // y), which yields x here and y below.
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin would give NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.2 degrees of pitch cos x nearly vanishes and y and z turn about almost the
    // same axis, so z is set to 0 and y takes the whole turn.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Brings angles into 0 to 360, so -90 becomes 270. A tiny negative can round up to exactly
        // 360, which the second test turns into 0.
        if (d[i] < 0.f) d[i] += 360.f;
        if (d[i] >= 360.f) d[i] -= 360.f;
    }
    return d;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

int Transform::SiblingIndex() const {
    if (!parent) return 0;
    auto& sib = parent->children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& sib = parent->children;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // The index counts positions after the node was taken out: moving A to 1 in [A, B, C] gives
    // [B, A, C].
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // Any index past the end is clamped to the last place.
    SetSiblingIndex(1 << 30);
}

// Unlinks only; the caller must mark the node dirty, as SetParent does.
void Transform::DetachFromParent() {
    if (!parent) return;
    auto& sib = parent->children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // The world values have to be taken before the parent changes, since they are computed through
    // it.
    glm::vec3 wp = Position();
    glm::quat wr = Rotation();
    glm::vec3 ws = LossyScale();
    owner.MoveOwnership(newParent ? &newParent->gameObject() : nullptr);
    DetachFromParent();
    parent = newParent;
    if (parent) parent->children.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.f);
        // Local scale is the old world scale divided by the new parent's: 2 under a parent of 4
        // becomes 0.5. An axis where the parent's scale is 0 cannot be divided, so it takes the
        // world value.
        localScale = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                               ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Still needed after the setters above: localScale was written directly, and without
    // worldPositionStays no setter has run.
    MarkDirty();
    owner.OnHierarchyChanged();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "Body//Door" equals "Body/Door", and an empty path gives
        // this node itself.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        // The first child of that name is taken for good; a later sibling with the same name is
        // not tried if the rest of the path fails.
        for (Transform* c : node->children)
            if (c->gameObject().Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<Transform*>(node);
}

glm::vec3 Transform::LocalEulerAngles() const {
    return EulerFromQuat(localRotation);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(QuatFromEuler(degrees));
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale = s;
    MarkDirty();
}

const glm::mat4& Transform::LocalToWorld() const {
    // Only this node's own flag is tested, which works because MarkDirty also flags every
    // descendant of a changed node.
    if (worldDirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition) *
                          glm::mat4_cast(localRotation) * glm::scale(glm::mat4(1.f), localScale);
        world = parent ? parent->LocalToWorld() * local : local;
        worldDirty = false;
    }
    return world;
}

glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

glm::quat Transform::Rotation() const {
    return parent ? glm::normalize(parent->Rotation() * localRotation) : localRotation;
}

glm::vec3 Transform::EulerAngles() const {
    return EulerFromQuat(Rotation());
}

glm::vec3 Transform::LossyScale() const {
    // A per-axis product that ignores rotation, so under a turned, unevenly scaled parent it can
    // differ from the scaling in the world matrix.
    return parent ? parent->LossyScale() * localScale : localScale;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (parent)
        localPosition = glm::vec3(parent->WorldToLocal() * glm::vec4(p, 1.f));
    else
        localPosition = p;
    MarkDirty();
}

void Transform::SetRotation(const glm::quat& q) {
    // Undoes the parent's world rotation, so that parent rotation times local rotation gives q
    // again.
    localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * q) : q;
    MarkDirty();
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(QuatFromEuler(degrees));
}

glm::vec3 Transform::Forward() const {
    return glm::normalize(Rotation() * glm::vec3(0, 0, 1));
}
glm::vec3 Transform::Right() const {
    return glm::normalize(Rotation() * glm::vec3(1, 0, 0));
}
glm::vec3 Transform::Up() const {
    return glm::normalize(Rotation() * glm::vec3(0, 1, 0));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& w) const {
    return glm::vec3(WorldToLocal() * glm::vec4(w, 1.f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    // Uses rotation alone, so scale and position do not affect the result.
    return Rotation() * local;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - Position();
    // A target at the node's own position gives no direction to normalise, so the rotation stays
    // as it is.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // glm::quatLookAtLH gives a rotation whose +z looks along dir.
    SetRotation(glm::quatLookAtLH(dir, up));
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == ancestor) return true;
    return false;
}

unsigned Transform::Version() const {
    LocalToWorld();
    return version;
}

void Transform::MarkDirty() {
    worldDirty = true;
    // One operation may bump this several times, as SetParent does when keeping world placement,
    // so compare versions for a difference rather than counting changes.
    version++;
    for (Transform* c : children) c->MarkDirty();
}

}  // namespace engine
