// Procedural meshes: closed shapes wind outwards (what the renderer's face culling relies on),
// hold the volume they should, and carry normals that agree with their faces.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_builder.h"

namespace engine {
namespace {

// Builds meshes and measures them instead of comparing vertex lists, so tessellation may change as
// long as the shape holds. Two helpers walk the index list three at a time: one sums a signed
// volume, the other counts triangles whose normals disagree with their winding. The table test
// applies both to each closed shape, against volumes worked out by formula. The remaining tests
// cover the open plane, degenerate outlines, repair of damaged data and the bounds of appended
// parts.
constexpr float PI = std::numbers::pi_v<float>;

// Signed volume by the divergence theorem: positive when every face turns outwards.
float SignedVolume(const Mesh& m) {
    double v = 0.0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 &a = m.positions[m.indices[i]], &b = m.positions[m.indices[i + 1]],
                        &c = m.positions[m.indices[i + 2]];
        // Each triangle forms a tetrahedron with the origin, and on a closed mesh the parts
        // outside the shape cancel, so its position does not matter. The corners (1,0,0), (0,1,0),
        // (0,0,1) add 1/6; swapping two of them gives -1/6.
        v += double(glm::dot(a, glm::cross(b, c))) / 6.0;
    }
    return float(v);
}

// Share of triangles whose vertex normals lean against the face's winding.
float NormalsAgainstFaces(const Mesh& m) {
    int against = 0, total = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const uint32_t ia = m.indices[i], ib = m.indices[i + 1], ic = m.indices[i + 2];
        const glm::vec3 face =
            glm::cross(m.positions[ib] - m.positions[ia], m.positions[ic] - m.positions[ia]);
        if (glm::length(face) < 1e-6f) continue;  // the slivers that meet at a pole
        total++;
        // Only the sign matters, so the sum of normals is not normalised; zero or perpendicular
        // normals count as against.
        if (glm::dot(face, m.normals[ia] + m.normals[ib] + m.normals[ic]) <= 0.f) against++;
    }
    // With no usable triangle the result is the worst share, so an empty mesh cannot pass as
    // having perfect normals.
    return total ? float(against) / float(total) : 1.f;
}

