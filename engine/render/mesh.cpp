/*
 * Keeps a mesh's parallel arrays, index list, bounds and version in step with one another.
 * Sanitize repairs a mesh whose arrays do not match, and Append calls it before adding another
 * mesh's transformed vertices and shifted indices. Both finish by refreshing the bounds and
 * raising the version, which is what tells the renderer to upload again; code that edits the
 * arrays directly has to do the same.
 */
#include "engine/render/mesh.h"

#include <atomic>
#include <utility>

namespace engine {

// The bits of i choose the corner: i = 5 takes max.x, min.y, max.z. An empty box is returned
// empty, since its inverted limits would transform into a huge real one. There is no divide by w,
// so m should be affine.
Bounds Bounds::Transformed(const glm::mat4& m) const {
    Bounds out;
    if (Empty()) return out;
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        out.Encapsulate(glm::vec3(m * glm::vec4(corner, 1.f)));
    }
    return out;
}

uint64_t Mesh::NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// Starts from an empty box, so a mesh without positions ends up with empty bounds.
void Mesh::RecalculateBounds() {
    bounds = Bounds{};
    for (const glm::vec3& p : positions) bounds.Encapsulate(p);
}

// Contents stay the same, so the version is not raised.
void Mesh::ShrinkToFit() {
    positions.shrink_to_fit();
    normals.shrink_to_fit();
    uvs.shrink_to_fit();
    colors.shrink_to_fit();
    indices.shrink_to_fit();
}

// Indices are repaired first because the normals are computed through them. Without indices, the
// positions are cut to whole triangles: 7 become 6.
void Mesh::Sanitize() {
    const size_t n = positions.size();
    if (!indices.empty()) {
        std::vector<uint32_t> kept;
        kept.reserve(indices.size());
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            if (indices[i] < n && indices[i + 1] < n && indices[i + 2] < n) {
                kept.push_back(indices[i]);
                kept.push_back(indices[i + 1]);
                kept.push_back(indices[i + 2]);
            }
        }
        indices = std::move(kept);
    } else if (n % 3 != 0) {
        positions.resize(n - n % 3);
    }
    const size_t count = positions.size();
    if (normals.size() != count) {
        // Area-weighted face normals gathered at each vertex.
        normals.assign(count, glm::vec3(0.f));
        const size_t triangles = IndexCount() / 3;
        for (size_t t = 0; t < triangles; ++t) {
            uint32_t a = indices.empty() ? uint32_t(t * 3) : indices[t * 3];
            uint32_t b = indices.empty() ? uint32_t(t * 3 + 1) : indices[t * 3 + 1];
            uint32_t c = indices.empty() ? uint32_t(t * 3 + 2) : indices[t * 3 + 2];
            // The cross product's length is twice the triangle's area, so large faces weigh more
            // in the sum.
            glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
        for (glm::vec3& v : normals) {
            // A vertex that belongs to no triangle, or only to flat ones, sums to zero and gets an
            // upward normal instead of a division by zero.
            float len = glm::length(v);
            v = len > 1e-12f ? v / len : glm::vec3(0.f, 1.f, 0.f);
        }
    }
    if (uvs.size() != count) uvs.assign(count, glm::vec2(0.f));
    if (colors.size() != count) colors.assign(count, glm::vec4(1.f));
    RecalculateBounds();
    version++;
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform, const glm::vec4& tint) {
    if (normals.size() != positions.size() || uvs.size() != positions.size() ||
        colors.size() != positions.size())
        Sanitize();
    // An empty list stands for 0, 1, 2, ... only while it is empty. It is written out before new
    // indices arrive, or the existing triangles would be lost.
    if (indices.empty() && !positions.empty())
        for (uint32_t i = 0; i < positions.size(); ++i) indices.push_back(i);
    const uint32_t base = static_cast<uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling. It needs a transform
    // that does not flatten the mesh.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const size_t n = other.positions.size();
    for (size_t i = 0; i < n; ++i) {
        positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.f)));
        glm::vec3 nrm = i < other.normals.size() ? other.normals[i] : glm::vec3(0.f, 1.f, 0.f);
        glm::vec3 t = normalMatrix * nrm;
        float len = glm::length(t);
        normals.push_back(len > 1e-12f ? t / len : glm::vec3(0.f, 1.f, 0.f));
        uvs.push_back(i < other.uvs.size() ? other.uvs[i] : glm::vec2(0.f));
        colors.push_back((i < other.colors.size() ? other.colors[i] : glm::vec4(1.f)) * tint);
    }
    // A mirroring transform turns the triangles inside out; swap two corners to keep them facing
    // out.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.f;
    // The other mesh's indices are shifted by `base` without a range check, so they must already
    // lie within its vertices.
    const size_t count = other.IndexCount();
    for (size_t i = 0; i + 2 < count; i += 3) {
        uint32_t a = other.indices.empty() ? uint32_t(i) : other.indices[i];
        uint32_t b = other.indices.empty() ? uint32_t(i + 1) : other.indices[i + 1];
        uint32_t c = other.indices.empty() ? uint32_t(i + 2) : other.indices[i + 2];
        if (mirrored) std::swap(b, c);
        indices.push_back(base + a);
        indices.push_back(base + b);
        indices.push_back(base + c);
    }
    // Meshes are built by appending many small parts: grow the box by the new corners only, so
    // building stays linear in the vertex count.
    if (base == 0 || bounds.Empty()) {
        RecalculateBounds();
    } else {
        for (size_t i = base; i < positions.size(); ++i) bounds.Encapsulate(positions[i]);
    }
    version++;
}

}  // namespace engine
