/*
 * Builds small coloured shapes and the matrices that place them. Faceted shapes and domes are made
 * of triangles from Tri, the round ones by way of Ring, while pane grids and bands reuse the
 * engine's boxes and cylinders. Each call returns a new mesh or matrix and keeps no state; callers
 * join the pieces with Append.
 */
#include "game/city/city_mesh_kit.h"

#include <cmath>
#include <memory>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/json_fields.h"

namespace kerbside::city {

namespace {
// One flat-shaded triangle, wound so its face looks out of (b - a) x (c - a).
void Tri(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
         const glm::vec4& color) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // A triangle with no area has no normal to divide by. HipRoof relies on this skip when its
    // ridge shrinks to a point.
    if (len < 1e-9f) return;
    // Corners are not shared between triangles, so each facet keeps its own normal, and the three
    // arrays stay the same length.
    for (const glm::vec3& p : {a, b, c}) {
        m.positions.push_back(p);
        m.normals.push_back(n / len);
        m.colors.push_back(color);
    }
}

glm::vec3 OnCircle(float radius, float angle, float y) {
    return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

// The slanted side between a ring of radius r0 at height y0 and one of r1 at y1; with `smooth`
// each corner faces straight out from the origin (a sphere's rings) rather than along its face.
void Ring(Mesh& m, float r0, float y0, float r1, float y1, int segments, const glm::vec4& color,
          bool smooth) {
    const float step = glm::two_pi<float>() / static_cast<float>(segments);
    // The mesh may already hold earlier rings, so the smoothing below must start at this ring's
    // own vertices.
    const size_t first = m.positions.size();
    for (int i = 0; i < segments; ++i) {
        // A segment's end angle is computed just like the next one's start, so neighbours meet
        // without a crack.
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        const glm::vec3 p0 = OnCircle(r0, a0, y0), p1 = OnCircle(r0, a1, y0);
        const glm::vec3 q0 = OnCircle(r1, a0, y1), q1 = OnCircle(r1, a1, y1);
        Tri(m, p1, p0, q0, color);
        // At r1 = 0 both upper corners fall on one point and the first triangle already closes the
        // side.
        if (r1 > 0.f) Tri(m, p1, q0, q1, color);
    }
    if (smooth)
        for (size_t k = first; k < m.positions.size(); ++k)
            m.normals[k] = glm::normalize(m.positions[k]);
}
}  // namespace

glm::vec4 Hex(const char* text) {
    glm::vec4 c(1.f);
    engine::ParseHexColor(text, c);
    return c;
}

glm::mat4 At(float x, float y, float z, float yawDegrees) {
    // The turn happens about the mesh's own origin before the move. A yaw of 90 swings a front
    // facing -z round to -x.
    glm::mat4 m = glm::translate(glm::mat4(1.f), glm::vec3(x, y, z));
    return yawDegrees == 0.f ? m : glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
}

glm::mat4 At(const glm::vec3& p, float yawDegrees) {
    return At(p.x, p.y, p.z, yawDegrees);
}

glm::mat4 Scaled(const glm::mat4& at, const glm::vec3& scale) {
    // The scale multiplies on the right, so it stretches the mesh along its own axes and leaves
    // the position alone: a dome of radius 3 placed at y 6.95 with y scale 1.25 tops out at 10.7.
    return glm::scale(at, scale);
}

Mesh Frustum(float r0, float r1, float height, int segments, const glm::vec4& color) {
    Mesh m;
    Ring(m, r0, 0.f, r1, height, segments, color, false);
    // The caps: the top (when there is one) and the foot.
    const float step = glm::two_pi<float>() / static_cast<float>(segments);
    const glm::vec3 top(0.f, height, 0.f), foot(0.f);
    for (int i = 0; i < segments; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        // The angles run in opposite order in the two caps, so the top faces up and the foot faces
        // down.
        if (r1 > 0.f) Tri(m, OnCircle(r1, a1, height), OnCircle(r1, a0, height), top, color);
        Tri(m, OnCircle(r0, a0, 0.f), OnCircle(r0, a1, 0.f), foot, color);
    }
    return m;
}

Mesh Cone(float radius, float height, int segments, const glm::vec4& color) {
    return Frustum(radius, 0.f, height, segments, color);
}

// Rings are spaced by equal angles of latitude: 4 rings step by 22.5 degrees. There is no cap
// underneath, so a dome that overhangs its support shows an open foot.
Mesh Dome(float radius, int rings, int segments, const glm::vec4& color) {
    Mesh m;
    for (int j = 0; j < rings; ++j) {
        const float lat0 =
            glm::half_pi<float>() * static_cast<float>(j) / static_cast<float>(rings);
        const float lat1 =
            glm::half_pi<float>() * static_cast<float>(j + 1) / static_cast<float>(rings);
        // The last ring closes at the pole.
        const float r1 = j + 1 < rings ? std::cos(lat1) * radius : 0.f;
        // Both edges lie on a sphere about the origin, which is what lets the smooth normals be
        // taken from the positions.
        Ring(m, std::cos(lat0) * radius, std::sin(lat0) * radius, r1, std::sin(lat1) * radius,
             segments, color, true);
    }
    return m;
}

// Two slopes and two upright gable ends, with no underside. The gables face -x and +x, so a yaw of
// 90 brings one to the front.
Mesh GableRoof(float width, float depth, float rise, const glm::vec4& color) {
    Mesh m;
    const float x = width * 0.5f, z = depth * 0.5f;
    const glm::vec3 a(-x, 0, -z), b(x, 0, -z), e(-x, 0, z), f(x, 0, z);
    const glm::vec3 c(x, rise, 0), d(-x, rise, 0);
    Tri(m, a, d, c, color);
    Tri(m, a, c, b, color);
    Tri(m, f, c, d, color);
    Tri(m, f, d, e, color);
    Tri(m, a, e, d, color);
    Tri(m, b, c, f, color);
    return m;
}

Mesh HipRoof(float width, float depth, float rise, float ridge, const glm::vec4& color) {
    Mesh m;
    // The ridge is held to the width so the ends never lean outwards. A ridge of 0 gives a
    // pyramid, and one equal to the width gives a gable roof.
    const float x = width * 0.5f, z = depth * 0.5f, r = std::min(ridge, width) * 0.5f;
    const glm::vec3 a(-x, 0, -z), b(x, 0, -z), e(-x, 0, z), f(x, 0, z);
    const glm::vec3 r0(-r, rise, 0), r1(r, rise, 0);
    Tri(m, a, r0, r1, color);
    Tri(m, a, r1, b, color);
    Tri(m, f, r1, r0, color);
    Tri(m, f, r0, e, color);
    Tri(m, a, e, r0, color);
    Tri(m, b, r1, f, color);
    return m;
}

Mesh PaneGrid(float width, float y0, float y1, float z, int columns, int rows,
              const glm::vec2& pane, const glm::vec4& color) {
    Mesh m;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Panes sit at the centres of equal cells: width 9 in 6 columns puts them at -3.75,
            // -2.25 and so on to 3.75, and panes 1.2 wide leave gaps of 0.3.
            const float x = -width * 0.5f +
                            width * (static_cast<float>(c) + 0.5f) / static_cast<float>(columns);
            const float y =
                y0 + (y1 - y0) * (static_cast<float>(r) + 0.5f) / static_cast<float>(rows);
            m.Append(MeshBuilder::Box(glm::vec3(pane.x, pane.y, 0.06f), color), At(x, y, z));
        }
    return m;
}

Mesh Band(float radius, float height, int segments, const glm::vec4& color) {
    Mesh m;
    m.Append(MeshBuilder::Cylinder(radius, height, segments, false, color),
             At(0.f, height * 0.5f, 0.f));
    return m;
}

}  // namespace kerbside::city
