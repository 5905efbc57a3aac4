#pragma once
// Triangle meshes in memory: positions, normals, uvs and vertex colours with an index list. The
// renderer uploads a mesh to the GPU once per (id, version) and keeps it while the mesh lives.
//
// Winding: a triangle (a, b, c) faces the side its cross product (b - a) x (c - a) points to. The
// builders keep that pointing out of the solid; the renderer culls the other side.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An axis-aligned box; an empty box has min > max.
struct Bounds {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};

    bool Empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 Center() const { return Empty() ? glm::vec3(0.f) : (min + max) * 0.5f; }
    glm::vec3 Extents() const { return Empty() ? glm::vec3(0.f) : (max - min) * 0.5f; }
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // The box around this box after a transform (its eight corners).
    Bounds Transformed(const glm::mat4& m) const;
};

struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // one per position, or empty (flat normals are computed)
    std::vector<glm::vec2> uvs;      // one per position, or empty (all zero)
    std::vector<glm::vec4> colors;   // one per position, or empty (all white)
    std::vector<uint32_t> indices;   // triangles; empty means 0,1,2, 3,4,5, ...

    uint64_t id = NextId();  // unique per mesh object
    uint32_t version = 0;    // bump after changing the arrays so the GPU copy is refreshed

    size_t VertexCount() const { return positions.size(); }
    size_t IndexCount() const { return indices.empty() ? positions.size() : indices.size(); }
    size_t TriangleCount() const { return IndexCount() / 3; }

    // The box around all positions (recomputed by RecalculateBounds).
    const Bounds& GetBounds() const { return bounds; }
    void RecalculateBounds();
    // Fills missing or mismatched per-vertex arrays with defaults, drops indices that point past
    // the vertices and a trailing partial triangle, and recomputes the bounds. Content loaders
    // call this so a damaged file still gives a drawable mesh.
    void Sanitize();
    // Appends another mesh, transformed, with a colour multiplied into its vertex colours.
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.f),
                const glm::vec4& tint = glm::vec4(1.f));
    // Lets go of the room the arrays grew into while the mesh was put together (appending
    // doubles it): a finished mesh is kept at its own size.
    void ShrinkToFit();

    static uint64_t NextId();

private:
    Bounds bounds;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
