// The interface drawn by GLES over the 3D scene must look like the software compositor's picture
// of the same draw list: positions in screen pixels from the top-left, textures the right way up,
// straight-alpha blending, clip rectangles, and a list laid out at another size scaled to fit.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/soft_compositor.h"
#include "render_test_support.h"

namespace engine::testing {
namespace {

DrawQuad Rect(float x0, float y0, float x1, float y1, glm::vec4 color,
              std::shared_ptr<const Image> texture = nullptr) {
    DrawQuad q;
    q.texture = std::move(texture);
    q.color = color;
    q.v[0] = {{x0, y0}, {0.f, 0.f}};
    q.v[1] = {{x1, y0}, {1.f, 0.f}};
    q.v[2] = {{x1, y1}, {1.f, 1.f}};
    q.v[3] = {{x0, y1}, {0.f, 1.f}};
    return q;
}

std::shared_ptr<Image> Badge() {
    // 8x8: an opaque orange ring on a clear background, a white dot in the top-left corner.
    auto img = std::make_shared<Image>();
    img->width = img->height = 8;
    img->id = Image::NextId();
    img->pixels.assign(8 * 8 * 4, 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &img->pixels[size_t(y * 8 + x) * 4];
            const float dx = float(x) - 3.5f, dy = float(y) - 3.5f, d = dx * dx + dy * dy;
            if (d > 4.f && d < 13.f) {
                p[0] = 250, p[1] = 140, p[2] = 30, p[3] = 255;
            }
        }
    }
    uint8_t* corner = &img->pixels[0];
    corner[0] = corner[1] = corner[2] = corner[3] = 255;
    return img;
}

DrawList SampleList(int width, int height) {
    DrawList list;
    list.screenWidth = width;
    list.screenHeight = height;
    const float s = float(width) / 256.f;
    list.quads.push_back(
        Rect(16 * s, 16 * s, 240 * s, 120 * s, {0.95f, 0.95f, 0.9f, 1.f}));               // panel
    list.quads.push_back(Rect(32 * s, 32 * s, 96 * s, 96 * s, glm::vec4(1.f), Badge()));  // icon
    list.quads.push_back(
        Rect(112 * s, 40 * s, 224 * s, 88 * s, {0.2f, 0.5f, 0.9f, 0.5f}));  // half see-through
    DrawQuad clipped = Rect(48 * s, 136 * s, 208 * s, 232 * s, {0.1f, 0.7f, 0.3f, 1.f});
    clipped.clip = {64 * s, 152 * s, 160 * s, 216 * s};  // only this part shows
    list.quads.push_back(clipped);
    return list;
}

// A picture that can make its pixels again (a sprite, a label) lets them go once uploaded and
// makes the same ones when read later; a picture filled by hand keeps its pixels.
TEST(GlesOverlay, AnUploadedPictureLetsItsPixelsGoUntilReadAgain) {
    REQUIRE_GL(r);
    auto made = std::make_shared<Image>();
    made->width = made->height = 8;
    made->id = Image::NextId();
    int makes = 0;
    made->makePixels = [&makes](Image& self) {
        makes++;
        self.pixels = Badge()->pixels;
    };
    std::shared_ptr<Image> byHand = Badge();
    DrawList list;
    list.screenWidth = list.screenHeight = GL_WINDOW_SIZE;
    list.quads.push_back(Rect(0, 0, 64, 64, glm::vec4(1.f), made));
    list.quads.push_back(Rect(64, 0, 128, 64, glm::vec4(1.f), byHand));
    for (int frame = 0; frame < 3; ++frame) {
        r->BeginFrame(FrameSettings{});
        r->SubmitOverlay(list);
        EndAndRead(*r);
    }
    EXPECT_EQ(makes, 1) << "made once for the upload, not again for the frames after it";
    EXPECT_TRUE(made->pixels.empty());
    EXPECT_TRUE(made->PixelsPending());
    EXPECT_EQ(made->Pixels(), Badge()->pixels);
    EXPECT_EQ(makes, 2);
    EXPECT_EQ(byHand->pixels, Badge()->pixels);
}

TEST(GlesOverlay, MatchesTheSoftwareCompositor) {
    REQUIRE_GL(r);
    FrameSettings settings;
    settings.background = {0.f, 0.f, 0.f, 1.f};
    const DrawList list = SampleList(GL_WINDOW_SIZE, GL_WINDOW_SIZE);
    r->BeginFrame(settings);
    r->SubmitOverlay(list);
    const Image frame = EndAndRead(*r);
    EXPECT_EQ(r->LastStats().overlayDrawCalls, 4);  // panel, icon, glass, clipped (own clip)

    Image expected;
    CompositeDrawList(list, expected, settings.background);
    Image diff;
    const ImageDiff d = CompareImages(frame, expected, 8, &diff);
    EXPECT_TRUE(d.sameSize);
    EXPECT_LT(d.differingShare, 0.005) << "largest difference " << d.maxDifference;
    // The clip holds: the green quad's own corner lies outside its clip rectangle.
    EXPECT_EQ(glm::ivec3(PixelAt(frame, 52, 140)), glm::ivec3(0));
    EXPECT_EQ(PixelAt(frame, 100, 180).g, int(0.7f * 255.f + 0.5f));
    // The texture's top-left texel lands at the icon's top-left.
    EXPECT_EQ(glm::ivec3(PixelAt(frame, 33, 33)), glm::ivec3(255));
    if (::testing::Test::HasFailure()) SavePng(diff, ::testing::TempDir() + "overlay_diff.png");
}

// A list laid out at the 1080x1920 reference size fills a smaller target the same way.
TEST(GlesOverlay, ScalesAListLaidOutAtAnotherSize) {
    REQUIRE_GL(r);
    r->SetTargetSize(128, 128);
    FrameSettings settings;
    settings.background = {0.f, 0.f, 0.f, 1.f};
    const DrawList big = SampleList(1024, 1024);
    r->BeginFrame(settings);
    r->SubmitOverlay(big);
    const Image frame = EndAndRead(*r);
    ASSERT_EQ(frame.width, 128);
    // The panel spans 8..120 in x and 8..60 in y at this size.
    EXPECT_EQ(PixelAt(frame, 10, 10).r, int(0.95f * 255.f + 0.5f));
    EXPECT_EQ(PixelAt(frame, 4, 4).r, 0);
    EXPECT_EQ(PixelAt(frame, 122, 62).r, 0);
    // Clipped green: clip 32..80 x 76..108 here.
    EXPECT_GT(PixelAt(frame, 50, 90).g, 150);
    EXPECT_EQ(PixelAt(frame, 28, 90).g, 0);
}

// The interface goes over the 3D frame, whatever the scene left in the depth buffer.
TEST(GlesOverlay, DrawsOverTheScene) {
    REQUIRE_GL(r);
    FrameSettings settings;
    settings.background = {0.3f, 0.3f, 0.3f, 1.f};
    DrawList list;
    list.quads.push_back(Rect(0.f, 0.f, 64.f, 64.f, {1.f, 0.f, 0.f, 1.f}));
    r->BeginFrame(settings);
    r->SubmitOverlay(list);
    const Image frame = EndAndRead(*r);
    EXPECT_EQ(glm::ivec3(PixelAt(frame, 10, 10)), glm::ivec3(255, 0, 0));
    EXPECT_NEAR(PixelAt(frame, 100, 100).g, 77, 1);
}

// A label's texture is uploaded once and again only when its image's version moves on.
TEST(GlesOverlay, TexturesFollowTheirImagesVersion) {
    REQUIRE_GL(r);
    auto label = std::make_shared<Image>();
    label->width = label->height = 4;
    label->id = Image::NextId();
    label->pixels.assign(4 * 4 * 4, 255);
    auto fill = [&](uint8_t red, uint8_t green) {
        for (size_t i = 0; i < 16; ++i) {
            label->pixels[i * 4] = red;
            label->pixels[i * 4 + 1] = green;
            label->pixels[i * 4 + 2] = 0;
        }
    };
    DrawList list;
    list.quads.push_back(Rect(0.f, 0.f, 64.f, 64.f, glm::vec4(1.f), label));
    auto draw = [&] {
        r->BeginFrame(FrameSettings{});
        r->SubmitOverlay(list);
        const Image frame = EndAndRead(*r);
        return std::make_pair(glm::ivec3(PixelAt(frame, 32, 32)), r->LastStats().textureUploads);
    };
    fill(255, 0);
    label->version = 1;
    auto [first, uploads] = draw();
    EXPECT_EQ(first, glm::ivec3(255, 0, 0));
    EXPECT_EQ(uploads, 1);
    fill(0, 255);  // changed without telling: the cached texture stays
    EXPECT_EQ(draw(), std::make_pair(glm::ivec3(255, 0, 0), 0));
    label->version++;
    EXPECT_EQ(draw(), std::make_pair(glm::ivec3(0, 255, 0), 1));
}

// A screen-sized picture (the loading splash) leaves the GPU soon after it was last drawn; a
// small one is kept longer, so a window that comes back need not upload its pictures again.
TEST(GlesOverlay, AScreenSizedPictureIsLetGoSoonAfterItIsLastDrawn) {
    REQUIRE_GL(r);
    auto picture = [](int size) {
        auto image = std::make_shared<Image>();
        image->width = image->height = size;
        image->id = Image::NextId();
        image->version = 1;
        image->pixels.assign(size_t(size) * size * 4, 200);
        return image;
    };
    const std::shared_ptr<Image> splash = picture(512), icon = picture(16);
    DrawList both;
    both.quads.push_back(Rect(0.f, 0.f, 64.f, 64.f, glm::vec4(1.f), splash));
    both.quads.push_back(Rect(64.f, 0.f, 64.f, 64.f, glm::vec4(1.f), icon));
    auto draw = [&](const DrawList& list) {
        r->BeginFrame(FrameSettings{});
        r->SubmitOverlay(list);
        r->EndFrame();
        return r->LastStats().textureUploads;
    };
    EXPECT_EQ(draw(both), 2);
    for (int i = 0; i < 25; ++i) draw(DrawList{});
    EXPECT_EQ(draw(both), 1);  // the splash again, the icon still there
}

}  // namespace
}  // namespace engine::testing