TEST(MeshBuilder, ClosedShapesWindOutwardsAndHoldTheirVolume) {
    const float r = 0.2f;
    // A 2 x 1 x 1 box with radius 0.2 has a 1.6 x 0.6 x 0.6 core. Added to it are six face slabs,
    // twelve quarter-cylinder edges (three whole cylinders) and eight corners (one whole sphere):
    // 0.576 + 0.912 + 0.352 + 0.034, about 1.873.
    const float roundedInner = 1.6f * 0.6f * 0.6f +
                               2.f * r * (1.6f * 0.6f + 1.6f * 0.6f + 0.6f * 0.6f) +
                               PI * r * r * (1.6f + 0.6f + 0.6f) + 4.f / 3.f * PI * r * r * r;
    const struct {
        std::string name;
        std::function<Mesh()> build;
        float volume;
        float tolerance;  // share: tessellation cuts curved shapes a little short
    } cases[] = {
        {"box",
         [] {
             return MeshBuilder::Box({1.f, 2.f, 3.f});
         },
         6.f, 1e-4f},
        {"rounded box",
         [] {
             return MeshBuilder::RoundedBox({2.f, 1.f, 1.f}, 0.2f, 4);
         },
         roundedInner, 0.02f},
        {"sphere", [] { return MeshBuilder::Sphere(1.f, 24, 48); }, 4.f / 3.f * PI, 0.02f},
        {"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2.f, 48); }, PI * 0.25f * 2.f, 0.01f},
        {"capsule", [] { return MeshBuilder::Capsule(0.5f, 2.f, 12, 48); },
         PI * 0.25f * 1.f + 4.f / 3.f * PI * 0.125f, 0.02f},
        {"L extrusion, clockwise",
         [] {
             // The L is a 2 x 2 square less a 1 x 1 corner, area 3, so depth 2 gives 6. The next
             // case lists the outline the other way round and must still wind outwards.
             return MeshBuilder::Extrude({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 2.f);
         },
         6.f, 1e-4f},
        {"L extrusion, anticlockwise",
         [] {
             return MeshBuilder::Extrude({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2.f);
         },
         6.f, 1e-4f},
    };
    for (const auto& c : cases) {
        const Mesh m = c.build();
        ASSERT_FALSE(m.indices.empty()) << c.name;
        const float v = SignedVolume(m);
        EXPECT_GT(v, 0.f) << c.name << " winds inwards";
        EXPECT_NEAR(v, c.volume, c.volume * c.tolerance) << c.name;
        EXPECT_EQ(NormalsAgainstFaces(m), 0.f) << c.name;
        ASSERT_EQ(m.normals.size(), m.positions.size()) << c.name;
    }
}

TEST(MeshBuilder, ThePlaneFacesUpAndSpansItsSize) {
    const Mesh m = MeshBuilder::Plane(4.f, 2.f, 3);
    // Three divisions each way make 9 cells of two triangles.
    EXPECT_EQ(m.TriangleCount(), 18u);
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 face =
            glm::cross(m.positions[m.indices[i + 1]] - m.positions[m.indices[i]],
                       m.positions[m.indices[i + 2]] - m.positions[m.indices[i]]);
        EXPECT_GT(face.y, 0.f);
    }
    EXPECT_EQ(m.GetBounds().min, glm::vec3(-2.f, 0.f, -1.f));
    EXPECT_EQ(m.GetBounds().max, glm::vec3(2.f, 0.f, 1.f));
}

TEST(MeshBuilder, DegenerateOutlinesGiveEmptyMeshes) {
    EXPECT_TRUE(MeshBuilder::Extrude({}, 1.f).positions.empty());
    EXPECT_TRUE(MeshBuilder::Extrude({{0, 0}, {1, 1}}, 1.f).positions.empty());
    // Three points pass a simple count check, so this case needs the area itself to be looked at.
    EXPECT_TRUE(MeshBuilder::Extrude({{0, 0}, {1, 1}, {2, 2}}, 1.f).positions.empty());  // no area
    // Tiny sizes are raised, never collapsed to nothing.
    EXPECT_GT(MeshBuilder::Box(glm::vec3(0.f)).TriangleCount(), 0u);
}

TEST(Mesh, SanitizeMakesADamagedMeshSafeToDraw) {
    Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    m.normals = {{0, 1, 0}};               // too few
    // The bad triangle may be dropped or repaired; the checks below only ask for whole triangles
    // with indices under 3.
    m.indices = {0, 2, 1, 0, 7, 1, 2, 1};  // one index past the end, a trailing partial triangle
    m.Sanitize();
    EXPECT_EQ(m.normals.size(), 3u);
    EXPECT_EQ(m.uvs.size(), 3u);
    EXPECT_EQ(m.colors.size(), 3u);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (uint32_t i : m.indices) EXPECT_LT(i, 3u);
    EXPECT_EQ(m.GetBounds().max, glm::vec3(1.f, 0.f, 1.f));
}

TEST(Mesh, AppendedPartsGrowTheBoundsByWhereTheyLand) {
    Mesh part;
    part.positions = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    Mesh whole;
    whole.Append(part, glm::mat4(1.f), glm::vec4(1.f));
    whole.Append(part, glm::translate(glm::mat4(1.f), glm::vec3(0.f, 0.f, 5.f)), glm::vec4(1.f));
    // The negative scale turns y from 0..1 into -2..0, so the part's own minimum lands as the
    // maximum; bounds must come from the transformed positions. This copy supplies x of -3..3 and
    // the low y, the first copy y of 1, the second z of 5.
    whole.Append(part, glm::scale(glm::mat4(1.f), glm::vec3(3.f, -2.f, 1.f)), glm::vec4(1.f));
    EXPECT_EQ(whole.GetBounds().min, glm::vec3(-3.f, -2.f, 0.f));
    EXPECT_EQ(whole.GetBounds().max, glm::vec3(3.f, 1.f, 5.f));
    // Three copies of three vertices: positions that coincide are not merged.
    EXPECT_EQ(whole.positions.size(), 9u);
}

}  // namespace
}  // namespace engine
