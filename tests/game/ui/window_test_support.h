#pragma once
// Helpers for window tests: the running game (the game host, headless, with its interface) with
// every window closed, window templates from the fixtures beside these tests found before the
// game's own, and windows that count every hook the window system calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/resources/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_system.h"
#include "game/base/game_state_mgr.h"
#include "game/ui/base_window.h"
#include "game/ui/ui_root_two_d.h"
#include "game/ui/window_mgr.h"
#include "tests/game/flow/host_test_env.h"

namespace kerbside::testing {

struct WindowCalls {
    int initCtrl = 0, preOpen = 0, open = 0, preClose = 0, close = 0, initMsg = 0, clearMsg = 0,
        closeWindow = 0;
};

template <typename T>
class RecordingWindow : public BaseWindowWrapper<T> {
public:
    WindowCalls calls;
    void InitCtrl() override { calls.initCtrl++; }
    void OnPreOpen() override { calls.preOpen++; }
    void OnOpen() override { calls.open++; }
    void OnPreClose() override { calls.preClose++; }
    void OnClose() override {
        calls.close++;
        BaseWindow::OnClose();
    }
    void InitMsg() override { calls.initMsg++; }
    void ClearMsg() override { calls.clearMsg++; }
    void CloseWindow() override {
        calls.closeWindow++;
        BaseWindow::CloseWindow();
    }
};

class WindowTest : public kerbside::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        std::string fixtures =
            (std::filesystem::path(__FILE__).parent_path() / "fixtures").string();
        std::vector<std::string> roots{fixtures};
        for (const std::string& r : engine::Resources::DefaultRoots()) roots.push_back(r);
        engine::Resources::SetRoots(roots);
        StartGame();
        // The home screen and the top bar close, and the loading screen fades: the tests open
        // what they look at.
        {
            engine::LogCapture quiet;
            GameStateMgr::Instance().SwitchState(GameState::None);
        }
        RunSeconds(2.f);
    }
    // Real seconds pass while the game's clock stands still (paused at time scale 0).
    static void PassRealTime(float seconds, int steps = 10) {
        for (int i = 0; i < steps; ++i)
            engine::TweenManager::Get().Update(0.f, seconds / float(steps));
    }
    static void Tap(glm::vec2 screen) {
        engine::UiSystem::Get().ForceLayout();
        engine::UiSystem::Get().Tap(screen);
    }
};

}  // namespace kerbside::testing
