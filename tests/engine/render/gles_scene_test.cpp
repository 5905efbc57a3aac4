// Offscreen frames of small fixture scenes, checked against reference pictures and against
// what the pictures must show (a colour where an object stands, blending in the right order).
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/ui/soft_compositor.h"
#include "render_test_support.h"

namespace engine::testing {
namespace {

Material Solid(glm::vec4 color) {
    Material m;
    m.color = color;
    return m;
}

Material Flat(glm::vec4 color, bool transparent = false) {
    Material m;
    m.color = color;
    m.lit = false;
    m.transparent = transparent;
    return m;
}

DrawItem Item(const Mesh& mesh, const Material& material, const glm::mat4& model,
              bool shadow = false) {
    DrawItem d;
    d.mesh = &mesh;
    d.material = &material;
    d.model = model;
    d.castShadow = shadow;
    return d;
}

glm::mat4 At(float x, float y, float z) {
    return glm::translate(glm::mat4(1.f), glm::vec3(x, y, z));
}

// A lot in miniature: grey ground, three boxes in the primaries, one lifted, all casting shadows.
struct BoxesScene {
    Mesh ground = MeshBuilder::Plane(12.f, 12.f);
    Mesh box = MeshBuilder::Box(glm::vec3(1.4f));
    Mesh rounded = MeshBuilder::RoundedBox(glm::vec3(2.4f, 1.f, 1.2f), 0.3f);
    Material groundMaterial = Solid({0.55f, 0.56f, 0.6f, 1.f});
    Material red = Solid({0.9f, 0.15f, 0.12f, 1.f});
    Material green = Solid({0.15f, 0.75f, 0.25f, 1.f});
    Material blue = Solid({0.15f, 0.35f, 0.9f, 1.f});

    void Submit(Renderer& r) const {
        r.Submit(Item(ground, groundMaterial, glm::mat4(1.f)));
        r.Submit(Item(box, red, At(-2.2f, 0.7f, 0.f), true));
        r.Submit(Item(box, green,
                      At(0.f, 2.0f, 1.5f) * glm::rotate(glm::mat4(1.f), 0.6f, glm::vec3(0, 1, 0)),
                      true));
        r.Submit(Item(rounded, blue, At(2.2f, 0.5f, -1.f), true));
    }
};

TEST(GlesScene, BoxesMatchTheirReference) {
    REQUIRE_GL(r);
    BoxesScene scene;
    r->BeginFrame(LookAt({0.f, 7.f, -8.f}, {0.f, 0.5f, 0.f}));
    scene.Submit(*r);
    const Image frame = EndAndRead(*r);
    ExpectMatchesReference(frame, "boxes");
}

TEST(GlesScene, ReadsBackTheTargetSize) {
    REQUIRE_GL(r);
    r->SetTargetSize(96, 64);
    FrameSettings settings;
    settings.background = {0.2f, 0.4f, 0.6f, 1.f};
    r->BeginFrame(settings);
    const Image frame = EndAndRead(*r);
    ASSERT_EQ(frame.width, 96);
    ASSERT_EQ(frame.height, 64);
    for (glm::ivec2 p : {glm::ivec2(0, 0), glm::ivec2(95, 63), glm::ivec2(40, 30)}) {
        const glm::ivec4 c = PixelAt(frame, p.x, p.y);
        EXPECT_NEAR(c.r, 51, 1);
        EXPECT_NEAR(c.g, 102, 1);
        EXPECT_NEAR(c.b, 153, 1);
        EXPECT_EQ(c.a, 255);
    }
}

// Seen from straight above, with +z up the screen: the texture's top-left corner lands at the
// frame's top-left, so pictures on the ground are neither mirrored nor flipped.
TEST(GlesScene, TexturedQuadIsUprightAndMatchesItsReference) {
    REQUIRE_GL(r);
    auto texture = std::make_shared<Image>();
    texture->width = texture->height = 2;
    texture->id = Image::NextId();
    texture->pixels = {255, 0, 0,   255, 0,   255, 0, 255,   // red, green
                       0,   0, 255, 255, 255, 255, 0, 255};  // blue, yellow
    Material m = Flat(glm::vec4(1.f));
    m.texture = texture;
    Mesh quad = MeshBuilder::Plane(2.f, 2.f);
    FrameSettings settings = LookAt({0.f, 5.f, 0.f}, {0.f, 0.f, 0.f}, 1.f, 45.f, {0.f, 0.f, 1.f});
    settings.shadows.enabled = false;
    r->BeginFrame(settings);
    r->Submit(Item(quad, m, glm::mat4(1.f)));
    const Image frame = EndAndRead(*r);
    // The quad spans +-1 at distance 5 under a 45 degree view: about 0.48 of the frame.
    const int c = GL_WINDOW_SIZE / 2, q = GL_WINDOW_SIZE / 8;
    const struct {
        int x, y;
        glm::ivec3 rgb;
    } corners[] = {{c - q, c - q, {255, 0, 0}},
                   {c + q, c - q, {0, 255, 0}},
                   {c - q, c + q, {0, 0, 255}},
                   {c + q, c + q, {255, 255, 0}}};
    for (const auto& k : corners) {
        const glm::ivec4 p = PixelAt(frame, k.x, k.y);
        EXPECT_EQ(glm::ivec3(p), k.rgb) << "at " << k.x << "," << k.y;
    }
    ExpectMatchesReference(frame, "textured_quad");
}

// Unlit colours come out exactly; emission adds on top of them.
TEST(GlesScene, UnlitAndEmissiveColoursAreExact) {
    REQUIRE_GL(r);
    const struct {
        glm::vec4 color;
        glm::vec3 emission;
        glm::ivec3 expected;
    } cases[] = {{{0.2f, 0.4f, 0.6f, 1.f}, glm::vec3(0.f), {51, 102, 153}},
                 {{0.2f, 0.4f, 0.6f, 1.f}, {0.2f, 0.2f, 0.2f}, {102, 153, 204}},
                 {{0.f, 0.f, 0.f, 1.f}, {1.f, 0.5f, 0.f}, {255, 128, 0}}};
    Mesh quad = MeshBuilder::Plane(4.f, 4.f);
    for (const auto& k : cases) {
        Material m = Flat(k.color);
        m.emission = k.emission;
        FrameSettings settings =
            LookAt({0.f, 5.f, 0.f}, {0.f, 0.f, 0.f}, 1.f, 45.f, {0.f, 0.f, 1.f});
        r->BeginFrame(settings);
        r->Submit(Item(quad, m, glm::mat4(1.f)));
        const glm::ivec4 p = PixelAt(EndAndRead(*r), GL_WINDOW_SIZE / 2, GL_WINDOW_SIZE / 2);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], k.expected[i], 1) << "channel " << i;
    }
}

