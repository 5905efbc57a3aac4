// Which widget a tap reaches: topmost wins, groups and masks, interactable switches, drags.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/hollow_out.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_image.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

// Fixture for single taps. The tests build widgets under the root, force a layout so that the
// rects are current, and then send pointer calls in screen units.
class HitTest : public UiTest {
protected:
    // A button with an image, counting its clicks.
    Button* MakeButton(const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                       int* clicks) {
        GameObject* go = Node(name, parent, anchor, size);
        // The image is what a tap can hit; the button receives the tap through it.
        go->AddComponent<UiImage>();
        Button* b = go->AddComponent<Button>();
        // The listener keeps the raw pointer, so the counter must live as long as the button can
        // still be clicked.
        b->AddListener([clicks] { ++*clicks; });
        return b;
    }
    // The middle of the 1080 by 1920 screen, where a widget anchored at {0.5, 0.5} sits.
    glm::vec2 centre{540.f, 960.f};
};

TEST_F(HitTest, TopmostGraphicWins) {
    int under = 0, over = 0;
    MakeButton("under", &root->transform(), {0.5f, 0.5f}, {400, 400}, &under);
    // Same parent and same anchor: the sibling added later lies on top.
    MakeButton("over", &root->transform(), {0.5f, 0.5f}, {200, 200}, &over);
    UiSystem::Get().ForceLayout();
    UiSystem::Get().Tap(centre);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    // 150 units to the right is inside the big button, which reaches 200 from the centre, and
    // outside the small one, which reaches 100.
    UiSystem::Get().Tap(centre + glm::vec2(150.f, 0.f));  // only the big one is there
    EXPECT_EQ(under, 1);
}

TEST_F(HitTest, LabelInsideAButtonDoesNotStealTheTap) {
    int clicks = 0;
    Button* b = MakeButton("b", &root->transform(), {0.5f, 0.5f}, {400, 200}, &clicks);
    // The icon covers the centre, so the tap meets it before the button's own image.
    GameObject* icon = Node("icon", &b->transform(), {0.5f, 0.5f}, {100, 100});
    icon->AddComponent<UiImage>();  // a raycast target: the tap bubbles up to the button
    UiSystem::Get().ForceLayout();
    UiSystem::Get().Tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, GroupThatDoesNotBlockLetsTapsThrough) {
    int under = 0, over = 0;
    MakeButton("under", &root->transform(), {0.5f, 0.5f}, {400, 400}, &under);
    Button* top = MakeButton("over", &root->transform(), {0.5f, 0.5f}, {400, 400}, &over);
    // The group sits on the button's own object, which takes that button out of the hit test and
    // leaves the one behind it reachable.
    top->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    UiSystem::Get().ForceLayout();
    UiSystem::Get().Tap(centre);
    EXPECT_EQ(over, 0);
    EXPECT_EQ(under, 1);
}

TEST_F(HitTest, NonInteractableButtonIgnoresTapsAndStillCoversWhatIsBehind) {
    int under = 0, over = 0;
    MakeButton("under", &root->transform(), {0.5f, 0.5f}, {400, 400}, &under);
    Button* top = MakeButton("over", &root->transform(), {0.5f, 0.5f}, {400, 400}, &over);
    // Unlike a group that does not block, this switch leaves the button in the hit test. It
    // swallows the tap, so neither counter moves.
    top->interactable = false;
    UiSystem::Get().ForceLayout();
    UiSystem::Get().Tap(centre);
    EXPECT_EQ(over, 0);
    EXPECT_EQ(under, 0);
    EXPECT_FALSE(top->IsPressed());
    EXPECT_EQ(top->transform().LocalScale(), glm::vec3(1.f));  // no press feedback either
}

TEST_F(HitTest, GroupThatIsNotInteractableDisablesButtonsBelowIt) {
    int clicks = 0;
    GameObject* panel = Node("panel", &root->transform(), {0.5f, 0.5f}, {600, 600});
    auto* group = panel->AddComponent<CanvasGroup>();
    // The group is on the parent, so the button is switched off without any change to its own
    // flag.
    group->interactable = false;
    MakeButton("b", &panel->transform(), {0.5f, 0.5f}, {200, 200}, &clicks);
    UiSystem::Get().ForceLayout();
    UiSystem::Get().Tap(centre);
    EXPECT_EQ(clicks, 0);
    // No layout is forced before the next tap: the flag counts at the time of the tap.
    group->interactable = true;
    UiSystem::Get().Tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, TransparentImageStillCatchesTaps) {
    int clicks = 0;
    // As large as the screen, so even the corner point {10, 10} lies on it.
    Button* b = MakeButton("invisible", &root->transform(), {0.5f, 0.5f}, {1080, 1920}, &clicks);
    b->gameObject().GetComponent<UiImage>()->color.a = 0.f;
    UiSystem::Get().ForceLayout();
    EXPECT_TRUE(UiSystem::Get().IsPointerOverUi({10.f, 10.f}));
    UiSystem::Get().Tap({10.f, 10.f});
    EXPECT_EQ(clicks, 1);
    DrawList list;
    UiSystem::Get().BuildDrawList(list);
    EXPECT_EQ(list.Size(), 0u);  // but draws nothing
}

