// The loading window: built from its real template with nothing missing, its bar following the
// start-up's progress, its tips taking turns, and its picture matching the committed reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/soft_compositor.h"
#include "game/base/game_state_mgr.h"
#include "game/base/send.h"
#include "game/flow/state_windows.h"
#include "game/services/language_mgr.h"
#include "game/services/util.h"
#include "game/ui/loading_window.h"
#include "window_test_support.h"

namespace kerbside::testing {
namespace {

namespace fs = std::filesystem;

// Drives the loading window through messages, state switches and hand-fed ticks, then compares its
// drawn frame with a stored picture. Reported progress sets a target at once, while the bar and
// its percent label move towards it only in Tick, so the tests tick by chosen amounts and read
// both values. Closing works the same way: leaving the loading state only marks the window for
// closing, and later ticks carry it out. The picture test skips the glide, composites the draw
// list in software and counts differing pixels.
class LoadingWindowTest : public WindowTest {
protected:
    // Finds a text by its path below the window's root. The window must have been opened first,
    // since its instance is dereferenced here.
    engine::Text* Label(const char* path) {
        return Util::GetChildControl<engine::Text>(&LoadingWindow::Instance()->gameObject(), path);
    }
};

TEST_F(LoadingWindowTest, BuildsFromItsTemplateWithEverySpriteAndWidget) {
    // Starts capturing before the window is opened, so that errors and warnings logged while the
    // template is built are counted.
    engine::LogCapture log;
    LoadingWindow* w =
        WindowMgr::Instance().OpenWindow<LoadingWindow>() ? LoadingWindow::Instance() : nullptr;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 0)
        << "no error while building the loading window";
    EXPECT_EQ(log.CountOf(engine::LogLevel::Warning), 0);
    // The window hangs directly under the system canvas, not under the canvas of normal windows.
    EXPECT_EQ(w->transform().Parent(), &UIRootTwoD::Instance()->systemCanvas->transform());
    ASSERT_NE(Label("Bar/Percent"), nullptr);
    EXPECT_EQ(Label("Bar/Percent")->GetText(), "0%");
    EXPECT_EQ(Label("Bar/Status")->GetText(), "Loading...");
    EXPECT_EQ(Label("Tip/Text")->GetText(), LoadingWindow::TipKeys()[0]);
}

TEST_F(LoadingWindowTest, BarGlidesToTheReportedProgressAndNeverGoesBack) {
    WindowMgr::Instance().OpenWindow<LoadingWindow>();
    LoadingWindow* w = LoadingWindow::Instance();
    // The message moves the target only; the shown value stays at 0 until the first tick.
    Send::SendMsg(SendType::LoadingProgress, {0.6f});
    EXPECT_FLOAT_EQ(w->Progress(), 0.6f);
    EXPECT_FLOAT_EQ(w->ShownProgress(), 0.f);
    // 0.2 s brings the bar to 0.3, which is a speed of 1.5 per second.
    w->Tick(0.2f);  // fills at FILL_SPEED per second
    EXPECT_NEAR(w->ShownProgress(), 0.3f, 1e-5f);
    EXPECT_EQ(Label("Bar/Percent")->GetText(), "30%");
    // A whole second would add 1.5, but the bar stops at the target of 0.6.
    w->Tick(1.f);
    EXPECT_FLOAT_EQ(w->ShownProgress(), 0.6f);
    EXPECT_EQ(Label("Bar/Percent")->GetText(), "60%");
    // The fill is stretched by its right anchor, so anchorMax.x equals the shown share of the bar.
    auto* fill = Util::GetChildControl<engine::RectTransform>(&w->gameObject(), "Bar/Fill");
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.6f);
    // A lower value, a NaN and an argument of the wrong type are each ignored, and the target
    // stays at 0.6.
    Send::SendMsg(SendType::LoadingProgress, {0.4f});
    w->SetProgress(std::nanf(""));
    Send::SendMsg(SendType::LoadingProgress, {std::string("bad")});
    EXPECT_FLOAT_EQ(w->Progress(), 0.6f);
    // Values above the range are clamped to 1, not ignored.
    w->SetProgress(3.f);
    EXPECT_FLOAT_EQ(w->Progress(), 1.f);
    // A closed window hears no progress.
    WindowMgr::Instance().CloseWindow<LoadingWindow>();
    EXPECT_EQ(Send::HandlerCount(SendType::LoadingProgress), 0);
}

TEST_F(LoadingWindowTest, TipsTakeTurnsOnRealTime) {
    WindowMgr::Instance().OpenWindow<LoadingWindow>();
    LoadingWindow* w = LoadingWindow::Instance();
    // Stops 0.01 s short of the change; the next tick of 0.02 s crosses it by 0.01 s.
    w->Tick(LoadingWindow::TIP_SECONDS - 0.01f);
    EXPECT_EQ(w->TipIndex(), 0);
    w->Tick(0.02f);
    EXPECT_EQ(w->TipIndex(), 1);
    EXPECT_EQ(Label("Tip/Text")->GetText(), LoadingWindow::TipKeys()[1]);
    // From tip 1, one change for each remaining step returns to tip 0: with 4 tips, three ticks go
    // 2, 3, 0.
    for (size_t i = 1; i < LoadingWindow::TipKeys().size(); ++i)
        w->Tick(LoadingWindow::TIP_SECONDS);
    EXPECT_EQ(w->TipIndex(), 0) << "the tips come round again";
}

