// The frame's work list on the CPU: culling, batching into instances, back-to-front order, blob
// shadows and interface batches. The null renderer runs the same steps as GLES, so these hold
// for real frames too.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/frustum.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// By default looks along +z from z = -10, so the near plane lies at z = -9.7, the far one at z =
// 90, and at z = 0 the view reaches 10 * tan 30 = 5.77 units each way. The positions in the tests
// below depend on these numbers; a change here can move objects out of view and alter the counts.
FrameSettings Camera(const glm::vec3& eye = {0.f, 0.f, -10.f},
                     const glm::vec3& target = {0.f, 0.f, 0.f}) {
    FrameSettings s;
    s.view = glm::lookAtLH(eye, target, glm::vec3(0.f, 1.f, 0.f));
    s.projection = glm::perspectiveLH_NO(glm::radians(60.f), 1.f, 0.3f, 100.f);
    return s;
}

glm::mat4 At(float x, float y, float z) {
    return glm::translate(glm::mat4(1.f), glm::vec3(x, y, z));
}

// Stores the addresses of the mesh and material, so both must outlive the frame and the checks on
// its queue. Batches hand the same pointers back, which is how the tests tell one batch from
// another.
DrawItem Item(const Mesh& mesh, const Material& material, const glm::mat4& model) {
    DrawItem d;
    d.mesh = &mesh;
    d.material = &material;
    d.model = model;
    return d;
}

// Everything but the colour stays at its default, so two materials made here may share a draw,
// unlike glossy or glass below.
Material Colored(glm::vec4 color) {
    Material m;
    m.color = color;
    return m;
}

// GoogleTest builds a new fixture for each test, so a test may change the renderer's options
// without affecting the next. The meshes and materials are members, which keeps the pointers in
// the draw items valid throughout.
class RenderQueueTest : public ::testing::Test {
protected:
    std::unique_ptr<Renderer> r = CreateNullRenderer();
    Mesh box = MeshBuilder::Box(glm::vec3(1.f));
    Mesh ball = MeshBuilder::Sphere(0.5f);
    Mesh pole = MeshBuilder::Cylinder(0.3f, 1.f);
    Material red = Colored({0.9f, 0.1f, 0.1f, 1.f}), blue = Colored({0.1f, 0.2f, 0.9f, 1.f});
    Material glossy = [] {
        Material m;
        m.specular = 0.9f;
        return m;
    }();
    Material glass = [] {
        Material m;
        m.transparent = true;
        return m;
    }();
};

TEST(Frustum, KeepsWhatMayBeSeenAndDropsWhatCannot) {
    const FrameSettings s = Camera();
    // Projection times view takes world space to clip space, so the planes taken from it can be
    // tested against world-space centres.
    const Frustum f(s.projection * s.view);
    const struct {
        glm::vec3 center;
        float radius;
        bool visible;
    } cases[] = {
        {{0.f, 0.f, 0.f}, 0.5f, true},    // straight ahead
        {{0.f, 0.f, -20.f}, 1.f, false},  // behind the camera
        {{0.f, 0.f, 200.f}, 1.f, false},  // past the far plane
        {{30.f, 0.f, 0.f}, 1.f, false},   // far to the right
        {{6.5f, 0.f, 0.f}, 1.f, true},    // straddles the right edge (tan 30 * 10 = 5.77)
        {{0.f, -9.f, 0.f}, 1.f, false},   // below the view
        {{0.f, 0.f, -9.8f}, 0.2f, true},  // touches the near plane
    };
    // The side planes lean by 30 degrees, so the sphere at x = 6.5 is (6.5 - 5.77) * cos 30 = 0.63
    // outside, less than its radius of 1, and stays. The one at y = -9 is 2.8 outside and goes. At
    // z = -9.8 the centre is 0.1 short of the near plane, within its radius of 0.2.
    for (const auto& c : cases)
        EXPECT_EQ(f.IntersectsSphere(c.center, c.radius), c.visible)
            << c.center.x << "," << c.center.y << "," << c.center.z;
    // A degenerate matrix culls nothing rather than everything.
    EXPECT_TRUE(Frustum(glm::mat4(0.f)).IntersectsSphere({1e6f, 0.f, 0.f}, 1.f));
}

