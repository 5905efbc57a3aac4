#pragma once
// A node's placement: local position, rotation and scale under its parent, and the world values
// derived from them. World matrices are cached and recomputed only after a change up the chain.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner; }
    Transform* Parent() const { return parent; }
    const std::vector<Transform*>& Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    // Re-parents the node (nullptr: a root of the scene). With worldPositionStays the node keeps
    // its world placement; otherwise it keeps its local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    // The descendant at a slash-separated path of child names ("Body/Door/Left"); nullptr if
    // absent.
    Transform* Find(std::string_view path) const;

    const glm::vec3& LocalPosition() const { return localPosition; }
    const glm::quat& LocalRotation() const { return localRotation; }
    const glm::vec3& LocalScale() const { return localScale; }
    glm::vec3 LocalEulerAngles() const;  // degrees
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void SetLocalScale(const glm::vec3& s);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 EulerAngles() const;  // degrees, world
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);

    // Axes in world space; the engine is left-handed like most game engines: +z forward, +y up.
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    // Turns the node so its forward axis points at the target (world up).
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    bool IsChildOf(const Transform* ancestor) const;
    // Bumped whenever this node's world matrix may have changed.
    unsigned Version() const;

private:
    friend class GameObject;
    void MarkDirty();
    void DetachFromParent();

    GameObject& owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    glm::vec3 localPosition{0.f};
    glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale{1.f};
    mutable glm::mat4 world{1.f};
    mutable bool worldDirty = true;
    mutable unsigned version = 1;
};

// Euler angles in degrees, applied as the engines we learn from do: z, then x, then y.
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace engine