// Leaving the loading state asks the window to close, but it stays open until the bar is full and
// the minimum show time has passed. Only then does it fade, and its object remains active until
// the fade ends.
TEST_F(LoadingWindowTest, AStateSwitchLetsTheBarFinishAndTheSplashShowBeforeItFades) {
    UIRootTwoD::UseWindowMgrForGameStates();
    InstallStateWindows();
    GameStateMgr::ResetInstanceForTests();
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    LoadingWindow* w = LoadingWindow::Instance();
    ASSERT_TRUE(w->hasOpen);
    // Start-up is done within the same frame; the home screen's windows are not ours to check.
    {
        // The capture lasts for this one switch, so messages from opening the home screen stay out
        // of the test's output.
        engine::LogCapture quiet;
        GameStateMgr::Instance().SwitchState(GameState::Main);
    }
    EXPECT_TRUE(w->hasOpen);
    EXPECT_TRUE(w->IsClosePending());
    EXPECT_FLOAT_EQ(w->Progress(), 1.f);
    w->Tick(1.f / LoadingWindow::FILL_SPEED + 0.01f);  // the bar is full ...
    EXPECT_FLOAT_EQ(w->ShownProgress(), 1.f);
    EXPECT_TRUE(w->hasOpen);
    // Together the two ticks make MIN_SHOW_SECONDS + 0.01 s, because the 1 / FILL_SPEED parts
    // cancel out.
    w->Tick(LoadingWindow::MIN_SHOW_SECONDS -
            1.f / LoadingWindow::FILL_SPEED);  // ... and it was seen
    EXPECT_FALSE(w->hasOpen);
    EXPECT_TRUE(w->gameObject().ActiveSelf()) << "fading out";
    PassRealTime(0.4f);
    EXPECT_FALSE(w->gameObject().ActiveSelf());
    // Loading again (a retry) opens it afresh.
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    // Reopening must clear the pending close and the old bar; otherwise the window would close
    // again or start out full.
    EXPECT_TRUE(w->hasOpen);
    EXPECT_FALSE(w->IsClosePending());
    EXPECT_FLOAT_EQ(w->ShownProgress(), 0.f);
    SetWindowService(nullptr);
}

struct PictureCase {
    int width, height;
};

class LoadingPictureTest : public LoadingWindowTest,
                           public ::testing::WithParamInterface<PictureCase> {};

// The picture with the bar at 62 % against the committed reference: the default window (9:16) and a
// tablet (3:4), where the layout keeps the whole reference area and the background covers the rest.
// KERBSIDE_UPDATE_SCREENSHOTS=1 rewrites the references (and the picture in docs/).
TEST_P(LoadingPictureTest, RendersLikeTheReferencePicture) {
    const PictureCase& c = GetParam();
    // The size is set before the window opens, so it is laid out for this screen from the start.
    UIRootTwoD::Resize(c.width, c.height);
    WindowMgr::Instance().OpenWindow<LoadingWindow>();
    LoadingWindow* w = LoadingWindow::Instance();
    w->SetProgress(0.62f);
    // Brings the bar to 62 % without ticks, so the picture doesn't depend on elapsed time.
    w->SnapProgress();
    engine::DrawList list;
    UIRootTwoD::BuildFrame(list);
    engine::Image frame;
    engine::CompositeDrawList(list, frame);
    ASSERT_EQ(frame.width, c.width);
    ASSERT_EQ(frame.height, c.height);

    std::string file =
        "loading_" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
    // References are found beside this source file, while the pictures of a failed run go below
    // the working directory.
    fs::path here = fs::path(__FILE__).parent_path();
    fs::path reference = here / "reference" / file;
    const char* update = std::getenv("KERBSIDE_UPDATE_SCREENSHOTS");
    // Only the first character is looked at. After rewriting, the test goes on and compares the
    // frame with the file just saved.
    if (update && *update == '1') {
        fs::create_directories(reference.parent_path());
        ASSERT_TRUE(engine::SavePng(frame, reference.string()));
        if (c.width == 540) {
            fs::path docs = here / ".." / ".." / ".." / "docs" / "screenshots";
            fs::create_directories(docs);
            ASSERT_TRUE(engine::SavePng(frame, (docs / "loading.png").string()));
        }
    }
    engine::Image expected;
    fs::path out = fs::current_path() / "screenshots";
    fs::create_directories(out);
    // Without a reference the test fails, but keeps the new picture so that it can be looked at
    // and committed.
    if (!engine::LoadPng(reference.string(), expected)) {
        engine::SavePng(frame, (out / file).string());
        FAIL() << "no reference picture at " << reference << "; the new one is in " << out;
    }
    engine::Image diff;
    engine::ImageDiff d = engine::CompareImages(frame, expected, 24, &diff);
    // Up to half a percent of the pixels may differ: 2592 of the 518400 in a 540x960 frame.
    if (!d.sameSize || d.differingShare > 0.005) {
        engine::SavePng(frame, (out / file).string());
        engine::SavePng(diff, (out / ("diff_" + file)).string());
        ADD_FAILURE() << "the loading window differs from its reference in "
                      << d.differingShare * 100.0
                      << "% of the pixels; picture and differences are in " << out;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LoadingPictureTest,
                         ::testing::Values(PictureCase{540, 960}, PictureCase{768, 1024}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             // Names each case by its size, such as 540x960, which keeps to the
                             // letters and digits GoogleTest accepts in test names.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace kerbside::testing