TEST_F(RenderQueueTest, EqualMeshAndMaterialShareOneInstancedDraw) {
    r->BeginFrame(Camera());
    const Mesh* meshes[3] = {&box, &ball, &pole};
    const Material* materials[2] = {&red, &glossy};
    int submitted[3][2] = {};
    for (int i = 0; i < 30; ++i) {
        // The mesh changes with each item and the material after every three, so neighbours in
        // submission order never match, and each of the six pairs comes up five times. Six draws
        // result only if equal pairs are gathered from across the frame.
        const int m = i % 3, k = (i / 3) % 2;
        r->Submit(Item(*meshes[m], *materials[k],
                       At(float(i % 5) - 2.f, float(i / 5) * 0.5f - 1.5f, 0.f)));
        submitted[m][k]++;
    }
    const FrameStats stats = r->EndFrame();
    const RenderQueue& q = r->Queue();
    ASSERT_EQ(q.opaque.size(), 6u);
    EXPECT_EQ(stats.drawCalls, 6);
    EXPECT_EQ(stats.instances, 30);
    uint32_t next = 0;
    for (const Batch& b : q.opaque) {
        EXPECT_EQ(b.first, next) << "batches cover the instances in order";
        next += b.count;
        int m = b.mesh == &box ? 0 : b.mesh == &ball ? 1 : 2, k = b.material == &glossy ? 1 : 0;
        // A pair already seen holds -1 here, so a second batch of it fails.
        EXPECT_EQ(int(b.count), submitted[m][k]);
        submitted[m][k] = -1;  // each pair appears once
    }
    EXPECT_EQ(next, 30u);
}

TEST_F(RenderQueueTest, MaterialsThatDifferOnlyInColourShareADraw) {
    // Filled completely before an item takes an address, since growing the vector could move the
    // materials.
    std::vector<Material> paints;
    for (int i = 0; i < 12; ++i)
        paints.push_back(Colored({float(i) / 11.f, 0.5f, 1.f - float(i) / 11.f, 1.f}));
    r->BeginFrame(Camera());
    for (int i = 0; i < 24; ++i) {
        DrawItem d =
            Item(box, paints[size_t(i % 12)], At(float(i % 6) - 2.5f, float(i / 6) - 1.5f, 0.f));
        d.color = {0.5f, 1.f, 1.f, 1.f};  // the tint multiplies the paint
        r->Submit(d);
    }
    r->Submit(Item(box, glossy, At(0.f, 3.f, 0.f)));
    const FrameStats stats = r->EndFrame();
    const RenderQueue& q = r->Queue();
    ASSERT_EQ(stats.drawCalls, 2);
    for (const Batch& b : q.opaque) {
        if (b.material == &glossy) continue;
        ASSERT_EQ(b.count, 24u);
        std::vector<int> seen(12, 0);
        for (uint32_t i = b.first; i < b.first + b.count; ++i) {
            // The instance carries paint times tint. Blue is tinted by 1, so it still tells the
            // paint: blue 8/11 gives (1 - 8/11) * 11 = 3, and red must then read 3/11 * 0.5 =
            // 0.136. The order of instances is left open, so the loop counts them, two for each
            // paint.
            const glm::vec4 c = q.instances[i].color;
            const int paint = int(c.b > 0.f ? std::lround((1.f - c.b) * 11.f) : 11);
            ASSERT_GE(paint, 0);
            ASSERT_LT(paint, 12);
            EXPECT_NEAR(c.r, paints[size_t(paint)].color.r * 0.5f, 1e-5f);
            seen[size_t(paint)]++;
        }
        for (int n : seen) EXPECT_EQ(n, 2);
    }
}

