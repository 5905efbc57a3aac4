// The frame clock's two times and the log's capture, which every other test leans on.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"

namespace {

using engine::FrameClock;
using engine::LogCapture;
using engine::LogLevel;

// Game time sums the scaled frames, 0.5 + 0.25 * 2 + 1 * 0 = 1.0, while real time sums the raw
// lengths, 0.5 + 0.25 + 1 = 1.75. The scale applies from the next Advance on, so frames already
// counted keep their length.
TEST(FrameClockTest, GameTimeFollowsTheScaleAndRealTimeDoesNot) {
    FrameClock clock;
    clock.Advance(0.5f);
    clock.SetTimeScale(2.f);
    clock.Advance(0.25f);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.25f);
    clock.SetTimeScale(0.f);
    clock.Advance(1.f);
    EXPECT_EQ(clock.DeltaTime(), 0.f);
    EXPECT_DOUBLE_EQ(clock.Time(), 1.0);
    EXPECT_DOUBLE_EQ(clock.UnscaledTime(), 1.75);
    EXPECT_EQ(clock.FrameCount(), 3);
    // A negative scale or frame length is no rewind.
    clock.SetTimeScale(-1.f);
    EXPECT_EQ(clock.TimeScale(), 0.f);
    clock.SetTimeScale(1.f);
    // The scale is back at 1 here, so a negative length let through would pull both totals down;
    // it has to count as zero for both.
    clock.Advance(-3.f);
    EXPECT_DOUBLE_EQ(clock.Time(), 1.0);
    EXPECT_DOUBLE_EQ(clock.UnscaledTime(), 1.75);
    clock.Reset();
    EXPECT_EQ(clock.FrameCount(), 0);
    EXPECT_EQ(clock.TimeScale(), 1.f);
}

TEST(FrameClockTest, HoldsStopGameTimeUntilTheLastIsReleased) {
    FrameClock clock;
    clock.SetTimeScale(2.f);
    // Holds are counted, so two overlapping covers need two releases before game time moves again.
    clock.HoldTime();  // an advert
    clock.HoldTime();  // the store's dialog over it
    clock.Advance(1.f);
    EXPECT_EQ(clock.DeltaTime(), 0.f);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 1.f);
    clock.ReleaseTime();
    clock.Advance(1.f);
    EXPECT_EQ(clock.DeltaTime(), 0.f) << "one cover is still up";
    clock.ReleaseTime();
    // If the count went below zero here, the next HoldTime would only bring it back to 0 and game
    // time would run on under a cover.
    clock.ReleaseTime();  // a stray release holds nothing back and takes nothing away
    EXPECT_EQ(clock.TimeHolds(), 0);
    clock.Advance(1.f);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 2.f) << "the scale comes back as it was";
    clock.HoldTime();
    clock.Reset();
    EXPECT_EQ(clock.TimeHolds(), 0);
}

TEST(LogTest, CapturesSeeExactTextsOnlyWhileTheyLive) {
    // The count belongs to the whole process and may hold errors from earlier tests, so only the
    // difference is checked.
    const int errorsBefore = engine::Log::Count(LogLevel::Error);
    // The optional lets the test end this capture at a chosen point, before the last error is
    // logged.
    std::optional<LogCapture> outer;
    outer.emplace();
    {
        LogCapture inner;
        engine::Log::ErrorF("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}", "RefLevel", 3, "SubNum",
                            "x");
        engine::Log::Warning("has instance destory SoundMgr");
        EXPECT_TRUE(inner.Contains("表\"RefLevel\"：第3行第SubNum列数据填写错误: x"));
        EXPECT_FALSE(inner.Contains("表\"RefLevel\""));  // whole lines only
        EXPECT_TRUE(inner.ContainsPart("表\"RefLevel\""));
        EXPECT_EQ(inner.CountOf(LogLevel::Error), 1);
        EXPECT_EQ(inner.CountOf(LogLevel::Warning), 1);
    }
    engine::Log::Info("after the inner capture");
    // The error and the warning reached both captures, as an inner capture does not hide lines
    // from an outer one.
    EXPECT_EQ(outer->Lines().size(), 3u);
    EXPECT_EQ(outer->Lines().back().level, LogLevel::Info);
    outer.reset();
    engine::Log::Error("nobody listens");
    // The error logged with no capture alive still counts, next to the formatted one.
    EXPECT_EQ(engine::Log::Count(LogLevel::Error), errorsBefore + 2);
}

TEST(LogTest, ASinkThatLogsDoesNotFeedItself) {
    LogCapture capture;
    int calls = 0;
    // The line logged from in here reaches neither this sink nor the capture, which is why one
    // call and one captured line are expected. The lambda refers to a local, so the sink must be
    // removed before the test returns.
    const int handle = engine::Log::AddSink([&](LogLevel, std::string_view) {
        calls++;
        engine::Log::Info("from inside a sink");
    });
    engine::Log::Info("outer");
    engine::Log::RemoveSink(handle);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "outer");
}

}  // namespace