// A cut keeps one side of its world height: Below the part under it, Above the part over it, and
// either lights a seam at the cut; seen from the front, a tall box in front of a dark wall.
TEST(GlesScene, ACutKeepsOneSideOfItsHeightWithASeamAtIt) {
    REQUIRE_GL(r);
    Mesh box = MeshBuilder::Box(glm::vec3(2.f, 4.f, 2.f));
    Mesh wall = MeshBuilder::Box(glm::vec3(8.f, 8.f, 0.2f));
    const Material dark = Flat({0.05f, 0.05f, 0.1f, 1.f});
    const int c = GL_WINDOW_SIZE / 2, up = c - GL_WINDOW_SIZE / 6, down = c + GL_WINDOW_SIZE / 6;
    const struct {
        CutMode cut;
        bool upper, lower;
    } cases[] = {
        {CutMode::None, true, true}, {CutMode::Below, false, true}, {CutMode::Above, true, false}};
    for (const auto& k : cases) {
        Material m = Flat({0.9f, 0.2f, 0.2f, 1.f});
        m.cut = k.cut;
        m.cutHeight = 0.f;
        r->BeginFrame(LookAt({0.f, 0.f, -8.f}, {0.f, 0.f, 0.f}));
        r->Submit(Item(wall, dark, At(0.f, 0.f, 3.f)));
        r->Submit(Item(box, m, glm::mat4(1.f)));
        const Image frame = EndAndRead(*r);
        auto drawn = [&](int y) { return PixelAt(frame, c, y).r > 150; };
        EXPECT_EQ(drawn(up), k.upper) << int(k.cut);
        EXPECT_EQ(drawn(down), k.lower) << int(k.cut);
        if (k.cut == CutMode::None) continue;
        // The seam: brighter and yellower than the box's own red, right at the cut.
        const glm::ivec4 seam = PixelAt(frame, c, k.cut == CutMode::Below ? c + 1 : c - 1);
        EXPECT_GT(seam.g, 120) << int(k.cut);
    }
}

