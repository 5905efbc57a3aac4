// Image geometry: sliced borders, fills.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

// Checks the quads that images put into a draw list: where their corners land, which part of the
// texture they take and what colour they get. A test sets fields on an image under the canvas
// root, builds a fresh list and measures it, so nothing is rasterised. The expected numbers rest
// on a 1080x1920 canvas centred at 540, 960, with y growing downwards and quad corners running
// from the top-left through the top-right to the bottom-right. Radial fills are judged by the
// summed area of their pieces, not by how many there are.
float QuadArea(const DrawQuad& q) {
    // Shoelace over the four corners (a triangle repeats its last corner).
    float a = 0.f;
    for (int i = 0; i < 4; ++i) {
        // The modulo closes the outline. A repeated corner adds p.x * p.y - p.x * p.y = 0, so a
        // triangle needs no case of its own.
        glm::vec2 p = q.v[i].pos, n = q.v[(i + 1) % 4].pos;
        a += p.x * n.y - n.x * p.y;
    }
    // The sign of the sum follows the winding, so it is dropped to let sweeps in both directions
    // add up.
    return std::fabs(a) * 0.5f;
}

class ImageTest : public UiTest {
protected:
    UiImage* MakeImage(glm::vec2 size) {
        GameObject* go = Node("img", &root->transform(), {0.5f, 0.5f}, size);
        return go->AddComponent<UiImage>();
    }
    // No test here forces a layout, so a changed size or fill has to reach the quads through this
    // build alone.
    DrawList Draw() {
        DrawList list;
        UiSystem::Get().BuildDrawList(list);
        return list;
    }
};

struct RadialCase {
    int origin;
    bool clockwise;
    float amount;
};

class RadialFillTest : public ImageTest, public ::testing::WithParamInterface<RadialCase> {};

