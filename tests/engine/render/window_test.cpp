// The game window on SDL's offscreen driver: its sizes, and the events it hands to the app and
// to the pointer.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/scene/camera.h"
#include "render_test_support.h"

namespace engine {
namespace {

// Each test gets a hidden 180x320 window of its own, closed again in TearDown. The tests fill
// SDL's event queue by hand and drain it through Poll, so the queue and the pointer state have to
// start out empty.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::GlRenderer();  // keeps the video driver up after this window closes
        // The last argument, 0, keeps a driver already chosen in the environment, which is why the
        // first test compares with the variable and not with a fixed name.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings settings;
        settings.width = 180;
        settings.height = 320;
        settings.hidden = true;
        settings.vsync = false;
        window = Window::Open(settings);
        // A skip here leaves out the test body, but TearDown still runs with a null window, which
        // reset() accepts.
        if (!window) GTEST_SKIP() << "no GLES 3.0 window on this machine";
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what opening the window queued
        Input::Get().Reset();
    }
    void TearDown() override {
        Input::Get().Reset();
        window.reset();
        // The screen size is shared by the whole test program; without this, 180x320 would leak
        // into later tests.
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    }
    std::vector<WindowEvent> Poll(bool* running = nullptr) {
        std::vector<WindowEvent> seen;
        // The events arrive through the callback before PollEvents returns; its result turns false
        // once a quit has come in.
        const bool on = window->PollEvents([&](const WindowEvent& e) { seen.push_back(e); });
        if (running) *running = on;
        return seen;
    }
    void PushWindowEvent(Uint8 kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        // The event carries this window's id, as one from the driver would. SDL copies what is
        // pushed, so the local may go out of scope.
        e.window.windowID = SDL_GetWindowID(window->Handle());
        SDL_PushEvent(&e);
    }
    std::unique_ptr<Window> window;
};

TEST_F(WindowTest, OpensAtTheAskedSizeAndTellsTheScreen) {
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(180, 320));
    EXPECT_EQ(Screen::Width(), 180);
    EXPECT_EQ(Screen::Height(), 320);
    EXPECT_STREQ(window->VideoDriver(), std::getenv("SDL_VIDEODRIVER"));
}

// Window MSAA is asked for and taken when the driver has it; without it the window still opens.
TEST_F(WindowTest, OpensWithOrWithoutItsOwnMultisampling) {
    WindowSettings settings;
    settings.width = 64;
    settings.height = 64;
    settings.hidden = true;
    settings.samples = 4;
    std::unique_ptr<Window> second = Window::Open(settings);
    ASSERT_NE(second, nullptr);
    // Zero stands for no multisampling, so a count of 1 would be wrong.
    EXPECT_TRUE(second->Samples() == 0 || second->Samples() >= 2) << second->Samples();
    EXPECT_EQ(second->DrawableSize(), glm::ivec2(64, 64));
}

// Four pushed events come out as four, in order: minimising and the system's move to the
// background both become Background, restoring becomes Foreground.
TEST_F(WindowTest, HandsLifecycleEventsToTheAppAndStopsOnQuit) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&background);
    bool running = false;
    std::vector<WindowEvent> seen = Poll(&running);
    EXPECT_TRUE(running);
    const std::vector<WindowEvent::Kind> expected = {
        WindowEvent::Kind::FocusLost, WindowEvent::Kind::Background, WindowEvent::Kind::Foreground,
        WindowEvent::Kind::Background};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(seen[i].kind, expected[i]) << i;

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    SDL_PushEvent(&quit);  // a second close is not a second quit
    seen = Poll(&running);
    EXPECT_FALSE(running);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, WindowEvent::Kind::Quit);
    EXPECT_TRUE(window->QuitRequested());
}

TEST_F(WindowTest, PointerEventsGoToInputNotToTheApp) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.windowID = SDL_GetWindowID(window->Handle());
    press.button.x = 90;
    press.button.y = 80;
    SDL_PushEvent(&press);
    // BeginFrame comes before the poll, because the press is handled inside Poll and has to count
    // as belonging to the frame just begun.
    Input::Get().BeginFrame();
    EXPECT_TRUE(Poll().empty());
    EXPECT_TRUE(Input::Get().PressedThisFrame());
    // Screen pixels from the bottom-left: y = 320 - 80.
    EXPECT_EQ(Input::Get().PointerPosition(), glm::vec2(90.f, 240.f));
}

TEST_F(WindowTest, AResizeUpdatesTheSizesAndTellsTheApp) {
    SDL_SetWindowSize(window->Handle(), 270, 480);
    std::vector<WindowEvent> seen = Poll();
    ASSERT_FALSE(seen.empty());
    // Only the last event is checked, so other window events may come ahead of the resize.
    EXPECT_EQ(seen.back().kind, WindowEvent::Kind::Resized);
    EXPECT_EQ(seen.back().width, 270);
    EXPECT_EQ(seen.back().height, 480);
    EXPECT_EQ(Screen::Width(), 270);
    EXPECT_EQ(Screen::Height(), 480);
}

}  // namespace
}  // namespace engine
