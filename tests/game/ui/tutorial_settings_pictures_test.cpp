// Pictures of the tutorial, settings and language windows in English, Thai, Japanese and Russian,
// each language in a game (and a test process) of its own, on a small phone screen: the tutorial's
// hand and caption over level 1, the settings in a level, its quit confirmation, the language
// list, and the settings at home. In each, every label fits its box and every character has its
// glyph. The pictures (the interface only) land in screenshots/ of the test's folder for a look.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/scene/camera.h"
#include "engine/ui/ui_system.h"
#include "game/base/game_state_mgr.h"
#include "game/services/language_mgr.h"
#include "game/ui/guide_window.h"
#include "game/ui/language_window.h"
#include "game/ui/loading_window.h"
#include "game/ui/setting_window.h"
#include "game/ui/ui_root_two_d.h"
#include "game/ui/window_mgr.h"
#include "tests/game/flow/host_test_env.h"
#include "tests/game/ui/interface_shot.h"

namespace kerbside::test {
namespace {

struct LanguageShot {
    SystemLanguage language;
    const char* name;
};

class WindowPicturesTest : public HostTest, public ::testing::WithParamInterface<LanguageShot> {
protected:
    static constexpr int WIDTH = 540, HEIGHT = 960;

    // Draws the interface, keeps the picture and checks the labels of `window`.
    void Shoot(const std::string& what, BaseWindow* window) {
        ASSERT_NE(window, nullptr) << what;
        ASSERT_TRUE(window->hasOpen) << what << " is not open";
        const std::string file = std::string("tutorial_") + GetParam().name + "_" + what + ".png";
        ASSERT_EQ(ShootInterface(file).width, WIDTH);
        ExpectTextsFit(*window, std::string(GetParam().name) + " " + what);
    }
    void Settle(float seconds = 0.6f) {
        RunSeconds(seconds);
        engine::UiSystem::Get().ForceLayout();
    }
};

TEST_P(WindowPicturesTest, EveryWindowFitsItsTextsAndDrawsEveryGlyph) {
    StartGame();
    // A small phone: the world's camera and the interface both see it.
    engine::Screen::SetSize(WIDTH, HEIGHT);
    UIRootTwoD::Resize(WIDTH, HEIGHT);
    LanguageMgr::Instance().SetCurLang(GetParam().language);
    engine::LogCapture log;

    EnterLevel(1);
    ASSERT_TRUE(WaitUntilPlayable());
    Settle(0.3f);
    GuideWindow& guide = GuideWindow::Instance();
    EXPECT_TRUE(guide.IsHandShown());
    EXPECT_TRUE(guide.IsCaptionShown());
    Shoot("guide", &guide);

    WindowMgr::Instance().OpenWindow("SettingWindow");
    Settle();
    SettingWindow* settings = SettingWindow::Instance();
    Shoot("settings", settings);
    settings->btnQuit->Click();
    Settle(0.1f);
    ASSERT_TRUE(settings->IsConfirm());
    Shoot("settings_confirm", settings);
    settings->CloseWindow();
    Settle();

    WindowMgr::Instance().OpenWindow("SettingWindow");
    settings->btnLanguage->Click();
    Settle();
    Shoot("language", LanguageWindow::Instance());
    LanguageWindow::Instance()->CloseWindow();
    settings->CloseWindow();
    Settle();

    // Home, for a player past the first level (a first-time player goes straight into level 1).
    RoomMgr::Instance().Data.SetLevel(2);
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    GameStateMgr::Instance().SwitchState(GameState::Main);
    RunUntil([] { return !LoadingWindow::Instance()->gameObject().ActiveSelf(); }, 5.f);
    ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    WindowMgr::Instance().OpenWindow("SettingWindow");
    Settle();
    Shoot("settings_home", settings);

    for (const auto& line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowPicturesTest,
                         ::testing::Values(LanguageShot{SystemLanguage::English, "EN"},
                                           LanguageShot{SystemLanguage::Thai, "TH"},
                                           LanguageShot{SystemLanguage::Japanese, "JA"},
                                           LanguageShot{SystemLanguage::Russian, "RU"}),
                         [](const ::testing::TestParamInfo<LanguageShot>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kerbside::test
