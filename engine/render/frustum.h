#pragma once
// The six planes of a camera's view volume, for throwing away what cannot be seen.
#include <glm/glm.hpp>

namespace engine {

class Frustum {
public:
    Frustum() = default;
    // Planes from a view-projection matrix with OpenGL clip space (-w..w on every axis).
    explicit Frustum(const glm::mat4& viewProjection);

    // False only when the sphere lies wholly outside one plane (so "maybe visible" is true).
    bool IntersectsSphere(const glm::vec3& center, float radius) const;

private:
    glm::vec4 planes[6]{};  // xyz = inward normal (unit), w = offset
    bool valid = false;
};

}  // namespace engine
