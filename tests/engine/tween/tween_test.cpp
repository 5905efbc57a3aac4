/*
 * Exercises the tweening engine through its public handles: easing curves, single tweens,
 * sequences, paths and callbacks. Tests create tweens on a scene object, advance the shared
 * manager by hand in small fixed steps, then compare positions, scales or counters with values
 * worked out on paper. Nothing moves between the calls that advance time, so the sums of the step
 * times form the whole timeline of a test. The manager and the scene are global, so the fixture
 * empties both after each test.
 */
#include "engine/tween/tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::TweenManager;
using engine::Tweens;

struct TweenTest : testing::Test {
    // Both singletons outlive the fixture. Tweens are cleared first, so none is left pointing at
    // an object when the scene is emptied.
    void TearDown() override {
        TweenManager::Get().Clear();
        engine::Scene::Get().Clear();
    }
    // Advances every tween by `seconds` of scaled and real time in steps of `step`.
    static void Run(float seconds, float step = 0.01f) {
        // Adding 0.5 rounds to the nearest whole step. A quotient that lands just under a whole
        // number, such as 48.9999 for 0.49 / 0.01, still gives 49 steps instead of being cut to
        // 48.
        int n = static_cast<int>(seconds / step + 0.5f);
        for (int i = 0; i < n; ++i) TweenManager::Get().Update(step, step);
    }
    // GoogleTest builds a new fixture for each test, so each one starts with a fresh node. The
    // scene is cleared in TearDown, and the fixture never deletes the pointer itself.
    GameObject* node = GameObject::Create("Node");
};

TEST(EaseTest, SampleValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The expected values follow from the curve formulas. OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75,
    // and InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. The Back curves leave the 0 to 1 range on
    // purpose: OutBack mirrors InBack, so 1 - (-0.0876975) = 1.0876975.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},    {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.9f, 0.988125f},   {Ease::InCubic, 0.5f, 0.125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::EvaluateEase(c.ease, c.t), c.expected, 1e-5f)
            << engine::EaseName(c.ease) << " at " << c.t;
    // Walks the enum by number, which needs the values to run from 0 without gaps. A curve
    // declared after InOutBounce would not be reached, so the bound has to move with the last
    // enumerator.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_FLOAT_EQ(engine::EvaluateEase(static_cast<Ease>(e), 0.f), 0.f);
        EXPECT_FLOAT_EQ(engine::EvaluateEase(static_cast<Ease>(e), 1.f), 1.f);
    }
    EXPECT_EQ(engine::DEFAULT_EASE, Ease::OutQuad);
    EXPECT_EQ(engine::EaseFromName("InOutSine"), Ease::InOutSine);
    // The second argument is the fallback returned for a name that matches no curve.
    EXPECT_EQ(engine::EaseFromName("nonsense", Ease::Linear), Ease::Linear);
}

