/*
 * Checks that a press and a release on the same collider become one tap on its object. Each test
 * injects pointer input at the screen position of a bus and runs a frame, in which the dispatcher
 * reads the events and looks for the collider under the pointer through the main camera. The tap
 * then reaches the object's handler and the listeners on its collider. Input, dispatcher, scene
 * and screen size are shared, so the fixture cleans all of them up after each test.
 */
#include "engine/input/tap_dispatcher.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/tap_handler.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene.h"

namespace {

using engine::BoxCollider;
using engine::Camera;
using engine::GameObject;
using engine::Input;
using engine::TapDispatcher;

struct CountingHandler : engine::TapHandler {
    int taps = 0;
    void OnTap(const glm::vec2&) override { taps++; }
};

// A camera above the lot looking straight down, with two buses side by side.
struct TapTest : testing::Test {
    void SetUp() override {
        engine::Screen::SetSize(1000, 1000);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform().SetPosition({0, 20, 0});
        cam->transform().SetEulerAngles({90, 0, 0});
        camera = cam->AddComponent<Camera>();
        camera->isMain = true;
        camera->projection = Camera::Projection::Orthographic;
        camera->orthographicSize = 10.f;
        busA = Bus("BusA", {-5, 0, 0});
        busB = Bus("BusB", {5, 0, 0});
    }
    void TearDown() override {
        TapDispatcher::Get().Reset();
        Input::Get().Reset();
        engine::Scene::Get().Clear();
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    }
    // The box is 3 wide around x = -5 or 5, so the buses cover -6.5 to -3.5 and 3.5 to 6.5 and
    // never overlap. The handler sits on the same object as the collider.
    static CountingHandler* Bus(const char* name, glm::vec3 pos) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(pos);
        o->AddComponent<BoxCollider>(glm::vec3(0.f), glm::vec3(3, 1, 2));
        return o->AddComponent<CountingHandler>();
    }
    glm::vec2 ScreenOf(CountingHandler* bus) const {
        return glm::vec2(camera->WorldToScreenPoint(bus->transform().Position()));
    }
    static void Frame() {
        // The dispatcher must read the events before BeginFrame clears them; the other way round
        // no tap would ever arrive.
        TapDispatcher::Get().Update(Input::Get());
        Input::Get().BeginFrame();
    }
    Camera* camera;
    CountingHandler* busA;
    CountingHandler* busB;
};

TEST_F(TapTest, PressAndReleaseOnTheSameBusTapsIt) {
    int listened = 0;
    busA->gameObject().GetComponent<BoxCollider>()->AddTapListener([&] { listened++; });
    // Press and release fall in different frames here, so the dispatcher has to remember the
    // pressed bus between two updates.
    Input::Get().Press(ScreenOf(busA));
    Frame();
    Input::Get().Release(ScreenOf(busA) + glm::vec2(5, 0));  // a small slip stays on the bus
    Frame();
    EXPECT_EQ(busA->taps, 1);
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(busB->taps, 0);
}

TEST_F(TapTest, PressOnOneBusAndReleaseOnAnotherDoesNothing) {
    Input::Get().Press(ScreenOf(busA));
    Input::Get().Move(ScreenOf(busB));
    Input::Get().Release(ScreenOf(busB));
    // Press, move and release are all handled in this one update, in the order they were made.
    Frame();
    EXPECT_EQ(busA->taps, 0);
    EXPECT_EQ(busB->taps, 0);
}

TEST_F(TapTest, TapsOverTheInterfaceStayOutOfTheScene) {
    glm::vec2 over = ScreenOf(busA);
    TapDispatcher::Get().isOverInterface = [&](glm::vec2 p) {
        return glm::distance(p, over) < 1.f;
    };
    Input::Get().Tap(over);
    Frame();
    EXPECT_EQ(busA->taps, 0);
    // The earlier function refers to a local of this test, so putting this one in its place also
    // keeps the dispatcher from holding a dead reference.
    TapDispatcher::Get().isOverInterface = [](glm::vec2) { return false; };
    Input::Get().Tap(over);
    Frame();
    EXPECT_EQ(busA->taps, 1);
}

TEST_F(TapTest, ColliderTurnedOffBetweenPressAndReleaseIsNotTapped) {
    Input::Get().Press(ScreenOf(busA));
    Frame();
    // The press was made on a live collider, so what counts is that the release no longer finds
    // it.
    busA->gameObject().GetComponent<BoxCollider>()->SetEnabled(false);  // the bus drove off
    Input::Get().Release(ScreenOf(busA));
    Frame();
    EXPECT_EQ(busA->taps, 0);
}

TEST_F(TapTest, NoMainCameraMeansNoSceneTaps) {
    // The camera still has isMain set, but a disabled one does not serve as the main camera. The
    // test's own pointer to it can still work out the screen position.
    camera->SetEnabled(false);
    Input::Get().Tap(ScreenOf(busA));
    Frame();
    EXPECT_EQ(busA->taps, 0);
    EXPECT_EQ(TapDispatcher::Get().Pick({500, 500}), nullptr);
}

}  // namespace