TEST_F(HitTest, InactiveAndOutsideMeanNotOverTheInterface) {
    GameObject* panel = Node("panel", &root->transform(), {0.5f, 0.5f}, {200, 200});
    panel->AddComponent<UiImage>();
    UiSystem::Get().ForceLayout();
    EXPECT_TRUE(UiSystem::Get().IsPointerOverUi(centre));
    // The panel covers 440 to 640 across and 860 to 1060 down, far from this corner.
    EXPECT_FALSE(UiSystem::Get().IsPointerOverUi({5.f, 5.f}));
    panel->SetActive(false);
    UiSystem::Get().ForceLayout();
    EXPECT_FALSE(UiSystem::Get().IsPointerOverUi(centre));
}

TEST_F(HitTest, MaskClipsTapsToItsRect) {
    GameObject* view = Node("view", &root->transform(), {0.5f, 0.5f}, {200, 200});
    view->AddComponent<RectMask2D>();
    GameObject* big = Node("big", &view->transform(), {0.5f, 0.5f}, {800, 800});
    big->AddComponent<UiImage>();
    UiSystem::Get().ForceLayout();
    EXPECT_TRUE(UiSystem::Get().IsPointerOverUi(centre));
    // x = 840 lies inside the image, which spans 140 to 940, but outside the mask, which spans 440
    // to 640.
    EXPECT_FALSE(UiSystem::Get().IsPointerOverUi(centre + glm::vec2(300.f, 0.f)));
}

TEST_F(HitTest, ReleaseElsewhereIsNoClickAndPressSqueezesTheButton) {
    int clicks = 0, presses = 0, releases = 0;
    Button* b = MakeButton("b", &root->transform(), {0.5f, 0.5f}, {200, 200}, &clicks);
    b->OnPress([&] { ++presses; });
    b->OnRelease([&] { ++releases; });
    UiSystem::Get().ForceLayout();
    UiSystem::Get().PointerDown(centre);
    EXPECT_TRUE(b->IsPressed());
    // The squeeze is there right after the press, without an Update in between.
    EXPECT_FLOAT_EQ(b->transform().LocalScale().x, b->pressScale);
    // Lets go outside the button. The release callback still fires so that presses and releases
    // stay paired, but a click needs the release to land on the button.
    UiSystem::Get().PointerUp({5.f, 5.f});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(b->transform().LocalScale().x, 1.f);
}

TEST_F(HitTest, EveryClickPlaysTheClickSoundHook) {
    int sounds = 0, clicks = 0;
    // The hook is static and shared by all buttons, and this one refers to a local counter. It has
    // to be removed before the test returns, or a later click would write to a dead variable.
    Button::SetClickSoundHook([&] { ++sounds; });
    Button* b = MakeButton("b", &root->transform(), {0.5f, 0.5f}, {200, 200}, &clicks);
    UiSystem::Get().ForceLayout();
    UiSystem::Get().Tap(centre);
    // The flag silences only this button's sound; its click still counts.
    b->playClickSound = false;
    UiSystem::Get().Tap(centre);
    Button::SetClickSoundHook(nullptr);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(sounds, 1);
}

TEST_F(HitTest, ListenerThatDisablesItsOwnWindowIsSafe) {
    int clicks = 0;
    GameObject* window = Node("window", &root->transform(), {0.5f, 0.5f}, {600, 600});
    Button* b = MakeButton("close", &window->transform(), {0.5f, 0.5f}, {200, 200}, &clicks);
    // Runs after the counting listener that MakeButton added. The window, and the button with it,
    // goes inactive while the tap is still being handled.
    b->AddListener([window] { window->SetActive(false); });
    UiSystem::Get().ForceLayout();
    UiSystem::Get().Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(window->ActiveSelf());
}