// The side of a ball that faces the light is brighter than the side away from it.
TEST(GlesScene, TheLitSideFacesTheLight) {
    REQUIRE_GL(r);
    Mesh ball = MeshBuilder::Sphere(1.f, 16, 32);
    Material m = Solid({0.8f, 0.8f, 0.8f, 1.f});
    m.specular = 0.f;
    m.rim = 0.f;
    FrameSettings settings = LookAt({0.f, 0.f, -4.f}, {0.f, 0.f, 0.f});
    settings.light.direction = {1.f, 0.f, 0.f};  // travelling right: the ball's left is lit
    r->BeginFrame(settings);
    r->Submit(Item(ball, m, glm::mat4(1.f)));
    const Image frame = EndAndRead(*r);
    const int c = GL_WINDOW_SIZE / 2, d = GL_WINDOW_SIZE / 6;
    const glm::ivec4 left = PixelAt(frame, c - d, c), right = PixelAt(frame, c + d, c);
    EXPECT_GT(left.r, right.r + 60);
}

// Two see-through quads submitted near first still blend far first: the near colour wins.
TEST(GlesScene, TransparentObjectsBlendBackToFront) {
    REQUIRE_GL(r);
    Mesh quad = MeshBuilder::Plane(2.f, 2.f);
    Material nearBlue = Flat({0.f, 0.f, 1.f, 0.5f}, true),
             farRed = Flat({1.f, 0.f, 0.f, 0.5f}, true);
    nearBlue.doubleSided = farRed.doubleSided = true;
    const glm::mat4 facing = glm::rotate(glm::mat4(1.f), glm::radians(-90.f), glm::vec3(1, 0, 0));
    FrameSettings settings = LookAt({0.f, 0.f, -5.f}, {0.f, 0.f, 0.f});
    settings.background = {0.f, 0.f, 0.f, 1.f};
    settings.shadows.enabled = false;
    r->BeginFrame(settings);
    r->Submit(Item(quad, nearBlue, At(-0.4f, 0.f, 0.f) * facing));
    r->Submit(Item(quad, farRed, At(0.4f, 0.f, 1.f) * facing));
    const Image frame = EndAndRead(*r);
    const glm::ivec4 both = PixelAt(frame, GL_WINDOW_SIZE / 2, GL_WINDOW_SIZE / 2);
    // blue * 0.5 over (red * 0.5 over black): (64, 0, 128); the wrong order gives (128, 0, 64).
    EXPECT_NEAR(both.r, 64, 2);
    EXPECT_NEAR(both.g, 0, 2);
    EXPECT_NEAR(both.b, 128, 2);
    ExpectMatchesReference(frame, "transparency_order");
}

// A crowd drawn as instanced batches looks the same as one draw per object, with far fewer draws.
TEST(GlesScene, InstancingDrawsTheSamePictureAsSingleDraws) {
    REQUIRE_GL(r);
    Mesh body = MeshBuilder::RoundedBox(glm::vec3(0.8f, 0.5f, 1.6f), 0.15f);
    Mesh head = MeshBuilder::Sphere(0.3f);
    Mesh ground = MeshBuilder::Plane(14.f, 14.f);
    Material paint = Solid(glm::vec4(1.f)), skin = Solid({0.95f, 0.8f, 0.65f, 1.f}),
             asphalt = Solid({0.3f, 0.31f, 0.34f, 1.f});
    const glm::vec4 tints[3] = {
        {0.9f, 0.2f, 0.2f, 1.f}, {0.2f, 0.7f, 0.3f, 1.f}, {0.95f, 0.8f, 0.1f, 1.f}};
    auto submit = [&] {
        r->BeginFrame(LookAt({0.f, 9.f, -9.f}, {0.f, 0.f, 0.f}));
        r->Submit(Item(ground, asphalt, glm::mat4(1.f)));
        for (int i = 0; i < 36; ++i) {
            const float x = float(i % 6) * 1.8f - 4.5f, z = float(i / 6) * 1.8f - 4.5f;
            DrawItem b = Item(body, paint, At(x, 0.25f, z), true);
            b.color = tints[i % 3];
            r->Submit(b);
            r->Submit(Item(head, skin, At(x, 0.8f, z), true));
        }
    };
    r->Options().instancing = true;
    submit();
    const Image batched = EndAndRead(*r);
    const int batchedCalls = r->LastStats().drawCalls;
    r->Options().instancing = false;
    submit();
    const Image single = EndAndRead(*r);
    const int singleCalls = r->LastStats().drawCalls;
    EXPECT_LE(batchedCalls, 4);  // ground, bodies, heads, shadows
    EXPECT_GE(singleCalls, 70);
    const ImageDiff d = CompareImages(batched, single, 2);
    EXPECT_TRUE(d.sameSize);
    EXPECT_EQ(d.differingShare, 0.0) << "largest difference " << d.maxDifference;
    ExpectMatchesReference(batched, "instanced_crowd");
}