TEST_P(RadialFillTest, CoversTheFilledShareOfTheRect) {
    const RadialCase& c = GetParam();
    UiImage* img = MakeImage({400, 200});
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    DrawList list = Draw();
    float area = 0.f;
    // Summing the pieces shows a gap as too little area and an overlap as too much.
    for (const DrawQuad& q : list.quads) area += QuadArea(q);
    // The sweep is even in angle over a square mapped onto the rect, so a quarter turn covers a
    // quarter of the rect, and one eighth (centre to a corner) an eighth.
    if (std::fmod(c.amount * 8.f, 1.f) < 1e-4f) {
        // For example, an amount of 0.25 gives 2 after the multiplication, with no remainder, and
        // must cover 80000 * 0.25 = 20000 square pixels.
        EXPECT_NEAR(area, 400.f * 200.f * c.amount, 1.f);
    } else {
        // An amount of 0.3 gives 2.4 and ends between two eighths, where the stretched rect makes
        // the share uneven, so the area is just bounded.
        EXPECT_GT(area, 0.f);
        EXPECT_LT(area, 400.f * 200.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Sweeps, RadialFillTest,
                         ::testing::Values(RadialCase{2, true, 0.25f}, RadialCase{2, true, 0.5f},
                                           RadialCase{0, false, 0.75f}, RadialCase{1, true, 1.f},
                                           RadialCase{3, false, 0.125f},
                                           RadialCase{2, true, 0.3f}));

// The direction is left at its default, so this also pins that default to clockwise. The rect
// spans 440..640 by 860..1060, and its top-right quarter is x >= 540, y <= 960.
TEST_F(ImageTest, RadialQuarterFromTheTopClockwiseCoversTheTopRight) {
    UiImage* img = MakeImage({200, 200});
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = 2;
    img->fillAmount = 0.25f;
    DrawList list = Draw();
    // Without this check an empty list would pass, as the loop below would have nothing to test.
    ASSERT_FALSE(list.quads.empty());
    for (const DrawQuad& q : list.quads)
        for (const auto& v : q.v) {
            EXPECT_GE(v.pos.x, 540.f - 0.01f);
            EXPECT_LE(v.pos.y, 960.f + 0.01f);
        }
}

TEST_F(ImageTest, EmptyFillDrawsNothing) {
    UiImage* img = MakeImage({200, 200});
    img->type = ImageType::Filled;
    // The setter clamps to zero, which a direct write to the field, as in the other tests, would
    // not show.
    img->SetFillAmount(-1.f);
    EXPECT_EQ(img->fillAmount, 0.f);
    EXPECT_EQ(Draw().Size(), 0u);
}

// The rect runs from x 340 to 740. A quarter of 400 is 100, so the fill ends at 440 from the left,
// or starts at 740 - 100 = 640 from the right, and the uv is cut by the same share so the picture
// is not squeezed.
TEST_F(ImageTest, HorizontalFillShrinksRectAndTextureTogether) {
    UiImage* img = MakeImage({400, 100});
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Horizontal;
    img->fillAmount = 0.25f;
    DrawList list = Draw();
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_NEAR(list.quads[0].v[0].pos.x, 340.f, 0.01f);
    EXPECT_NEAR(list.quads[0].v[1].pos.x, 440.f, 0.01f);
    EXPECT_NEAR(list.quads[0].v[1].uv.x, 0.25f, 1e-5f);
    img->fillOrigin = 1;  // from the right
    list = Draw();
    EXPECT_NEAR(list.quads[0].v[0].pos.x, 640.f, 0.01f);
    EXPECT_NEAR(list.quads[0].v[0].uv.x, 0.75f, 1e-5f);
}

TEST_F(ImageTest, SlicedKeepsCornersAtTheirSizeAndShrinksThemWhenTooSmall) {
    auto sprite = std::make_shared<Image>();
    sprite->width = 100;
    sprite->height = 100;
    sprite->pixels.assign(100 * 100 * 4, 255);
    UiImage* img = MakeImage({600, 300});
    img->SetSprite(sprite, "panel");
    img->type = ImageType::Sliced;
    img->border = {30, 30, 30, 30};
    DrawList list = Draw();
    // Three columns by three rows. The checks on quad 6 depend on the order in which the pieces
    // are emitted.
    ASSERT_EQ(list.Size(), 9u);
    // The top-left corner piece: 30x30 canvas units with uv 0..0.3.
    EXPECT_NEAR(list.quads[6].v[1].pos.x - list.quads[6].v[0].pos.x, 30.f, 0.01f);
    EXPECT_NEAR(list.quads[6].v[1].uv.x, 0.3f, 1e-5f);
    EXPECT_NEAR(list.quads[6].v[0].uv.y, 0.f, 1e-5f);
    // Narrower than both borders: the corners share the width, and the middle column, now of no
    // width, draws nothing.
    img->gameObject().GetComponent<RectTransform>()->sizeDelta = {40, 300};
    list = Draw();
    // Two columns by three rows are left. Indices shift when a column drops out, so the corner is
    // looked up by position: 540 - 40 / 2 = 520 and 960 - 300 / 2 = 810.
    ASSERT_EQ(list.Size(), 6u);
    const DrawQuad* topLeft = nullptr;
    for (const DrawQuad& q : list.quads)
        if (std::fabs(q.v[0].pos.x - 520.f) < 0.01f && std::fabs(q.v[0].pos.y - 810.f) < 0.01f)
            topLeft = &q;
    ASSERT_NE(topLeft, nullptr);
    // Borders of 30 + 30 scaled into a width of 40 give 20 each, while the height of 300 still has
    // room for the full 30.
    EXPECT_NEAR(topLeft->v[1].pos.x - topLeft->v[0].pos.x, 20.f, 0.01f);
    EXPECT_NEAR(topLeft->v[2].pos.y - topLeft->v[1].pos.y, 30.f, 0.01f);
    EXPECT_NEAR(topLeft->v[1].uv.x, 0.3f, 1e-5f);  // the whole corner of the sprite, squeezed
}

TEST_F(ImageTest, GroupOpacityMultipliesTheTint) {
    GameObject* panel = Node("panel", &root->transform(), {0.5f, 0.5f}, {200, 200});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* child = Node("child", &panel->transform(), {0.5f, 0.5f}, {100, 100});
    child->AddComponent<UiImage>()->color = {1.f, 0.f, 0.f, 0.5f};
    DrawList list = Draw();
    // The panel has a group but no image, so the child's quad is the single one, with alpha 0.5 *
    // 0.5.
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_FLOAT_EQ(list.quads[0].color.a, 0.25f);
}

TEST_F(ImageTest, MissingSpriteLogsAndDrawsAPlainRect) {
    // The capture has to exist before the failing call, or the message would be missed.
    LogCapture log;
    UiImage* img = MakeImage({100, 100});
    EXPECT_FALSE(img->SetSprite("UI", "no_such_sprite"));
    EXPECT_TRUE(log.Contains("[ui] sprite not found: Atlas/UI/no_such_sprite"));
    DrawList list = Draw();
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.quads[0].texture, nullptr);
}

TEST_F(ImageTest, BuiltSpritesOfTheUiAtlasLoad) {
    for (const char* name :
         {"panel",      "btn_primary", "coin",           "hammer",        "lock",
          "close",      "prop_vip",    "prop_sort",      "prop_refresh",  "prop_unlock",
          "prop_turbo", "settings",    "sound",          "music",         "vibration",
          "advert",     "piggy_bank",  "heart",          "star",          "arrow",
          "hand",       "level_badge", "progress_track", "progress_fill", "toggle_on",
          "toggle_off", "pause",       "home",           "retry",         "shop",
          "no_ads",     "gift",        "check",          "building",      "loading_bg"}) {
        UiImage* img = MakeImage({100, 100});
        EXPECT_TRUE(img->SetSprite("UI", name)) << name;
        // Ends the test at the first missing sprite, since the next line dereferences it.
        ASSERT_NE(img->Sprite(), nullptr) << name;
        EXPECT_GT(img->Sprite()->width, 8) << name;
    }
}

TEST_F(ImageTest, EnvelopeAspectCoversTheRectAndCutsTheOverhang) {
    auto sprite = std::make_shared<Image>();
    sprite->width = 90;
    sprite->height = 160;  // 9:16
    sprite->pixels.assign(size_t(90) * 160 * 4, 255);
    struct Case {
        glm::vec2 size;
        glm::vec2 anchor;
        // Expected uv at the top-left and bottom-right corners. For 1200x1600 the sprite is scaled
        // by 1200 / 90 to a height of about 2133, of which 1600 / 2133 = 0.75 shows. The anchor
        // splits the 0.25 that is cut: 0.125 at both ends when centred, or 0.25 at the top when
        // anchor y is 0.
        glm::vec2 uv0, uv1;
    } cases[] = {
        {{900, 1600}, {0.5f, 0.5f}, {0.f, 0.f}, {1.f, 1.f}},  // same shape: all of it
        {{1200, 1600},
         {0.5f, 0.5f},
         {0.f, 0.125f},
         {1.f, 0.875f}},                                        // 3:4 is wider: top and bottom cut
        {{1200, 1600}, {0.5f, 0.f}, {0.f, 0.25f}, {1.f, 1.f}},  // the bottom edge kept
        {{450, 1600}, {0.5f, 0.5f}, {0.25f, 0.f}, {0.75f, 1.f}},  // narrower: the sides cut
        {{450, 1600}, {1.f, 0.5f}, {0.5f, 0.f}, {1.f, 1.f}},      // the right edge kept
    };
    for (const Case& c : cases) {
        // Images of earlier cases would add quads and break the count of one. The root must be
        // replaced before MakeImage, which parents the new node to it.
        Scene::Get().Clear();
        root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
        UiImage* img = MakeImage(c.size);
        img->SetSprite(sprite, "bg");
        img->envelopeAspect = true;
        img->envelopeAnchor = c.anchor;
        DrawList list = Draw();
        ASSERT_EQ(list.Size(), 1u);
        const DrawQuad& q = list.quads[0];
        EXPECT_NEAR(q.v[1].pos.x - q.v[0].pos.x, c.size.x, 0.01f) << "the whole rect is covered";
        EXPECT_NEAR(q.v[0].uv.x, c.uv0.x, 1e-5f);
        EXPECT_NEAR(q.v[0].uv.y, c.uv0.y, 1e-5f);
        EXPECT_NEAR(q.v[2].uv.x, c.uv1.x, 1e-5f);
        EXPECT_NEAR(q.v[2].uv.y, c.uv1.y, 1e-5f);
    }
}

}  // namespace
}  // namespace engine::testing
