/*
 * Checks coroutine routines run by a host: when each kind of wait ends, how a routine is stopped,
 * and how a child hands control back to its parent. Starting a routine runs it at once up to its
 * first wait, and later steps happen inside the host's Tick, which takes the clock to measure by.
 * The fixture's tests drive the game's shared clock, which is reset before each of them, and the
 * last test gives its host a separate clock.
 */
#include "engine/core/routine.h"

#include <gtest/gtest.h>

#include "engine/core/frame_clock.h"

namespace {

using engine::Clock;
using engine::Routine;
using engine::RoutineHost;

struct RoutineTest : testing::Test {
    void SetUp() override { Clock().Reset(); }
    // The clock must advance before the tick, since the host judges the waits by the clock it is
    // handed.
    void Frame(float dt) {
        Clock().Advance(dt);
        host.Tick(Clock());
    }
    RoutineHost host;
};

// The counter is held by pointer across the wait, so it must outlive the routine. It reads 1 after
// the start and 2 once the wait is over.
Routine Counter(int* n, float wait) {
    (*n)++;
    co_await engine::WaitSeconds{wait};
    (*n)++;
}

TEST_F(RoutineTest, RunsAtOnceUpToFirstWaitThenAfterScaledTime) {
    int n = 0;
    host.Start(Counter(&n, 0.2f));
    EXPECT_EQ(n, 1);
    // The waited time adds up over frames: 0.05, then 0.15, then 0.21, which is the first total
    // past 0.2.
    Frame(0.05f);
    EXPECT_EQ(n, 1);
    Frame(0.1f);
    EXPECT_EQ(n, 1);
    Frame(0.06f);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(host.Count(), 0u);
}

TEST_F(RoutineTest, ScaledWaitNeverEndsWhileTimeScaleIsZero) {
    int n = 0;
    host.Start(Counter(&n, 0.0f));
    Clock().SetTimeScale(0.f);
    // Even a wait of zero seconds stays pending while the scale is zero; it ends on the first
    // frame in which game time moves.
    for (int i = 0; i < 10; ++i) Frame(1.f);
    EXPECT_EQ(n, 1);
    Clock().SetTimeScale(1.f);
    Frame(0.016f);
    EXPECT_EQ(n, 2);
}

Routine Unscaled(int* n) {
    co_await engine::WaitUnscaled{0.5f};
    (*n)++;
}

TEST_F(RoutineTest, UnscaledWaitRunsWhilePaused) {
    int n = 0;
    host.Start(Unscaled(&n));
    Clock().SetTimeScale(0.f);
    Frame(0.3f);
    EXPECT_EQ(n, 0);
    // Real time reaches 0.3 and then 0.6, past the 0.5 asked for, although game time stands still.
    Frame(0.3f);
    EXPECT_EQ(n, 1);
}

TEST_F(RoutineTest, StopByHandleAndByName) {
    int a = 0, b = 0, c = 0;
    auto ha = host.Start(Counter(&a, 0.1f), "a");
    host.Start(Counter(&b, 0.1f), "b");
    host.Start(Counter(&c, 0.1f), "b");
    host.Stop(ha);
    // Stopping by name ends both routines started as "b". Each of the three counted once at its
    // start, hence 3 and not 6.
    host.Stop("b");
    Frame(1.f);
    EXPECT_EQ(a + b + c, 3);
    EXPECT_FALSE(host.IsRunning(ha));
}

Routine Child(std::vector<int>* log) {
    log->push_back(1);
    co_await engine::WaitFrame{};
    log->push_back(2);
}
Routine Parent(std::vector<int>* log) {
    log->push_back(0);
    co_await Child(log);
    log->push_back(3);
    co_await Child(log);
    log->push_back(4);
}

TEST_F(RoutineTest, ChildRoutinesResumeTheirParent) {
    std::vector<int> log;
    host.Start(Parent(&log));
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    Frame(0.016f);
    // One tick ends the first child, resumes the parent and starts the second child, whose own
    // frame wait then holds until the next tick.
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 1}));
    Frame(0.016f);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 1, 2, 4}));
    EXPECT_EQ(host.Count(), 0u);
}

// The handle is passed by pointer because it is assigned only after Start returns. The first wait
// puts off reading it until then.
Routine SelfStop(RoutineHost* host, engine::RoutineHandle* self, int* n) {
    co_await engine::WaitFrame{};
    (*n)++;
    host->Stop(*self);
    co_await engine::WaitFrame{};
    (*n)++;
}

TEST_F(RoutineTest, RoutineThatStopsItselfNeverResumes) {
    int n = 0;
    engine::RoutineHandle h;
    h = host.Start(SelfStop(&host, &h, &n));
    Frame(0.016f);
    Frame(0.016f);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(host.Count(), 0u);
}

TEST_F(RoutineTest, DelayedCallFiresOnALaterFrameEvenForZeroSeconds) {
    int n = 0;
    host.Start(engine::DelayRoutine(0.f, [&] { n++; }));
    EXPECT_EQ(n, 0);
    Frame(0.016f);
    EXPECT_EQ(n, 1);
}

}  // namespace

namespace {

Routine FrameSteps(int* n, RoutineHost* host) {
    (*n)++;
    co_await engine::WaitFrame{};
    (*n)++;
    host->Start(Counter(n, 0.f));  // starts inside a tick: its wait ends on the next one
    co_await engine::WaitFrame{};
    (*n)++;
}

// A host driven by a clock of its own, whatever frame the game's clock is at: every tick is a
// frame, a wait begun before a tick ends in it, one begun inside a tick ends in the next.
TEST(RoutineOwnClockTest, TicksOfItsOwnClockAreItsFrames) {
    for (int64_t gameFrames : {0, 1, 500}) {
        Clock().Reset();
        for (int64_t i = 0; i < gameFrames; ++i) Clock().Advance(0.016f);
        engine::FrameClock own;
        RoutineHost host;
        int steps = 0, delayed = 0;
        host.Start(FrameSteps(&steps, &host));
        host.Start(engine::DelayRoutine(0.25f, [&] { delayed++; }));
        EXPECT_EQ(steps, 1);
        // The start gives 1. Tick 0 adds one, then one more from the counter's start, giving 3;
        // tick 1 ends both waits, giving 5; nothing is left for tick 2.
        const int expected[] = {3, 5, 5};  // the started counter adds one at once, one a tick later
        for (int tick = 0; tick < 3; ++tick) {
            own.Advance(0.1f);
            host.Tick(own);
            EXPECT_EQ(steps, expected[tick]) << gameFrames << " game frames, tick " << tick;
            // The clock's own time reads 0.1, 0.2 and 0.3, so the 0.25 second delay ends on the
            // third tick.
            EXPECT_EQ(delayed, tick == 2 ? 1 : 0) << gameFrames << " game frames, tick " << tick;
        }
        EXPECT_EQ(host.Count(), 0u);
    }
}

}  // namespace
