/*
 * Drives an Animator through a small controller parsed from JSON and checks its states, the pose
 * of the node it moves, its events and its warnings. The fixture builds a parent with a child node
 * at height 1; a test then sets a parameter, advances time with Run, and reads the state or the
 * child's height. Changed parameters are read back as states after at least one update step. The
 * last test builds the animator from a scene template instead. All objects live in the one global
 * scene, so each test must leave it cleared.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/anim_system.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_template.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;

// The bus body's controller: "Status" 0 idle, 1 driving; "Struck" jolts it once.
const char* BUS_CONTROLLER = R"({
  "parameters": [ {"name": "Status", "kind": "int"}, {"name": "Struck", "kind": "trigger"} ],
  "states": [
    {"name": "Idle", "clips": [{"kind": "idle"}]},
    {"name": "Drive", "clips": [{"kind": "bob", "node": "Body", "amount": 0.1, "length": 0.5}]},
    {"name": "Jolt", "clips": [{"kind": "shake", "node": "Body", "amount": 10, "length": 0.4,
                                "events": [{"time": 0.5, "name": "Peak"}]}]}
  ],
  "transitions": [
    {"from": "Idle", "to": "Drive", "conditions": [{"param": "Status", "mode": "equals", "value": 1}]},
    {"from": "Drive", "to": "Idle", "conditions": [{"param": "Status", "mode": "equals", "value": 0}]},
    {"from": "", "to": "Jolt", "conditions": [{"param": "Struck"}]},
    {"from": "Jolt", "to": "Idle", "exitTime": 1}
  ],
  "default": "Idle"
})";

// Gives each test a fresh bus with its animator. The raw pointers are good only until TearDown
// clears the scene.
struct AnimatorTest : testing::Test {
    void SetUp() override {
        bus = GameObject::Create("Model");
        // The name must stay "Body" and the parent must be the bus: the controller's clips name
        // the node they move.
        body = GameObject::Create("Body", &bus->transform());
        // A rest height other than 0 lets the tests tell a return to rest from a reset to the
        // origin.
        body->transform().SetLocalPosition({0, 1, 0});
        animator = bus->AddComponent<Animator>(
            AnimatorController::FromJson(nlohmann::json::parse(BUS_CONTROLLER), "test"));
    }
    void TearDown() override { engine::Scene::Get().Clear(); }
    // Advances the animation in fixed steps. The 1e-4 margin keeps float rounding in t from adding
    // a step: Run(0.2f) makes four steps, at t = 0, 0.05, 0.1 and 0.15.
    void Run(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) engine::UpdateAnimation(step, step);
    }
    GameObject* bus;
    GameObject* body;
    Animator* animator;
};

TEST_F(AnimatorTest, IntParameterSwitchesStatesAndClipsMoveTheNode) {
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetInteger("Status", 1);
    // One step is enough for the transition to be taken.
    Run(0.05f);
    EXPECT_TRUE(animator->IsInState("Drive"));
    Run(0.15f);
    EXPECT_GT(body->transform().LocalPosition().y, 1.01f);  // bobbing above its rest height
    animator->SetInteger("Status", 0);
    Run(0.05f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(body->transform().LocalPosition().y, 1.f);  // back at rest
}

// A node a state moves goes back to rest when the state ends, and the next state starts from
// where the node then is: a pose the game set between two states is the new rest pose.
TEST_F(AnimatorTest, EachStateMovesTheNodeAboutItsPoseWhenTheStateBegan) {
    // The rest height goes 1, 2, 3. If the animator kept the pose from the first round, the second
    // would move the node about 1 instead of 2 and fail the lower bound.
    for (int round = 0; round < 3; ++round) {
        const float rest = 1.f + static_cast<float>(round);
        body->transform().SetLocalPosition({0, rest, 0});
        animator->SetInteger("Status", 1);
        Run(0.2f);
        const float y = body->transform().LocalPosition().y;
        EXPECT_GT(y, rest + 0.01f) << "round " << round;
        // The bob's amount is 0.1, so with rest at 2 the node must lie between 2.01 and 2.11.
        EXPECT_LT(y, rest + 0.11f);
        animator->SetInteger("Status", 0);
        Run(0.05f);
        EXPECT_FLOAT_EQ(body->transform().LocalPosition().y, rest) << "round " << round;
    }
    // A node that is gone and one made again under the same name: the new one is moved.
    engine::GameObject::DestroyImmediate(body);
    // The animator is back in Idle here, so the next Drive has to find the new node by name; a
    // pointer kept from earlier rounds would refer to the destroyed one.
    body = GameObject::Create("Body", &bus->transform());
    body->transform().SetLocalPosition({0, 5, 0});
    animator->SetInteger("Status", 1);
    Run(0.2f);
    EXPECT_GT(body->transform().LocalPosition().y, 5.01f);
}

// The transition into Jolt has an empty "from", which lets it fire while the bus is in Drive
// although no Drive transition names it.
TEST_F(AnimatorTest, TriggerFiresOnceFromAnyStateAndExitTimeReturns) {
    std::vector<std::string> events;
    animator->AddEventListener([&](const std::string& e) { events.push_back(e); });
    animator->SetInteger("Status", 1);
    Run(0.1f);
    animator->SetTrigger("Struck");
    Run(0.05f);
    EXPECT_TRUE(animator->IsInState("Jolt"));
    EXPECT_EQ(animator->GetInteger("Struck"), 0);  // used up
    // The event time 0.5 is a fraction of the clip: 0.5 of 0.4 s is 0.2 s. By now at most 0.25 s
    // of Jolt have passed, so Peak has come once and the state has not ended.
    Run(0.2f);
    EXPECT_EQ(events, std::vector<std::string>{"Peak"});
    // This brings Jolt past its 0.4 s, the full length that exitTime 1 asks for.
    Run(0.2f);
    // Jolt ends and returns to Idle; Status is still 1, so it drives on.
    Run(0.1f);
    EXPECT_TRUE(animator->IsInState("Drive"));
}

TEST_F(AnimatorTest, RebindResetsParametersStateAndPose) {
    animator->SetInteger("Status", 1);
    Run(0.3f);
    // No Run follows, so the state, the parameter and the node's height must all be reset by the
    // call itself.
    animator->Rebind();
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(animator->GetInteger("Status"), 0);
    EXPECT_FLOAT_EQ(body->transform().LocalPosition().y, 1.f);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndIgnored) {
    engine::LogCapture capture;
    animator->SetInteger("Speed", 3);
    animator->SetInteger("Speed", 4);
    animator->Play("Fly");
    // The two SetInteger calls with the same unknown name give one warning between them, and the
    // unknown state gives the other.
    EXPECT_EQ(capture.CountOf(engine::LogLevel::Warning), 2);
    EXPECT_EQ(animator->GetInteger("Speed"), 0);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, InactiveAnimatorsDoNotMove) {
    animator->SetInteger("Status", 1);
    bus->SetActive(false);
    Run(0.2f);
    // Status is already 1, so a single processed update would have moved it to Drive.
    EXPECT_TRUE(animator->IsInState("Idle"));
}

// Stands outside the fixture, so it has to clear the scene itself at the end.
TEST(AnimatorTemplateTest, TemplateBlockBuildsAnAnimator) {
    // The "Animator" block type has to be registered before the template that uses it is built.
    engine::RegisterAnimComponents();
    std::string text =
        std::string(R"({"name":"man","components":[{"type":"Animator","controller":)") +
        BUS_CONTROLLER + "}]}";
    auto t = engine::SceneTemplate::Parse(text, "test");
    ASSERT_TRUE(t);
    GameObject* man = t->Instantiate(nullptr);
    Animator* a = man->GetComponent<Animator>();
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->HasParameter("Status"));
    EXPECT_TRUE(a->IsInState("Idle"));
    engine::Scene::Get().Clear();
}

}  // namespace
