#include "engine/platform/frame_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

namespace {

using engine::FrameClock;
using engine::FrameDriver;
using engine::FrameHooks;
using engine::FrameLoopSettings;

// A steady clock the test moves by hand; a sleep moves it on and is remembered.
struct HandClock {
    double now = 0.0;
    std::vector<double> slept;
    FrameHooks Hooks() {
        FrameHooks hooks;
        hooks.now = [this] { return now; };
        hooks.sleep = [this](double d) {
            slept.push_back(d);
            now += d;
        };
        return hooks;
    }
};

TEST(FrameDriverTest, FixedStepAdvancesExactlyAndStopsAfterTheFrameBudget) {
    FrameClock clock;
    FrameLoopSettings s;
    s.fixedStep = true;
    s.fixedDt = 0.02f;
    s.maxFrames = 50;
    std::vector<std::string> order;
    FrameHooks hooks;
    hooks.pumpEvents = [&] {
        order.push_back("pump");
        return true;
    };
    hooks.present = [&] { order.push_back("present"); };
    hooks.sleep = [&](double) { order.push_back("sleep"); };
    FrameDriver driver(s, hooks, clock);
    driver.SetFrameFunction([&](const FrameClock& c) {
        order.push_back("frame");
        EXPECT_FLOAT_EQ(c.DeltaTime(), 0.02f);
    });
    EXPECT_EQ(driver.Run(), 50);
    EXPECT_EQ(clock.FrameCount(), 50);
    EXPECT_NEAR(clock.Time(), 1.0, 1e-5);
    ASSERT_EQ(order.size(), 150u);  // never sleeps in fixed step
    EXPECT_EQ(order[0], "pump");
    EXPECT_EQ(order[1], "frame");
    EXPECT_EQ(order[2], "present");
}

TEST(FrameDriverTest, RealTimeFramesFollowTheClockCappedAndPaced) {
    FrameClock clock;
    FrameLoopSettings s;
    s.maxDt = 0.1f;
    s.targetFps = 50.f;
    HandClock hand{.now = 10.0};
    FrameDriver driver(s, hand.Hooks(), clock);
    std::vector<float> dts;
    driver.SetFrameFunction([&](const FrameClock& c) {
        dts.push_back(c.DeltaTime());
        hand.now += dts.size() == 2 ? 1.0 : 0.005;  // the second frame stalls for a second
        if (dts.size() == 4) driver.RequestStop();
    });
    EXPECT_EQ(driver.Run(), 4);
    ASSERT_EQ(dts.size(), 4u);
    EXPECT_FLOAT_EQ(dts[0], 0.f);
    EXPECT_NEAR(dts[1], 0.02f, 1e-6f);  // 5 ms of work, paced to 20 ms
    EXPECT_NEAR(dts[2], 0.1f, 1e-6f);   // the stall is capped
    EXPECT_NEAR(hand.slept.front(), 0.015, 1e-9);
}

TEST(FrameDriverTest, PumpReturningFalseStopsAndBadSettingsFallBack) {
    engine::LogCapture capture;
    FrameClock clock;
    FrameLoopSettings s;
    s.fixedStep = true;
    s.fixedDt = 0.f;
    int frames = 0;
    FrameHooks hooks;
    hooks.pumpEvents = [&] { return frames < 3; };
    FrameDriver driver(s, hooks, clock);
    driver.SetFrameFunction([&](const FrameClock&) { frames++; });
    EXPECT_EQ(driver.Run(), 3);
    EXPECT_TRUE(driver.StopRequested());
    EXPECT_FLOAT_EQ(driver.Settings().fixedDt, 1.f / 60.f);
    EXPECT_TRUE(capture.ContainsPart("is not a positive number"));
}

TEST(FrameDriverTest, InputEventsOfAFrameAreClearedAtTheNextFrame) {
    FrameClock clock;
    FrameLoopSettings s;
    s.fixedStep = true;
    s.maxFrames = 2;
    int frame = 0;
    size_t seen[2] = {0, 0};
    FrameHooks hooks;
    hooks.pumpEvents = [&] {
        if (frame == 0) engine::Input::Get().Tap({10, 10});
        return true;
    };
    FrameDriver driver(s, hooks, clock);
    driver.SetFrameFunction(
        [&](const FrameClock&) { seen[frame++] = engine::Input::Get().FrameEvents().size(); });
    driver.Run();
    EXPECT_EQ(seen[0], 2u);
    EXPECT_EQ(seen[1], 0u);
    engine::Input::Get().Reset();
}

TEST(FrameDriverTest, FixedStepsKeptToRealTimeRunWhatTheClockOwesAndKeepInputForTheNextStep) {
    FrameClock clock;
    FrameLoopSettings s;
    s.fixedStep = true;
    s.keepRealTime = true;
    s.fixedDt = 1.f / 60.f;
    s.maxDt = 0.1f;
    s.targetFps = 0.f;
    // Seconds between presents: the first plays one step at once; a refresh a little early or
    // late still plays one; half a step plays none (its tap waits); a stall is capped at 0.1 s.
    const std::vector<double> gaps = {0.0, 0.0162, 0.0171, 0.0083, 0.0083, 0.05, 1.0};
    const std::vector<int> wanted = {1, 1, 1, 0, 1, 3, 6};
    double now = 5.0;
    size_t present = 0;
    FrameHooks hooks;
    hooks.now = [&] { return now; };
    hooks.pumpEvents = [&] {
        if (present == 3 || present == 5) engine::Input::Get().Tap({10, 10});
        return true;
    };
    std::vector<int> steps(gaps.size(), 0);
    std::vector<size_t> events;
    hooks.present = [&] {
        if (++present < gaps.size()) now += gaps[present];
    };
    FrameDriver driver(s, hooks, clock);
    driver.SetFrameFunction([&](const FrameClock& c) {
        EXPECT_FLOAT_EQ(c.DeltaTime(), 1.f / 60.f);
        steps[present]++;
        events.push_back(engine::Input::Get().FrameEvents().size());
    });
    for (size_t i = 0; i < gaps.size(); ++i) driver.RunFrame();
    EXPECT_EQ(steps, wanted);
    EXPECT_EQ(driver.FramesRun(), 13);
    // The tap of the present that ran no step reaches the next one; of three steps, the first.
    ASSERT_EQ(events.size(), 13u);
    EXPECT_EQ(events[3], 2u);
    EXPECT_EQ(events[4], 2u);
    EXPECT_EQ(events[5], 0u);
    EXPECT_EQ(events[6], 0u);
    engine::Input::Get().Reset();
}

// A splash frame is not paced: the frame after it plays its step at once, and pacing takes up
// from there, for fixed steps kept to real time and for real-time frames alike.
TEST(FrameDriverTest, AnUnpacedStartFrameHasTheNextFrameFollowAtOnce) {
    for (bool fixedStep : {true, false}) {
        SCOPED_TRACE(fixedStep ? "fixed steps kept to real time" : "real-time frames");
        FrameClock clock;
        FrameLoopSettings s;
        s.fixedStep = fixedStep;
        s.keepRealTime = fixedStep;
        s.targetFps = 50.f;
        s.unpacedStartFrames = 1;
        HandClock hand{.now = 3.0};
        FrameDriver driver(s, hand.Hooks(), clock);
        std::vector<float> dts;
        driver.SetFrameFunction([&](const FrameClock& c) {
            dts.push_back(c.DeltaTime());
            hand.now += 0.004;
        });
        for (int i = 0; i < 3; ++i) driver.RunFrame();
        EXPECT_EQ(driver.FramesRun(), 3);
        ASSERT_EQ(hand.slept.size(), 2u);  // the second and third frames are paced to 20 ms
        EXPECT_NEAR(hand.slept[0], 0.016, 1e-9);
        if (!fixedStep) {
            EXPECT_FLOAT_EQ(dts[1], 0.f);
        }
    }
    engine::Input::Get().Reset();
}

}  // namespace
