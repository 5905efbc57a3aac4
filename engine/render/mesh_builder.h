#pragma once
// Procedural meshes for our own content: every shape is centred on the origin unless said
// otherwise, +y up, with smooth or flat normals as the shape wants, uvs in 0..1 and the given
// vertex colour. Sizes below a small minimum are raised to it so no shape degenerates.
#include <glm/glm.hpp>

#include <vector>

#include "engine/render/mesh.h"

namespace engine {

class MeshBuilder {
public:
    // A box with flat faces.
    static Mesh Box(const glm::vec3& size, const glm::vec4& color = glm::vec4(1.f));
    // A box whose edges and corners are rounded with `radius` (clamped to half the smallest side),
    // `segments` steps per quarter round.
    static Mesh RoundedBox(const glm::vec3& size, float radius, int segments = 3,
                           const glm::vec4& color = glm::vec4(1.f));
    // An upright cylinder from y = -height/2 to +height/2; caps optional.
    static Mesh Cylinder(float radius, float height, int segments = 24, bool capped = true,
                         const glm::vec4& color = glm::vec4(1.f));
    static Mesh Sphere(float radius, int rings = 12, int segments = 24,
                       const glm::vec4& color = glm::vec4(1.f));
    // An upright capsule `height` tall in all (at least 2 * radius).
    static Mesh Capsule(float radius, float height, int rings = 6, int segments = 20,
                        const glm::vec4& color = glm::vec4(1.f));
    // A flat rectangle in the xz plane facing +y, cut into cells x cells quads.
    static Mesh Plane(float width, float depth, int cells = 1,
                      const glm::vec4& color = glm::vec4(1.f));
    // A simple polygon in the xz plane (points (x, z), either winding, concave allowed) raised
    // from y = 0 to y = height, with top and bottom caps. A polygon with fewer than three points
    // or no area gives an empty mesh.
    static Mesh Extrude(const std::vector<glm::vec2>& outline, float height,
                        const glm::vec4& color = glm::vec4(1.f));

    // Triangulates a simple polygon by ear clipping; indices into `outline`, triangles wound
    // counter-clockwise in (x, y). Empty for fewer than three points or a degenerate polygon.
    static std::vector<uint32_t> Triangulate(const std::vector<glm::vec2>& outline);
};

}  // namespace engine