TEST_F(HitTest, HollowOutPassesTapsOnlyThroughItsHole) {
    int target = 0, other = 0;
    Button* t = MakeButton("target", &root->transform(), {0.5f, 0.5f}, {100, 100}, &target);
    // Anchors count upwards and pointer positions downwards: an anchor of 0.25 is at (1 - 0.25) *
    // 1920 = 1440, the point tapped below.
    MakeButton("other", &root->transform(), {0.5f, 0.25f}, {100, 100}, &other);
    GameObject* cover = GameObject::Create("cover", &root->transform());
    // Stretched over the whole root and added last, so the cover lies over both buttons and only
    // its hole lets a tap through.
    cover->AddComponent<RectTransform>()->SetStretch();
    auto* hollow = cover->AddComponent<HollowOut>();
    hollow->SetTarget(t->gameObject().GetComponent<RectTransform>(), 10.f);
    UiSystem::Get().ForceLayout();
    UiSystem::Get().Tap(centre);
    UiSystem::Get().Tap({540.f, 1440.f});
    EXPECT_EQ(target, 1);
    EXPECT_EQ(other, 0);
    // Four quads frame the hole.
    DrawList list;
    UiSystem::Get().BuildDrawList(list);
    // Two button images and the four quads of the cover.
    EXPECT_EQ(list.Size(), 2u + 4u);
}

// Fixture for a vertical list: an 800 high view over 2000 high content, which leaves 1200 units to
// scroll. A button at the top of the content lets the tests tell drags from clicks.
class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* scroll = Node("Scroll", &root->transform(), {0.5f, 0.5f}, {600, 800});
        scroll->AddComponent<UiImage>();
        view = scroll->AddComponent<ScrollRect>();
        GameObject* viewport = GameObject::Create("Viewport", &scroll->transform());
        viewport->AddComponent<RectTransform>()->SetStretch();
        viewport->AddComponent<RectMask2D>();
        GameObject* content = GameObject::Create("Content", &viewport->transform());
        auto* rt = content->AddComponent<RectTransform>();
        // Anchored to the top edge over the full width. With the pivot at the top as well, the
        // content hangs down from the top of the viewport at offset 0, and a sizeDelta.x of 0
        // keeps it as wide as the viewport.
        rt->anchorMin = {0.f, 1.f};
        rt->anchorMax = {1.f, 1.f};
        rt->pivot = {0.5f, 1.f};
        rt->sizeDelta = {0.f, 2000.f};
        GameObject* item =
            Node("Item", &content->transform(), {0.5f, 1.f}, {600, 200}, {0.f, -100.f});
        item->AddComponent<UiImage>();
        button = item->AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
        UiSystem::Get().ForceLayout();
    }
    // Gliding and springing back advance only in Update, so the tests step through them frame by
    // frame.
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) UiSystem::Get().Update(dt);
    }
    ScrollRect* view = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollTest, DragOnAButtonScrollsAndCancelsTheClick) {
    glm::vec2 p{540.f, 660.f};  // on the item at the top of the view
    UiSystem::Get().PointerDown(p);
    EXPECT_TRUE(button->IsPressed());
    // Ten moves of 30 units with a frame after each, so the view sees a steady speed to carry on
    // with after the release. Pointer y grows downwards, so subtracting drags the list up.
    for (int i = 1; i <= 10; ++i) {
        UiSystem::Get().PointerMove(p - glm::vec2(0.f, 30.f * float(i)));
        Frames(1);
    }
    UiSystem::Get().PointerUp(p - glm::vec2(0.f, 300.f));
    // The press began on the button, but the scroll view took the drag over, so the release is no
    // click and the squeeze is undone.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->transform().LocalScale(), glm::vec3(1.f));
    EXPECT_NEAR(view->Offset(), 300.f, 0.5f);
    // Inertia: it keeps gliding, slows down and stops.
    float v0 = view->Velocity();
    EXPECT_GT(v0, 500.f);
    Frames(1);
    float after = view->Offset();
    EXPECT_GT(after, 300.f);
    // Ten seconds at 60 frames per second. The velocity must then be exactly 0, so the glide has
    // to end and not just fade towards zero.
    Frames(600);
    EXPECT_EQ(view->Velocity(), 0.f);
    EXPECT_LE(view->Offset(), view->MaxOffset());
}

TEST_F(ScrollTest, PullPastTheTopSpringsBack) {
    glm::vec2 p{540.f, 900.f};
    UiSystem::Get().PointerDown(p);
    // At offset 0 there is nothing above, so pulling down by 400 takes the offset below zero, by
    // less than the pointer moved.
    UiSystem::Get().PointerMove(p + glm::vec2(0.f, 400.f));
    Frames(1);
    float pulled = view->Offset();
    EXPECT_LT(pulled, 0.f);
    EXPECT_GT(pulled, -400.f);  // resisted
    UiSystem::Get().PointerUp(p + glm::vec2(0.f, 400.f));
    // Two seconds for the spring, after which the offset has to be exactly 0.
    Frames(120);
    EXPECT_EQ(view->Offset(), 0.f);
}

