#include "engine/render/frustum.h"

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix (glm is column-major: m[column][row]).
    glm::vec4 row[4];
    for (int r = 0; r < 4; ++r) row[r] = glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
    planes[0] = row[3] + row[0];  // left
    planes[1] = row[3] - row[0];  // right
    planes[2] = row[3] + row[1];  // bottom
    planes[3] = row[3] - row[1];  // top
    planes[4] = row[3] + row[2];  // near
    planes[5] = row[3] - row[2];  // far
    valid = true;
    for (glm::vec4& p : planes) {
        float len = glm::length(glm::vec3(p));
        if (len < 1e-12f) {
            valid = false;  // a degenerate matrix culls nothing
            return;
        }
        p /= len;
    }
}

bool Frustum::IntersectsSphere(const glm::vec3& center, float radius) const {
    if (!valid) return true;
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    return true;
}

}  // namespace engine
