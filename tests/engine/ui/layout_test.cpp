// Rect layout: anchors, pivots, canvas scaling, layout groups.
#include <gtest/gtest.h>

#include "engine/ui/layout_group.h"
#include "engine/ui/ui_image.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

// Checks where rects end up on screen, from single anchored nodes through canvas scaling to layout
// groups and the draw order of nested canvases. Most tests build nodes under the root, force a
// layout and read the screen corners, which are stale until that pass has run. Layout input has y
// pointing up from the anchor, while the corners are in pixels with y pointing down, so a positive
// offset gives a smaller screen y. Corner 0 is the top-left and corner 2 the bottom-right.
struct PlacementCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    glm::vec2 expectTopLeft, expectBottomRight;  // screen pixels on a 1080x1920 screen
};

class PlacementTest : public UiTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, PlacesTheRectOnScreen) {
    const PlacementCase& c = GetParam();
    // Built by hand because the cases need separate minimum and maximum anchors and their own
    // pivots.
    GameObject* go = GameObject::Create("n", &root->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->sizeDelta = c.sizeDelta;
    rt->anchoredPosition = c.anchoredPosition;
    UiSystem::Get().ForceLayout();
    glm::vec2 corners[4];
    rt->ScreenCorners(corners);
    EXPECT_NEAR(corners[0].x, c.expectTopLeft.x, 0.01f);
    EXPECT_NEAR(corners[0].y, c.expectTopLeft.y, 0.01f);
    EXPECT_NEAR(corners[2].x, c.expectBottomRight.x, 0.01f);
    EXPECT_NEAR(corners[2].y, c.expectBottomRight.y, 0.01f);
}

// The size delta is added to the span between the anchors: stretched with -100, -200 it gives
// 980x1720, which leaves 50 and 100 on the sides. Moved up by 300, the centre is at 960 - 300 =
// 660 and the box runs from 610 to 710. Case names become test names, so they must be unique and
// use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Anchors, PlacementTest,
    ::testing::Values(
        PlacementCase{"centre",
                      {0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {200, 100},
                      {0, 0},
                      {440, 910},
                      {640, 1010}},
        PlacementCase{"centre_moved_up",
                      {0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {200, 100},
                      {10, 300},
                      {450, 610},
                      {650, 710}},
        PlacementCase{
            "top_left_corner", {0, 1}, {0, 1}, {0, 1}, {300, 150}, {20, -40}, {20, 40}, {320, 190}},
        PlacementCase{"bottom_right_pivot",
                      {1, 0},
                      {1, 0},
                      {1, 0},
                      {100, 100},
                      {0, 0},
                      {980, 1820},
                      {1080, 1920}},
        PlacementCase{"stretch_with_margin",
                      {0, 0},
                      {1, 1},
                      {0.5f, 0.5f},
                      {-100, -200},
                      {0, 0},
                      {50, 100},
                      {1030, 1820}},
        PlacementCase{"top_bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 180}, {0, 0}, {0, 0}, {1080, 180}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScaleCase {
    int width, height;
    // 0 follows the width, 1 the height, and values between blend the two.
    float match;
    float expect;
};

class CanvasScaleTest : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ScalesTheReferenceToTheScreen) {
    const ScaleCase& c = GetParam();
    canvas->matchWidthOrHeight = c.match;
    // The screen size is passed in directly, so no layout pass is needed.
    EXPECT_NEAR(canvas->ScaleFactorFor({float(c.width), float(c.height)}), c.expect, 1e-4f);
}

// The reference is 1080x1920. The tablet gives 2048 / 1920 = 1.0667 by height. In the last case
// the ratios are 1 and 2, and an even blend gives their geometric mean, the square root of 2, not
// 1.5.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaleTest,
    ::testing::Values(ScaleCase{1080, 1920, 0.f, 1.f}, ScaleCase{540, 960, 0.f, 0.5f},
                      ScaleCase{540, 1200, 0.f, 0.5f},      // tall phone, match width
                      ScaleCase{1536, 2048, 1.f, 1.0667f},  // tablet, match height
                      ScaleCase{1080, 3840, 0.5f, 1.4142f}));

TEST_F(UiTest, HalfSizeScreenKeepsTheLayoutInProportion) {
    UiSystem::Get().SetScreenSize(540, 960);
    GameObject* go = Node("n", &root->transform(), {0.5f, 0.5f}, {200, 100});
    UiSystem::Get().ForceLayout();
    glm::vec2 c[4];
    go->GetComponent<RectTransform>()->ScreenCorners(c);
    // At scale 0.5 the box is 100x50 pixels around 270, 480, so its left edge is 270 - 50 and its
    // bottom edge 480 + 25.
    EXPECT_NEAR(c[0].x, 220.f, 0.01f);
    EXPECT_NEAR(c[2].y, 505.f, 0.01f);
}

// The offset is not reduced by the node's own scale: the centre moves from 960 to 1060, and the
// halved box of 100 pixels then starts at 1060 - 50 = 1010.
TEST_F(UiTest, TransformScaleAndOffsetApplyAroundThePivot) {
    GameObject* go = Node("n", &root->transform(), {0.5f, 0.5f}, {200, 200});
    go->transform().SetLocalScale({0.5f, 0.5f, 1.f});
    go->transform().SetLocalPosition({0.f, -100.f, 0.f});  // y up: moves down on screen
    UiSystem::Get().ForceLayout();
    glm::vec2 c[4];
    go->GetComponent<RectTransform>()->ScreenCorners(c);
    EXPECT_NEAR(c[0].x, 490.f, 0.01f);
    EXPECT_NEAR(c[0].y, 1010.f, 0.01f);
    EXPECT_NEAR(c[2].x, 590.f, 0.01f);
}

TEST_F(UiTest, VerticalGroupStacksChildrenAndFitsItsHeight) {
    GameObject* list = Node("list", &root->transform(), {0.5f, 1.f}, {600, 0});
    // With the pivot on the top edge the list grows downwards, so the top stays at 0 when its
    // height is fitted.
    list->GetComponent<RectTransform>()->pivot = {0.5f, 1.f};
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 10, 20, 30};
    group->spacing = 5;
    group->fitContent = true;
    group->controlChildCrossSize = true;
    for (int i = 0; i < 3; ++i) Node("row", &list->transform(), {0.5f, 0.5f}, {100, 100});
    // Added after the rows, so child 2 below is still the last visible row.
    GameObject* hidden = Node("hidden", &list->transform(), {0.5f, 0.5f}, {100, 100});
    hidden->SetActive(false);
    UiSystem::Get().ForceLayout();
    // 20 + 3*100 + 2*5 + 30: inactive children take no room.
    EXPECT_NEAR(list->GetComponent<RectTransform>()->Size().y, 360.f, 0.01f);
    glm::vec2 c[4];
    list->transform().GetChild(2)->gameObject().GetComponent<RectTransform>()->ScreenCorners(c);
    // Two rows above it, each taking 100 plus the spacing of 5, below the top padding of 20.
    EXPECT_NEAR(c[0].y, 20.f + 2 * 105.f, 0.01f);
    EXPECT_NEAR(c[0].x, 240.f + 10.f, 0.01f);
    // The list is 600 wide, less 10 of padding on both sides; the row's own width of 100 is
    // overridden.
    EXPECT_NEAR(c[1].x - c[0].x, 580.f, 0.01f);  // stretched across, inside the padding
}

TEST_F(UiTest, GridWrapsIntoRowsAndAddedChildrenJoinOnTheNextLayout) {
    // The width of 340 holds exactly three columns: 3 * 100 + 2 * 20.
    GameObject* grid = Node("grid", &root->transform(), {0.f, 1.f}, {340, 0});
    grid->GetComponent<RectTransform>()->pivot = {0.f, 1.f};
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->cellSpacing = {20, 10};
    g->fitContent = true;
    for (int i = 0; i < 4; ++i) Node("cell", &grid->transform(), {0.5f, 0.5f}, {1, 1});
    UiSystem::Get().ForceLayout();
    UiSystem::Get().ForceLayout();  // a flexible column count reads the width of the last pass
    EXPECT_EQ(g->Columns(*grid->GetComponent<RectTransform>()), 3);
    // Four cells need two rows: 2 * 50 + 10 = 110. Six still fit in them, and the seventh opens a
    // third: 3 * 50 + 2 * 10 = 170.
    EXPECT_NEAR(grid->GetComponent<RectTransform>()->Size().y, 110.f, 0.01f);
    Node("cell", &grid->transform(), {0.5f, 0.5f}, {1, 1});
    Node("cell", &grid->transform(), {0.5f, 0.5f}, {1, 1});
    UiSystem::Get().ForceLayout();
    EXPECT_NEAR(grid->GetComponent<RectTransform>()->Size().y, 110.f, 0.01f);  // still two rows
    Node("cell", &grid->transform(), {0.5f, 0.5f}, {1, 1});
    UiSystem::Get().ForceLayout();
    EXPECT_NEAR(grid->GetComponent<RectTransform>()->Size().y, 170.f, 0.01f);
    glm::vec2 c[4];
    grid->transform().GetChild(6)->gameObject().GetComponent<RectTransform>()->ScreenCorners(c);
    EXPECT_NEAR(c[0].x, 0.f, 0.01f);
    // Child 6 starts the third row, below two steps of 50 + 10.
    EXPECT_NEAR(c[0].y, 120.f, 0.01f);
}

// The layer with the higher order is created first, so drawing by sibling order would put it
// underneath. Later quads cover earlier ones, so the green layer must come first in the list and
// the red one last.
TEST_F(UiTest, LayersDrawBySortingOrderWhateverTheirSiblingOrder) {
    GameObject* top = GameObject::Create("System", &root->transform());
    top->AddComponent<RectTransform>()->SetStretch();
    top->AddComponent<Canvas>()->sortingOrder = 300;
    top->AddComponent<UiImage>()->color = {1, 0, 0, 1};
    GameObject* bottom = GameObject::Create("Normal", &root->transform());
    bottom->AddComponent<RectTransform>()->SetStretch();
    bottom->AddComponent<Canvas>()->sortingOrder = 0;
    bottom->AddComponent<UiImage>()->color = {0, 1, 0, 1};
    DrawList list;
    UiSystem::Get().BuildDrawList(list);
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list.quads[0].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(list.quads[1].color, glm::vec4(1, 0, 0, 1));
}

}  // namespace
}  // namespace engine::testing
