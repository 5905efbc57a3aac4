// The tutorial's window on its own: its offsets through our canvas, the spotlight's cover with
// its hole over the frame (and none when the hole is switched off), a prop step's hand at the
// prop's button, and a step with nothing on screen to point at, which is reported as taken.
#include <gtest/gtest.h>

#include "engine/scene/camera.h"
#include "engine/ui/ui_system.h"
#include "game/base/guide_point.h"
#include "game/ui/guide_window.h"
#include "game/ui/main_window.h"
#include "game/ui/ui_hollow_out_image.h"
#include "game/ui/window_helpers.h"
#include "tests/game/ui/window_test_support.h"
#include "tests/support/message_watch.h"

namespace kerbside::testing {
namespace {

class GuideWindowTest : public WindowTest {};

TEST_F(GuideWindowTest, TheStepOffsetsOfTheNarrowLayoutScaleToOurCanvas) {
    struct Case {
        float width;
        glm::vec2 offset;
    };
    for (const Case& c :
         {Case{750.f, {-10.f, 30.f}}, Case{1080.f, {-14.4f, 43.2f}}, Case{1500.f, {-20.f, 60.f}}}) {
        const glm::vec2 got = GuideWindow::CanvasOffset(c.width);
        EXPECT_NEAR(got.x, c.offset.x, 1e-4f) << c.width;
        EXPECT_NEAR(got.y, c.offset.y, 1e-4f) << c.width;
    }
}

TEST_F(GuideWindowTest, TheCoverLeavesAHoleOverTheSpotlightFrameAndTakesNoTap) {
    GuideWindow& w = GuideWindow::Instance();
    w.Open();
    PassRealTime(0.5f);  // its fade-in
    auto* cover = ui::Get<UIHollowOutImage>(&w.gameObject(), "HollowOut");
    auto* frame = ui::Get<engine::RectTransform>(&w.gameObject(), "HollowOut/Root");
    ASSERT_TRUE(cover && frame);
    cover->gameObject().SetActive(true);
    frame->anchoredPosition = {400.f, 900.f};
    engine::UiSystem::Get().ForceLayout();
    engine::DrawList list;
    engine::UiSystem::Get().BuildDrawList(list);
    ASSERT_TRUE(cover->HasHole());
    glm::vec2 corners[4];
    frame->ScreenCorners(corners);
    const engine::ClipRect hole = cover->HoleScreenRect();
    EXPECT_NEAR(hole.x0, corners[0].x, 0.5f);
    EXPECT_NEAR(hole.y0, corners[0].y, 0.5f);
    EXPECT_NEAR(hole.x1, corners[2].x, 0.5f);
    EXPECT_NEAR(hole.y1, corners[2].y, 0.5f);
    EXPECT_NEAR(cover->inner_rt.x - cover->inner_lb.x, frame->Size().x, 0.5f);
    // The lot under the spotlight stays playable: no part of the window catches a tap.
    EXPECT_FALSE(engine::UiSystem::Get().IsPointerOverUi({50.f, 50.f}));
    // Without the hole the cover fills its whole rectangle.
    cover->ShowHollowOut = false;
    engine::UiSystem::Get().BuildDrawList(list);
    EXPECT_FALSE(cover->HasHole());
}

TEST_F(GuideWindowTest, APropStepPointsAtItsButtonAndAStepWithNothingToPointAtIsTaken) {
    EnterLevel(8);
    RunSeconds(3.f);
    MainWindow& hud = MainWindow::Instance();
    ASSERT_TRUE(hud.IsOpen());
    engine::UiSystem::Get().ForceLayout();
    const glm::vec3 button = hud.GetGuidePoint(PropTypeEnum::Sort);
    ASSERT_NE(button, glm::vec3(0.f));
    GuideWindow& w = GuideWindow::Instance();
    w.OpenHandGuide(GuidePoint(GuidePointEnum::Prop, GuideTypeEnum::Click, PropTypeEnum::Sort, ""),
                    glm::vec3(0.f));
    engine::UiSystem::Get().ForceLayout();
    ASSERT_TRUE(w.IsHandShown());
    EXPECT_FALSE(w.IsCaptionShown());
    const float scale = float(engine::Screen::Width()) / 1080.f;
    const glm::vec2 offset = GuideWindow::CanvasOffset(1080.f) * scale;
    EXPECT_NEAR(w.PointerScreenPosition().x, button.x + offset.x, 1.f);
    EXPECT_NEAR(w.PointerScreenPosition().y, button.y - offset.y, 1.f);

    // The gold has no button of its own: the step cannot be shown and is reported as taken.
    test::MessageWatch heard({SendType::GuideClickAuto});
    w.OpenHandGuide(GuidePoint(GuidePointEnum::Prop, GuideTypeEnum::Click, PropTypeEnum::Gold, ""),
                    glm::vec3(0.f));
    ASSERT_EQ(heard.Count(SendType::GuideClickAuto), 1);
    EXPECT_EQ(MsgArg<PropTypeEnum>(heard.Of(SendType::GuideClickAuto)[0], 0), PropTypeEnum::Gold);
    EXPECT_FALSE(w.IsHandShown());
}

}  // namespace
}  // namespace kerbside::testing