TEST(GlesScene, ParticlesFaceTheCamera) {
    REQUIRE_GL(r);
    FrameSettings settings = LookAt({0.f, 3.f, -6.f}, {0.f, 0.5f, 0.f});
    settings.background = {0.1f, 0.1f, 0.15f, 1.f};
    std::vector<Billboard> sparks;
    for (int i = 0; i < 12; ++i) {
        Billboard b;
        const float a = float(i) * 0.5236f;
        b.position = {std::cos(a) * 1.6f, 0.5f + std::sin(a) * 1.6f, 0.f};
        b.size = 0.5f + 0.05f * float(i);
        b.color = {1.f, 0.4f + 0.05f * float(i), 0.2f, 0.9f};
        b.rotation = a;
        sparks.push_back(b);
    }
    r->BeginFrame(settings);
    r->SubmitBillboards(sparks.data(), sparks.size(), nullptr, BillboardBlend::Additive);
    const Image frame = EndAndRead(*r);
    EXPECT_EQ(r->LastStats().billboards, 12);
    EXPECT_EQ(r->LastStats().drawCalls, 1);
    ExpectMatchesReference(frame, "particles");
}

// Overlapping particle systems of one look drawn in one draw blend exactly as in one draw each.
TEST(GlesScene, ParticleSystemsSharingADrawBlendAsTheirOwnDrawsDo) {
    REQUIRE_GL(r);
    FrameSettings settings = LookAt({0.f, 3.f, -6.f}, {0.f, 0.5f, 0.f});
    settings.background = {0.1f, 0.1f, 0.15f, 1.f};
    std::vector<std::vector<Billboard>> systems(6);
    for (int s = 0; s < 6; ++s)
        for (int i = 0; i < 4; ++i) {
            Billboard b;
            b.position = {float(s) * 0.35f - 1.f, 0.4f + float(i) * 0.3f, float(i % 2) * 0.2f};
            b.size = 0.9f;
            b.color = {0.2f + 0.13f * float(s), 0.8f - 0.1f * float(i), 0.5f, 0.6f};
            systems[size_t(s)].push_back(b);
        }
    auto draw = [&] {
        r->BeginFrame(settings);
        for (const auto& s : systems) r->SubmitBillboards(s.data(), s.size());
        return EndAndRead(*r);
    };
    r->Options().instancing = true;
    const Image shared = draw();
    EXPECT_EQ(r->LastStats().drawCalls, 1);
    r->Options().instancing = false;
    const Image own = draw();
    EXPECT_EQ(r->LastStats().drawCalls, 6);
    r->Options().instancing = true;
    const ImageDiff d = CompareImages(shared, own, 0);
    EXPECT_TRUE(d.sameSize);
    EXPECT_EQ(d.differingShare, 0.0) << "largest difference " << d.maxDifference;
}

// The renderer's own resolve pass averages the samples exactly as the driver's blit does: the
// same picture, edges and blending included, either way.
TEST(GlesScene, TheOwnResolveMakesTheBlitsPicture) {
    REQUIRE_GL(r);
    ASSERT_GE(r->Samples(), 2);
    Mesh box = MeshBuilder::RoundedBox(glm::vec3(1.2f, 0.6f, 2.f), 0.2f);
    Mesh ground = MeshBuilder::Plane(10.f, 10.f);
    Material paint = Solid({0.9f, 0.3f, 0.2f, 1.f}), glass = Flat({0.3f, 0.6f, 1.f, 0.5f}, true),
             asphalt = Solid({0.3f, 0.31f, 0.34f, 1.f});
    auto draw = [&] {
        r->BeginFrame(LookAt({2.f, 5.f, -6.f}, {0.f, 0.f, 0.f}));
        r->Submit(Item(ground, asphalt, glm::mat4(1.f)));
        for (int i = 0; i < 5; ++i) {
            const glm::mat4 at = glm::rotate(At(float(i) * 1.3f - 2.6f, 0.3f, 0.f), 0.3f * float(i),
                                             glm::vec3(0, 1, 0));
            r->Submit(Item(box, i % 2 ? glass : paint, at, true));
        }
        return EndAndRead(*r);
    };
    r->Options().ownResolve = true;
    const Image own = draw();
    r->Options().ownResolve = false;
    const Image blit = draw();
    r->Options().ownResolve = true;
    const ImageDiff d = CompareImages(own, blit, 0);
    EXPECT_TRUE(d.sameSize);
    EXPECT_EQ(d.differingShare, 0.0) << "largest difference " << d.maxDifference;
}