TEST_F(TweenTest, MoveReadsItsStartWhenItStartsAndCompletesOnTime) {
    node->transform().SetPosition({0, 0, 0});
    int completed = 0;
    auto t = Tweens::Move(node->transform(), {10, 0, 0}, 1.f);
    // The delay puts the real start at 0.5 s and the end at 1.5 s. Moving the node in the meantime
    // shows whether the start value is read at creation or when the delay is over.
    t->SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { completed++; });
    node->transform().SetPosition({2, 0, 0});  // moved before the tween starts
    Run(0.5f);
    EXPECT_NEAR(node->transform().Position().x, 2.f, 1e-4f);
    Run(0.5f);
    // One second in, the move is half done: 2 + (10 - 2) * 0.5 = 6. A start read at creation would
    // give 5 instead.
    EXPECT_NEAR(node->transform().Position().x, 6.f, 1e-3f);
    // Stops at 1.49 s and then goes on to 1.51 s. Staying a step away from 1.5 s on both sides
    // keeps summed float error from deciding the result.
    Run(0.49f);
    EXPECT_EQ(completed, 0);
    Run(0.02f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(node->transform().Position().x, 10.f);
    EXPECT_FALSE(t->IsActive());
    // A further second shows that a finished tween does not report completion again.
    Run(1.f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tweens::LocalMove(node->transform(), {0, 4, 0}, 1.f);
    Run(0.5f);
    // OutQuad at half time is 0.75, so the node is at 4 * 0.75 = 3; a linear move would be at 2.
    EXPECT_NEAR(node->transform().LocalPosition().y, 3.f, 1e-3f);
}

TEST_F(TweenTest, UnscaledTweenRunsWhileTheGameIsPaused) {
    engine::FrameClock clock;
    // With a time scale of 0 the clock's scaled time stands still while its real time goes on.
    // Only the tween marked unscaled follows the real time.
    clock.SetTimeScale(0.f);
    GameObject* other = GameObject::Create("Other");
    Tweens::Scale(node->transform(), 0.f, 0.3f)->SetEase(Ease::Linear).SetUnscaled();
    Tweens::Scale(other->transform(), 0.f, 0.3f)->SetEase(Ease::Linear);
    // Thirty frames of 0.01 s are exactly the 0.3 s length, so the unscaled tween has just
    // finished.
    for (int i = 0; i < 30; ++i) {
        clock.Advance(0.01f);
        TweenManager::Get().Update(clock);
    }
    EXPECT_NEAR(node->transform().LocalScale().x, 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(other->transform().LocalScale().x, 1.f);
}

TEST_F(TweenTest, YoyoLoopsPulseAndEndWhereTheyStarted) {
    int steps = 0;
    auto t = Tweens::Scale(node->transform(), 1.2f, 0.2f);
    // Two yoyo loops are one pass out and one pass back, 0.2 s each, so the whole tween takes 0.4
    // s. The step callback fires at the end of each pass, including the last.
    t->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnStepComplete([&] { steps++; });
    Run(0.1f);
    EXPECT_NEAR(node->transform().LocalScale().x, 1.1f, 1e-3f);
    Run(0.2f);  // 0.3 s: on the way back
    EXPECT_NEAR(node->transform().LocalScale().x, 1.1f, 1e-3f);
    EXPECT_EQ(steps, 1);
    // Goes just past 0.4 s. An even number of yoyo passes ends on the start value, here 1 and not
    // 1.2.
    Run(0.11f);
    EXPECT_FLOAT_EQ(node->transform().LocalScale().x, 1.f);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenTest, RestartLoopsJumpBackAndEndlessLoopsNeverComplete) {
    bool completed = false;
    auto t = Tweens::LocalMoveX(node->transform(), 1.f, 1.f);
    // A loop count of -1 repeats without end, so only a completing kill can fire OnComplete here.
    t->SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { completed = true; });
    Run(2.5f);
    // 2.5 s make two whole cycles and half of a third. Each restart jumps back to 0, which puts
    // the node at 0.5 and not 2.5.
    EXPECT_NEAR(node->transform().LocalPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(t->CompletedLoops(), 2);
    EXPECT_FALSE(completed);
    t->Kill(true);  // completes the cycle it is in
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(node->transform().LocalPosition().x, 1.f);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    struct Case {
        bool complete;
        float expectedX;
        int expectedCompletes;
    };
    for (const Case& c : {Case{false, 5.f, 0}, Case{true, 10.f, 1}}) {
        // The previous case leaves the node at 5, and the next tween would read that as its start.
        node->transform().SetLocalPosition({0, 0, 0});
        int completes = 0, kills = 0;
        auto t = Tweens::LocalMoveX(node->transform(), 10.f, 1.f);
        t->SetEase(Ease::Linear).OnComplete([&] { completes++; }).OnKill([&] { kills++; });
        Run(0.5f);
        t->Kill(c.complete);
        t->Kill(c.complete);  // a second kill is harmless
        // Long enough for the move to reach 10 if the kill had not stopped it, so 5 in the first
        // case proves the stop.
        Run(1.f);
        EXPECT_NEAR(node->transform().LocalPosition().x, c.expectedX, 1e-3f);
        EXPECT_EQ(completes, c.expectedCompletes);
        EXPECT_EQ(kills, 1);
    }
}

TEST_F(TweenTest, KillTargetStopsOnlyThatObjectsTweens) {
    GameObject* other = GameObject::Create("Other");
    int completes = 0;
    Tweens::LocalMoveX(node->transform(), 1.f, 1.f)->OnComplete([&] { completes++; });
    Tweens::Scale(node->transform(), 2.f, 1.f);
    Tweens::LocalMoveX(other->transform(), 1.f, 1.f);
    Run(0.1f);
    // The return value counts the tweens stopped: the move and the scale on this node, but not the
    // move on the other one.
    EXPECT_EQ(Tweens::KillTarget(node, false), 2);
    EXPECT_FALSE(TweenManager::Get().IsTweening(node));
    EXPECT_TRUE(TweenManager::Get().IsTweening(other));
    Tweens::LocalMoveX(node->transform(), 3.f, 1.f)->OnComplete([&] { completes++; });
    EXPECT_EQ(Tweens::KillTarget(node, true), 1);  // even before its first update
    // Only the second kill completes its tween; the first passed false, so its callback stayed
    // silent.
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(node->transform().LocalPosition().x, 3.f);
}

TEST_F(TweenTest, DestroyedTargetStopsQuietly) {
    int calls = 0;
    auto t = Tweens::Move(node->transform(), {5, 0, 0}, 1.f);
    // Both callbacks raise the same counter, so a call of either kind after the destruction would
    // show.
    t->OnComplete([&] { calls++; }).OnUpdate([&] { calls++; });
    Run(0.1f);
    int before = calls;
    GameObject::Destroy(node);
    // Updates once more between Destroy and the end of the frame. The tween has to fall silent
    // here already, not only after EndFrame.
    Run(0.1f);
    engine::Scene::Get().EndFrame();
    Run(2.f);
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceAppendJoinInsertIntervalAndCallbacks) {
    std::vector<std::string> log;
    GameObject* other = GameObject::Create("Other");
    auto seq = Tweens::CreateSequence();
    seq->Append(Tweens::LocalMoveX(node->transform(), 1.f, 1.f));
    // Join starts together with the tween appended last, at 0 s. It is the shorter of the two, so
    // the next append still lands at 1 s.
    seq->Join(Tweens::LocalMoveX(other->transform(), 2.f, 0.5f));
    seq->AppendCallback([&] { log.push_back("mid"); });
    seq->AppendInterval(0.5f);
    // Starts from where the first move ended, read when the sequence reaches it.
    seq->Append(Tweens::LocalMoveX(node->transform(), 0.f, 1.f));
    // Inserted at an absolute time, so it neither moves the end of the sequence nor depends on the
    // order of these calls.
    seq->InsertCallback(0.25f, [&] { log.push_back("quarter"); });
    seq->OnComplete([&] { log.push_back("done"); });
    // The timeline is a move from 0 to 1 s, the "mid" callback at 1 s, a pause until 1.5 s and the
    // move back until 2.5 s.
    EXPECT_DOUBLE_EQ(seq->CycleDuration(), 2.5);
    Run(0.5f);
    EXPECT_NEAR(other->transform().LocalPosition().x, 2.f, 1e-3f);
    EXPECT_EQ(log, std::vector<std::string>{"quarter"});
    Run(1.f);  // 1.5 s: in the interval
    EXPECT_NEAR(node->transform().LocalPosition().x, 1.f, 1e-3f);
    EXPECT_EQ(log, (std::vector<std::string>{"quarter", "mid"}));
    Run(1.01f);
    EXPECT_NEAR(node->transform().LocalPosition().x, 0.f, 1e-3f);
    EXPECT_EQ(log, (std::vector<std::string>{"quarter", "mid", "done"}));
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, SequenceWithYoyoLoopsPlaysBackwards) {
    auto seq = Tweens::CreateSequence();
    auto x = Tweens::LocalMoveX(node->transform(), 1.f, 0.5f);
    auto y = Tweens::LocalMoveY(node->transform(), 1.f, 0.5f);
    // Linear easing makes the halfway checks below exact halves; with the default OutQuad, y would
    // read 0.75.
    x->SetEase(Ease::Linear);
    y->SetEase(Ease::Linear);
    seq->Append(x).Append(y);
    seq->SetLoops(2, LoopType::Yoyo);
    // One pass lasts 1 s, so 1.25 s is 0.25 s into the way back, which equals 0.75 s on the way
    // out: x is finished and y is half done.
    Run(1.25f);  // back through the second half: y falling
    EXPECT_NEAR(node->transform().LocalPosition().x, 1.f, 1e-3f);
    EXPECT_NEAR(node->transform().LocalPosition().y, 0.5f, 1e-3f);
    Run(0.8f);
    EXPECT_NEAR(node->transform().LocalPosition().x, 0.f, 1e-3f);
    EXPECT_NEAR(node->transform().LocalPosition().y, 0.f, 1e-3f);
    EXPECT_TRUE(seq->IsComplete());
}

TEST_F(TweenTest, SequenceKilledFromItsOwnCallbackStops) {
    auto seq = Tweens::CreateSequence();
    int after = 0;
    seq->Append(Tweens::LocalMoveX(node->transform(), 1.f, 0.1f));
    // Both callbacks sit at 0.1 s and fall due in the same update, so the kill has to stop the
    // sequence in the middle of that update. Capturing by reference gives the callback no handle
    // of its own.
    seq->AppendCallback([&] { seq->Kill(); });
    seq->AppendCallback([&] { after++; });
    Run(0.5f);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(seq->IsActive());
}

// Callbacks may replace or clear themselves, set other callbacks, or drop the last handle.
TEST_F(TweenTest, CallbacksThatChangeTheirTweenWhileTheyRun) {
    int first = 0, second = 0, updates = 0, completes = 0;
    engine::TweenPtr t = Tweens::LocalMoveX(node->transform(), 1.f, 0.1f);
    t->OnUpdate([&] {
        ++first;
        t->OnUpdate([&] { ++second; });  // from now on the new one runs
    });
    // Five updates: the first runs the old callback, which replaces itself, and the other four run
    // the new one.
    Run(0.05f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 4);

    engine::TweenPtr once = Tweens::LocalMoveY(node->transform(), 1.f, 0.1f);
    // Clears itself on its first call and sets a completion callback at the same time, so one
    // update and one completion are expected.
    once->OnUpdate([&] {
        ++updates;
        once->OnUpdate(nullptr);
        once->OnComplete([&] { ++completes; });
    });
    // A callback that drops the only handle to its tween: the tween lives until it is done.
    engine::TweenPtr held = Tweens::LocalMoveZ(node->transform(), 1.f, 0.1f);
    int kills = 0;
    // Resetting the handle inside OnComplete must not destroy the tween under the running
    // callback. OnKill still has to fire afterwards, which kills == 1 shows.
    held->OnComplete([&] { held.reset(); }).OnKill([&] { ++kills; });
    // A callback with a large capture keeps working after it ran once.
    int big[12] = {};
    int repeats = 0, smallRepeats = 0;
    Tweens::Float([] { return 0.f; }, [](float) {}, 1.f, 0.1f)->OnUpdate([&, big] {
        // big[11] is zero, so each call adds 1. Both Float tweens have the same length, and
        // therefore the two counters must agree.
        repeats += 1 + big[11];
    });
    Tweens::Float([] { return 0.f; }, [](float) {}, 1.f, 0.1f)->OnUpdate([&] { ++smallRepeats; });
    Run(0.2f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(held);
    EXPECT_EQ(kills, 1);
    EXPECT_GE(smallRepeats, 10);
    EXPECT_EQ(repeats, smallRepeats);
    EXPECT_FLOAT_EQ(node->transform().LocalPosition().z, 1.f);
}

TEST_F(TweenTest, NestedTweenCannotBeKilledAlone) {
    engine::LogCapture capture;
    auto seq = Tweens::CreateSequence();
    auto move = Tweens::LocalMoveX(node->transform(), 1.f, 0.2f);
    seq->Append(move);
    // The kill is refused with a log message, and the move goes on to its end under the sequence.
    move->Kill();
    EXPECT_TRUE(capture.ContainsPart("controlled by its sequence"));
    Run(0.3f);
    EXPECT_FLOAT_EQ(node->transform().LocalPosition().x, 1.f);
}

TEST_F(TweenTest, TweensCreatedInACallbackStartNextFrame) {
    auto first = Tweens::LocalMoveX(node->transform(), 1.f, 0.1f);
    engine::TweenPtr second;
    first->SetEase(Ease::Linear).OnComplete([&] {
        second = Tweens::LocalMoveX(node->transform(), 2.f, 0.1f);
        second->SetEase(Ease::Linear);
    });
    // Two updates of 0.05 s, the second of which completes the first move and creates the next.
    // The node stays at exactly 1 because the new tween gets no time from the update that created
    // it.
    Run(0.1f, 0.05f);  // exactly the first move's length
    ASSERT_TRUE(second);
    EXPECT_FLOAT_EQ(node->transform().LocalPosition().x, 1.f);
    Run(0.05f, 0.05f);
    // Half of the second move: 1 + (2 - 1) * 0.5 = 1.5.
    EXPECT_NEAR(node->transform().LocalPosition().x, 1.5f, 1e-3f);
}

TEST_F(TweenTest, PathWalksAtEvenSpeedAndFacesAhead) {
    node->transform().SetPosition({0, 0, 0});
    // Two legs of 3 and 1: at half time the walker is 2 units along the first.
    Tweens::Path(node->transform(), {{0, 0, 3}, {1, 0, 3}}, 1.f, {0.01f, true})
        ->SetEase(Ease::Linear);
    Run(0.5f);
    // The node's own position is the first point of the walk, so the length is 3 + 1 = 4 and half
    // of it is 2. Equal time for each leg would put the walker at z = 3 instead.
    EXPECT_NEAR(node->transform().Position().z, 2.f, 1e-3f);
    glm::vec3 f = node->transform().Forward();
    EXPECT_NEAR(f.z, 1.f, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(node->transform().Position().x, 1.f, 1e-4f);
    EXPECT_NEAR(node->transform().Position().z, 3.f, 1e-4f);
    f = node->transform().Forward();
    EXPECT_NEAR(f.x, 1.f, 1e-3f);  // at the end it faces along the last leg
}

// Walks that start off their first point, pass a leg of length zero, or stay put.
TEST_F(TweenTest, PathsWithRepeatedPointsAndNoLength) {
    struct Case {
        glm::vec3 start;
        std::vector<glm::vec3> points;
        float at;            // share of the walk
        glm::vec3 expected;  // where the walker is then
    };
    // In the first case the legs are 2, 0 and 2 long, so 0.75 of the walk is 3 units: the whole
    // first leg and 1 unit of the last. The cases with a single repeated point or no points have a
    // total length of zero, where a share of the length cannot be divided out.
    const Case cases[] = {
        {{0, 0, 0}, {{0, 0, 2}, {0, 0, 2}, {2, 0, 2}}, 0.75f, {1, 0, 2}},
        {{0, 0, 0}, {{0, 0, 0}, {0, 0, 4}}, 0.25f, {0, 0, 1}},
        {{1, 0, 1}, {{1, 0, 1}}, 0.5f, {1, 0, 1}},
        {{0, 0, 0}, {}, 1.f, {0, 0, 0}},
        {{0, 0, 0}, {{4, 0, 0}, {4, 0, 0}}, 1.f, {4, 0, 0}},
    };
    for (const Case& c : cases) {
        node->transform().SetPosition(c.start);
        // The first argument of glm::quat is w, so this is the identity and removes the facing
        // left by the previous case.
        node->transform().SetRotation(glm::quat(1, 0, 0, 0));
        Tweens::Path(node->transform(), c.points, 1.f, {0.01f, true})->SetEase(Ease::Linear);
        Run(c.at, 0.05f);
        const glm::vec3 p = node->transform().Position();
        EXPECT_NEAR(glm::distance(p, c.expected), 0.f, 1e-3f)
            << c.points.size() << " points at " << c.at;
        // Some cases stop partway, and their walks would go on moving the node during the next
        // case.
        TweenManager::Get().Clear();
    }
    // At the very end of a walk whose last leg has no length the walker faces along the leg
    // before it.
    node->transform().SetPosition({0, 0, 0});
    Tweens::Path(node->transform(), {{4, 0, 0}, {4, 0, 0}}, 1.f, {0.01f, true})
        ->SetEase(Ease::Linear);
    Run(1.f, 0.05f);
    EXPECT_NEAR(node->transform().Forward().x, 1.f, 1e-3f);
}

TEST_F(TweenTest, RotateTakesTheShortWay) {
    node->transform().SetEulerAngles({0, 350, 0});
    Tweens::Rotate(node->transform(), {0, 10, 0}, 1.f)->SetEase(Ease::Linear);
    Run(0.5f);
    // The short way from 350 to 10 degrees is 20 degrees through 0, so halfway is 0. The long way
    // would be at 180.
    EXPECT_NEAR(node->transform().EulerAngles().y, 0.f, 1e-2f);
}

TEST_F(TweenTest, FloatAndColourTweensUseGetterAndSetter) {
    float alpha = 1.f;
    glm::vec4 colour(1, 0, 0, 1);
    // The getter supplies the start value and the setter receives each new one, so these tweens
    // need no scene object.
    Tweens::FadeAlpha([&] { return alpha; }, [&](float a) { alpha = a; }, 0.f, 0.2f)
        ->SetEase(Ease::Linear);
    Tweens::Color([&] { return colour; }, [&](const glm::vec4& c) { colour = c; },
                  glm::vec4(0, 0, 1, 1), 0.2f)
        ->SetEase(Ease::Linear);
    Run(0.1f);
    EXPECT_NEAR(alpha, 0.5f, 1e-3f);
    EXPECT_NEAR(colour.r, 0.5f, 1e-3f);
    EXPECT_NEAR(colour.b, 0.5f, 1e-3f);
}

TEST_F(TweenTest, DelayedCallFiresAfterItsTime) {
    int calls = 0;
    Tweens::DelayedCall(0.3f, [&] { calls++; });
    Run(0.29f);
    EXPECT_EQ(calls, 0);
    Run(0.02f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
