/*
 * Checks how finger, mouse and injected input become one pointer with a position, a pressed state
 * and a list of events for the frame. SDL events go in through HandleSdlEvent, while Press, Move,
 * Release and Tap inject input directly. Positions come out in screen pixels with y up, whatever
 * units the device used. The input object and the screen size are shared by the whole process, so
 * the fixture sets them before each test and puts them back afterwards.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>

#include "engine/scene/camera.h"

namespace {

using engine::Input;
using engine::PointerEvent;

struct InputTest : testing::Test {
    void SetUp() override {
        engine::Screen::SetSize(1000, 2000);
        Input::Get().Reset();
        Input::Get().SetWindowSize(500, 1000);  // a high-density screen: 2 pixels per point
    }
    void TearDown() override {
        Input::Get().Reset();
        Input::Get().SetWindowSize(0, 0);
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    }
    // Finger positions are fractions of the window, from 0 to 1, with y running down from the top.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Mouse positions are in window points with y running down. The device id tells a real mouse
    // from one SDL makes up out of touches, which carries SDL_TOUCH_MOUSEID.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
};

TEST_F(InputTest, FirstFingerWinsUntilItLifts) {
    Input& in = Input::Get();
    in.HandleSdlEvent(Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f));
    in.HandleSdlEvent(Finger(SDL_FINGERDOWN, 2, 0.75f, 0.75f));  // ignored
    in.HandleSdlEvent(Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f));  // ignored
    in.HandleSdlEvent(Finger(SDL_FINGERUP, 2, 0.8f, 0.8f));      // ignored
    EXPECT_TRUE(in.IsPressed());
    // Screen pixels with y up: (0.25, 0.25) from the top-left is (250, 1500).
    EXPECT_EQ(in.PointerPosition(), glm::vec2(250, 1500));
    in.HandleSdlEvent(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    EXPECT_FALSE(in.IsPressed());
    // The press and release of finger 1 are all there is: the second finger left no events, and
    // its lift did not end the first one's press.
    ASSERT_EQ(in.FrameEvents().size(), 2u);
    EXPECT_EQ(in.FrameEvents()[1].kind, PointerEvent::Kind::Release);
    EXPECT_EQ(in.FrameEvents()[1].position, glm::vec2(500, 1000));
    in.HandleSdlEvent(Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f));  // now a new finger may press
    EXPECT_TRUE(in.IsPressed());
}

TEST_F(InputTest, MouseInWindowPointsAndSyntheticTouchMouseIgnored) {
    Input& in = Input::Get();
    in.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID));
    EXPECT_FALSE(in.IsPressed());
    in.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    EXPECT_TRUE(in.PressedThisFrame());
    // 100 points are 200 pixels, and 200 from the top of a 2000 pixel screen is 1800 from the
    // bottom.
    EXPECT_EQ(in.PointerPosition(), glm::vec2(200, 1800));
    // A new frame drops the events and the flags drawn from them, but the button is still held, so
    // the pressed state carries over.
    in.BeginFrame();
    EXPECT_FALSE(in.PressedThisFrame());
    EXPECT_TRUE(in.IsPressed());
    in.Press({1, 1});  // injected press while the mouse is down: ignored
    EXPECT_TRUE(in.FrameEvents().empty());
    in.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONUP, 110, 100));
    EXPECT_TRUE(in.ReleasedThisFrame());
}

TEST_F(InputTest, InjectedTapInOneFrameKeepsItsOrder) {
    Input& in = Input::Get();
    in.Tap({300, 400});
    ASSERT_EQ(in.FrameEvents().size(), 2u);
    EXPECT_EQ(in.FrameEvents()[0].kind, PointerEvent::Kind::Press);
    EXPECT_EQ(in.FrameEvents()[1].kind, PointerEvent::Kind::Release);
    // Both flags hold in the same frame although the pointer ends up lifted, so a reader that
    // looks only at IsPressed would miss a tap this short.
    EXPECT_TRUE(in.PressedThisFrame());
    EXPECT_TRUE(in.ReleasedThisFrame());
    EXPECT_FALSE(in.IsPressed());
}

TEST_F(InputTest, AMoveCountsOnlyWhileThePointerIsDown) {
    Input& in = Input::Get();
    SDL_Event hover{};
    hover.type = SDL_MOUSEMOTION;
    hover.motion.x = 50;
    hover.motion.y = 50;
    // The hover moves the pointer without a press, so it must leave no event behind.
    in.HandleSdlEvent(hover);
    in.Move({10, 10});
    EXPECT_TRUE(in.FrameEvents().empty());
    EXPECT_EQ(in.PointerPosition(), glm::vec2(10, 10));  // the position still follows
    in.Press({20, 20});
    in.Move({30, 30});
    in.Release({30, 30});
    ASSERT_EQ(in.FrameEvents().size(), 3u);
    EXPECT_EQ(in.FrameEvents()[1].kind, PointerEvent::Kind::Move);
}

TEST_F(InputTest, DevicesShutOutAreSwallowedAndInjectionStillReaches) {
    Input& in = Input::Get();
    in.SetDevicesEnabled(false);
    // True is returned although the press is dropped: the event counts as handled, so a caller can
    // tell it needs no further treatment.
    EXPECT_TRUE(in.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100)));
    EXPECT_TRUE(in.HandleSdlEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)));
    EXPECT_FALSE(in.IsPressed());
    EXPECT_TRUE(in.FrameEvents().empty());
    in.Tap({300, 400});
    EXPECT_EQ(in.FrameEvents().size(), 2u);
    // Reset also lets the devices back in, which keeps this test from shutting them out for the
    // next one.
    in.Reset();
    EXPECT_TRUE(in.DevicesEnabled());
}

}  // namespace