TEST_F(RenderQueueTest, CutsDrawApartFromUncutMaterialsAndFromCutsAtOtherHeights) {
    // Paints that differ only in colour, cut four ways: none, below 1 (twice), below 2, above 1.
    std::vector<Material> paints(5, Colored({0.5f, 0.5f, 0.5f, 1.f}));
    paints[1].cut = paints[2].cut = paints[3].cut = CutMode::Below;
    paints[1].cutHeight = paints[2].cutHeight = 1.f;
    // Paint 2 has the cut of paint 1 in another colour, so colour must not split a cut draw. The
    // groups are {0}, {1, 2}, {3} and {4}.
    paints[2].color = {1.f, 0.f, 0.f, 1.f};
    paints[3].cutHeight = 2.f;
    paints[4].cut = CutMode::Above;
    paints[4].cutHeight = 1.f;
    r->BeginFrame(Camera());
    for (size_t i = 0; i < paints.size(); ++i)
        r->Submit(Item(box, paints[i], At(float(i) - 2.f, 0.f, 0.f)));
    const FrameStats stats = r->EndFrame();
    EXPECT_EQ(stats.drawCalls, 4) << "the two cuts at 1 below share a draw, the rest do not";
}

TEST_F(RenderQueueTest, WithoutInstancingEveryObjectIsItsOwnDraw) {
    r->Options().instancing = false;
    r->BeginFrame(Camera());
    for (int i = 0; i < 12; ++i)
        r->Submit(Item(box, red, At(float(i % 4) - 1.5f, float(i / 4) - 1.f, 0.f)));
    const FrameStats stats = r->EndFrame();
    EXPECT_EQ(stats.drawCalls, 12);
    for (const Batch& b : r->Queue().opaque) EXPECT_EQ(b.count, 1u);
}

TEST_F(RenderQueueTest, ObjectsOutOfViewAreCulledUnlessCullingIsOff) {
    // Both passes use the same renderer, so finding four items each time also shows that the
    // counts start anew with each frame.
    for (bool culling : {true, false}) {
        r->Options().culling = culling;
        r->BeginFrame(Camera());
        r->Submit(Item(box, red, At(0.f, 0.f, 0.f)));
        r->Submit(Item(box, red, At(0.f, 0.f, -30.f)));  // behind
        r->Submit(Item(box, red, At(50.f, 0.f, 0.f)));   // aside
        // Scaling applies first and the move second, so the centre stays at x = 7 while the box,
        // now 2 to each side, begins at x = 5, inside the edge at 5.77. The culling radius must
        // grow with the scale: the unscaled 0.87 would fall short of the 1.06 to the edge plane.
        DrawItem big =
            Item(box, red, At(7.f, 0.f, 0.f) * glm::scale(glm::mat4(1.f), glm::vec3(4.f)));
        r->Submit(big);  // its centre is outside, its body reaches in
        const FrameStats stats = r->EndFrame();
        EXPECT_EQ(stats.items, 4);
        EXPECT_EQ(stats.culled, culling ? 2 : 0);
        EXPECT_EQ(stats.instances, culling ? 2 : 4);
    }
}

TEST_F(RenderQueueTest, SeeThroughObjectsGoFarToNearAndOnlyNeighboursMerge) {
    r->BeginFrame(Camera());
    DrawItem faded = Item(box, red, At(0.f, 0.f, 2.f));
    faded.color.a = 0.5f;  // a solid material with a faded tint joins the see-through pass
    // Submitted out of depth order: from the camera the depths are 8, 12, 16 and 15.9. Drawn far
    // to near, the two far glass boxes are neighbours and merge. The near one has the same mesh
    // and material but must wait for the faded box between them, or the blending would come out in
    // the wrong order.
    r->Submit(Item(box, glass, At(0.f, 0.f, -2.f)));  // near
    r->Submit(faded);                                 // middle
    r->Submit(Item(box, glass, At(0.f, 0.f, 6.f)));   // far
    r->Submit(Item(box, glass, At(1.f, 0.f, 5.9f)));  // far, next to the other one
    r->Submit(Item(box, blue, At(0.f, 2.f, 0.f)));    // solid
    r->EndFrame();
    const RenderQueue& q = r->Queue();
    ASSERT_EQ(q.opaque.size(), 1u);
    ASSERT_EQ(q.transparent.size(), 3u);
    EXPECT_EQ(q.transparent[0].material, &glass);
    EXPECT_EQ(q.transparent[0].count, 2u);
    EXPECT_FLOAT_EQ(q.instances[q.transparent[1].first].color.a, 0.5f);
    EXPECT_EQ(q.transparent[2].material, &glass);
    EXPECT_EQ(q.transparent[2].count, 1u);
    EXPECT_FLOAT_EQ(q.instances[q.transparent[2].first].model[3].z, -2.f);
    EXPECT_GE(q.transparent[0].first, q.shadowFirst + q.shadowCount)
        << "see-through objects draw after the shadows";
}