TEST_F(ScrollTest, SmallMovementIsStillATap) {
    glm::vec2 p{540.f, 660.f};
    UiSystem::Get().PointerDown(p);
    // Too short a move to count as a drag, so the click survives and the list stays put.
    UiSystem::Get().PointerMove(p + glm::vec2(0.f, 4.f));
    UiSystem::Get().PointerUp(p + glm::vec2(0.f, 4.f));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(view->Offset(), 0.f);
}

TEST_F(ScrollTest, ContentOutsideTheViewportIsClipped) {
    DrawList list;
    UiSystem::Get().BuildDrawList(list);
    // The scroll view's image and the item. Parents are drawn before their children, so the item
    // is the second quad.
    ASSERT_EQ(list.Size(), 2u);
    const DrawQuad& item = list.quads[1];
    // The clip is the viewport's rect, from 960 - 400 = 560 to 960 + 400 = 1360, and not the
    // item's own bounds.
    EXPECT_NEAR(item.clip.y0, 560.f, 0.01f);
    EXPECT_NEAR(item.clip.y1, 1360.f, 0.01f);
}

// A row of pages inside the list, as the shop's carousel sits in its scroll.
class NestedScrollTest : public ScrollTest {
protected:
    void SetUp() override {
        // Has to run first: it creates the list whose content the row is placed in.
        ScrollTest::SetUp();
        Transform* content = view->Content() ? &view->Content()->transform() : nullptr;
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the pointers
        // are not used half set up.
        ASSERT_NE(content, nullptr);
        GameObject* pager = Node("Pager", content, {0.5f, 1.f}, {600, 300}, {0.f, -500.f});
        pager->AddComponent<UiImage>();
        row = pager->AddComponent<ScrollRect>();
        row->axis = ScrollRect::Axis::Horizontal;
        // Without a glide the row stays where the drag left it, and its offset can be compared
        // closely.
        row->inertia = false;
        row->viewportPath = "";
        // 1800 wide inside a 600 wide row leaves 1200 units to scroll. The left pivot set below
        // starts the strip at the row's left edge.
        GameObject* strip = Node("Strip", &pager->transform(), {0.f, 0.5f}, {1800, 300});
        strip->GetComponent<RectTransform>()->pivot = {0.f, 0.5f};
        row->SetContent(strip->GetComponent<RectTransform>());
        row->onBeginDrag = [this] { ++begun; };
        row->onEndDrag = [this] { ++ended; };
        UiSystem::Get().ForceLayout();
    }
    void Drag(glm::vec2 from, glm::vec2 by) {
        UiSystem::Get().PointerDown(from);
        for (int i = 1; i <= 10; ++i) {
            // Each step is a tenth of the whole way, so the direction is the same from the first
            // move on: {-300, 40} begins with {-30, 4}.
            UiSystem::Get().PointerMove(from + by * (float(i) / 10.f));
            Frames(1);
        }
        UiSystem::Get().PointerUp(from + by);
    }
    ScrollRect* row = nullptr;
    int begun = 0, ended = 0;
};

TEST_F(NestedScrollTest, SidewaysDragPagesTheRowAndUpwardDragScrollsTheList) {
    const glm::vec2 onRow{540.f, 960.f};  // the row's centre: 500 below the list's top
    struct Case {
        glm::vec2 by;
        float rowOffset;
        float listOffset;
    };
    // Mostly left by 300 shows 300 more of the row and leaves the list; mostly upward moves the
    // list and leaves the row.
    const Case cases[] = {{{-300.f, 40.f}, 300.f, 0.f}, {{0.f, -300.f}, 300.f, 300.f}};
    for (const Case& c : cases) {
        Drag(onRow, c.by);
        EXPECT_NEAR(row->Offset(), c.rowOffset, 1.f);
        EXPECT_NEAR(view->Offset(), c.listOffset, 40.f);
        // The list glides after a drag, unlike the row; stopping it keeps leftover speed out of
        // the next case.
        view->StopMovement();
    }
    // Two drags began on the row, but only the sideways one was handled by it; the upward one went
    // to the list.
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);
    // The offset divided by the scrollable width: 300 / (1800 - 600) = 0.25.
    EXPECT_NEAR(row->HorizontalNormalizedPosition(), 300.f / 1200.f, 0.01f);
    row->SetHorizontalNormalizedPosition(1.f);
    EXPECT_NEAR(row->Offset(), 1200.f, 0.01f);
}

}  // namespace
}  // namespace engine::testing