// Slanted edges blend into the background: the frame is multisampled even where the window
// itself is not (or only claims to be).
TEST(GlesScene, EdgesAreAntiAliased) {
    REQUIRE_GL(r);
    ASSERT_GE(r->Samples(), 2);
    Mesh box = MeshBuilder::Box(glm::vec3(1.f));
    Material white = Flat(glm::vec4(1.f));
    FrameSettings settings = LookAt({0.f, 0.f, -3.f}, {0.f, 0.f, 0.f});
    settings.background = {0.f, 0.f, 0.f, 1.f};
    r->BeginFrame(settings);
    r->Submit(Item(box, white, glm::rotate(glm::mat4(1.f), 0.4f, glm::vec3(0, 0, 1))));
    const Image frame = EndAndRead(*r);
    int partial = 0, full = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const int v = PixelAt(frame, x, y).r;
            partial += v > 20 && v < 235;
            full += v >= 235;
        }
    }
    EXPECT_GT(full, 3000);
    EXPECT_GT(partial, 200) << "a rotated square's edges show no in-between shades";
}

// Later passes of a frame (a second camera) draw over the earlier ones, and a pass with its own
// viewport clears only its rectangle.
// With or without multisampling the scene goes through a target of the renderer's own, with its
// own depth (the window has none): a box drawn first stays in front of a wall drawn after it.
// A sample count the driver has not is rounded up by it, and resolved as what it gave.
TEST(GlesScene, TheScenesOwnTargetHasDepthAndTheSamplesItWasGiven) {
    REQUIRE_GL(r);
    Mesh box = MeshBuilder::Box(glm::vec3(1.f));
    Material red = Flat({1.f, 0.f, 0.f, 1.f}), blue = Flat({0.f, 0.f, 1.f, 1.f});
    auto draw = [&] {
        r->BeginFrame(LookAt({0.f, 0.f, -3.f}, {0.f, 0.f, 0.f}));
        r->Submit(Item(box, red, glm::mat4(1.f)));
        r->Submit(Item(box, blue, At(0.f, 0.f, 3.f) * glm::scale(glm::mat4(1.f), glm::vec3(4.f))));
        return EndAndRead(*r);
    };
    r->Options().samples = 0;
    const Image single = draw();
    EXPECT_EQ(r->Samples(), 0);
    r->Options().samples = 4;
    const Image multi = draw();
    EXPECT_GE(r->Samples(), 2);
    const int given = r->Samples();
    if (given - 1 >= 2) {
        r->Options().samples = given - 1;
        const Image rounded = draw();
        r->Options().samples = 4;
        EXPECT_EQ(r->Samples(), given);
        const ImageDiff d = CompareImages(rounded, multi, 0);
        EXPECT_EQ(d.differingShare, 0.0) << "largest difference " << d.maxDifference;
    }
    for (const Image* frame : {&single, &multi}) {
        const auto centre = PixelAt(*frame, frame->width / 2, frame->height / 2);
        const auto corner = PixelAt(*frame, 2, 2);
        EXPECT_EQ(int(centre.r), 255);
        EXPECT_EQ(int(centre.b), 0);
        EXPECT_EQ(int(corner.b), 255);
    }
}

TEST(GlesScene, LaterPassesDrawOverEarlierOnes) {
    REQUIRE_GL(r);
    const int size = GL_WINDOW_SIZE, half = GL_WINDOW_SIZE / 2;
    FrameSettings first;
    first.background = {1.f, 0.f, 0.f, 1.f};
    r->BeginFrame(first);
    r->EndFrame();

    FrameSettings second;
    second.viewport = {0, 0, half, size};  // the left half (x from the left, y from the bottom)
    second.background = {0.f, 0.f, 1.f, 1.f};
    r->BeginFrame(second);
    r->EndFrame();

    Mesh quad = MeshBuilder::Plane(1.f, 1.f);
    Material green = Flat({0.f, 1.f, 0.f, 1.f});
    FrameSettings third = LookAt({0.f, 5.f, 0.f}, {0.f, 0.f, 0.f}, 1.f, 45.f, {0.f, 0.f, 1.f});
    third.clearColor = false;
    r->BeginFrame(third);
    r->Submit(Item(quad, green, glm::mat4(1.f)));
    const Image frame = EndAndRead(*r);
    EXPECT_EQ(glm::ivec3(PixelAt(frame, 10, 10)), glm::ivec3(0, 0, 255));
    EXPECT_EQ(glm::ivec3(PixelAt(frame, size - 10, 10)), glm::ivec3(255, 0, 0));
    EXPECT_EQ(glm::ivec3(PixelAt(frame, half, half)), glm::ivec3(0, 255, 0));
}

}  // namespace
}  // namespace engine::testing