TEST_F(RenderQueueTest, BlobShadowsFadeWithHeightAndLeanAwayFromTheLight) {
    FrameSettings s = Camera({0.f, 10.f, -10.f});
    // The light falls at 45 degrees towards +x, so a shadow's sideways shift grows with the height
    // of its caster.
    s.light.direction = {1.f, -1.f, 0.f};
    s.shadows.maxHeight = 6.f;
    r->BeginFrame(s);
    const float heights[] = {0.5f, 3.f, 20.f};  // box centres: resting, lifted, too high
    for (float y : heights) {
        DrawItem d = Item(box, red, At(0.f, y, 0.f));
        d.castShadow = true;
        r->Submit(d);
    }
    r->Submit(Item(ball, red, At(2.f, 0.5f, 0.f)));  // casts none
    const FrameStats stats = r->EndFrame();
    const RenderQueue& q = r->Queue();
    // The box at 20 is above maxHeight = 6 and the ball does not ask for a shadow, which leaves
    // two, in the order submitted.
    ASSERT_EQ(stats.shadows, 2);
    const InstanceData& resting = q.instances[q.shadowFirst];
    const InstanceData& lifted = q.instances[q.shadowFirst + 1];
    EXPECT_NEAR(resting.color.a, s.shadows.opacity, 1e-4f);
    EXPECT_LT(lifted.color.a, resting.color.a);
    EXPECT_GT(lifted.color.a, 0.f);
    EXPECT_FLOAT_EQ(resting.model[3].y, s.shadows.groundY);
    // The light travels +x, so the shadow slides +x, further for the higher box.
    EXPECT_GT(lifted.model[3].x, resting.model[3].x);
    // Even the resting box, whose centre is at 0.5, has its shadow pushed off x = 0.
    EXPECT_GT(resting.model[3].x, 0.f);
    // The disc is wider than the box's footprint.
    EXPECT_GT(glm::length(glm::vec3(resting.model[0])), 0.5f);
}

TEST_F(RenderQueueTest, ParticlesAreSortedFarToNearAndEmptyOnesDropped) {
    std::vector<Billboard> sparks(4);
    sparks[0].position = {0.f, 0.f, -5.f};
    sparks[1].position = {0.f, 0.f, 5.f};
    sparks[2].position = {0.f, 0.f, 0.f};
    sparks[2].size = 0.f;  // nothing to draw
    sparks[3].position = {0.f, 0.f, 2.f};
    r->BeginFrame(Camera());
    r->SubmitBillboards(sparks.data(), sparks.size());
    const FrameStats stats = r->EndFrame();
    const RenderQueue& q = r->Queue();
    ASSERT_EQ(q.billboardBatches.size(), 1u);
    ASSERT_EQ(stats.billboards, 3);
    const uint32_t first = q.billboardBatches[0].first;
    // Billboards keep their position in the first column of model, unlike meshes, where it is in
    // the fourth.
    EXPECT_FLOAT_EQ(q.instances[first].model[0].z, 5.f);
    EXPECT_FLOAT_EQ(q.instances[first + 1].model[0].z, 2.f);
    EXPECT_FLOAT_EQ(q.instances[first + 2].model[0].z, -5.f);
}

// Particle systems drawn alike, one after the other, share one draw in their own order; a
// system of another look or blend starts a new one, and so does a queue without instancing.
TEST_F(RenderQueueTest, ParticleSystemsDrawnAlikeShareADraw) {
    auto flame = std::make_shared<Image>();
    std::vector<Billboard> puff(2);
    puff[0].position = {0.f, 0.f, 1.f};
    puff[1].position = {0.f, 0.f, 3.f};
    auto submitSystems = [&] {
        r->BeginFrame(Camera());
        for (int i = 0; i < 5; ++i) r->SubmitBillboards(puff.data(), puff.size());
        // The additive blend and then the flame image each break the run. The last system looks
        // like the first five but comes after those two, so it starts a fourth batch; joining the
        // first would change the drawing order.
        r->SubmitBillboards(puff.data(), puff.size(), nullptr, BillboardBlend::Additive);
        r->SubmitBillboards(puff.data(), puff.size(), flame);
        r->SubmitBillboards(puff.data(), puff.size());
        return r->EndFrame();
    };
    FrameStats stats = submitSystems();
    const RenderQueue& q = r->Queue();
    ASSERT_EQ(q.billboardBatches.size(), 4u);
    EXPECT_EQ(q.billboardBatches[0].count, 10u);
    EXPECT_EQ(stats.billboards, 16);
    EXPECT_EQ(stats.drawCalls, 4);
    // Each system keeps its far-to-near order inside the shared draw.
    const uint32_t first = q.billboardBatches[0].first;
    // Sorting the shared batch as a whole would give five 3s and then five 1s; the order must be
    // 3, 1, 3, 1 instead.
    for (uint32_t k = 0; k < 10; k += 2) {
        EXPECT_FLOAT_EQ(q.instances[first + k].model[0].z, 3.f);
        EXPECT_FLOAT_EQ(q.instances[first + k + 1].model[0].z, 1.f);
    }
    r->Options().instancing = false;
    stats = submitSystems();
    // One draw for each of the eight systems, not for each of the sixteen billboards.
    EXPECT_EQ(stats.drawCalls, 8);
    r->Options().instancing = true;
}

TEST_F(RenderQueueTest, InterfaceQuadsBatchByTextureAndClip) {
    auto icons = std::make_shared<Image>(), glyphs = std::make_shared<Image>();
    DrawList list;
    list.screenWidth = 100;
    list.screenHeight = 200;
    auto quad = [&](std::shared_ptr<const Image> texture, ClipRect clip = {}, float alpha = 1.f) {
        DrawQuad q;
        q.texture = std::move(texture);
        q.clip = clip;
        q.color.a = alpha;
        list.quads.push_back(q);
    };
    quad(icons);
    quad(icons);
    quad(glyphs);
    quad(glyphs, {}, 0.f);  // invisible: dropped, and it does not split the batch
    quad(glyphs);
    quad(glyphs, {0.f, 0.f, 50.f, 50.f});
    quad(icons, {5.f, 5.f, 5.f, 50.f});  // empty clip: dropped
    // The last quad drawn before this one uses glyphs, so having no texture starts a new batch.
    quad(nullptr);
    r->BeginFrame(Camera());
    r->SubmitOverlay(list);
    const FrameStats stats = r->EndFrame();
    const RenderQueue& q = r->Queue();
    ASSERT_EQ(q.overlay.size(), 4u);
    EXPECT_EQ(q.overlay[0].count, 2u);
    EXPECT_EQ(q.overlay[1].count, 2u);
    EXPECT_EQ(q.overlay[2].count, 1u);
    EXPECT_EQ(q.overlay[2].clip.x1, 50.f);
    EXPECT_EQ(q.overlay[3].texturedBy->texture, nullptr);
    // Eight quads less the two dropped, in batches of 2, 2, 1 and 1.
    EXPECT_EQ(stats.overlayQuads, 6);
    EXPECT_EQ(stats.overlayDrawCalls, 4);
    EXPECT_EQ(q.overlayScreen, glm::vec2(100.f, 200.f));
}

TEST_F(RenderQueueTest, DamagedItemsAreSkippedAndAMissingMaterialFallsBack) {
    Mesh empty;
    r->BeginFrame(Camera());
    // A default item has no mesh, and the next has a mesh without geometry; both must be passed
    // over without spoiling the frame for the third.
    DrawItem noMesh;
    r->Submit(noMesh);
    r->Submit(Item(empty, red, glm::mat4(1.f)));
    DrawItem noMaterial = Item(box, red, glm::mat4(1.f));
    noMaterial.material = nullptr;
    r->Submit(noMaterial);
    const FrameStats stats = r->EndFrame();
    ASSERT_EQ(r->Queue().opaque.size(), 1u);
    EXPECT_EQ(r->Queue().opaque[0].material, Materials::Default().get());
    EXPECT_EQ(stats.instances, 1);
}

}  // namespace
}  // namespace engine
