/*
 * Checks the camera's conversions between screen, viewport and world, the effect of field of view
 * and viewport on the picture, and the choice of the main camera. Tests place one camera over an
 * imagined lot and compare points sent through the conversions with values worked out by hand.
 * Screen size and scene are global, so the fixture fixes the first at 1080x1920 and afterwards
 * clears the scene and restores the default size.
 */
#include "engine/scene/camera.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_template.h"

namespace {

using engine::Camera;
using engine::GameObject;

struct CameraTest : testing::Test {
    void SetUp() override { engine::Screen::SetSize(1080, 1920); }
    void TearDown() override {
        engine::Scene::Get().Clear();
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    }
    // The lot camera: up and behind, looking down at about 60 degrees.
    static Camera* LotCamera(Camera::Projection projection) {
        // The scene owns the object, so the returned camera lasts until the scene is cleared.
        GameObject* o = GameObject::Create("Main Camera");
        o->transform().SetPosition({0, 18, -10});
        o->transform().SetEulerAngles({60, 0, 0});
        Camera* c = o->AddComponent<Camera>();
        c->projection = projection;
        c->orthographicSize = 8.f;
        c->isMain = true;
        return c;
    }
};

TEST_F(CameraTest, ScreenToWorldToScreenRoundTripsInBothProjections) {
    for (auto projection : {Camera::Projection::Perspective, Camera::Projection::Orthographic}) {
        Camera* c = LotCamera(projection);
        for (glm::vec2 s : {glm::vec2(540, 960), glm::vec2(100, 1800), glm::vec2(1000, 50)}) {
            engine::Ray ray = c->ScreenPointToRay(s);
            // Twelve units along the ray is an arbitrary depth; any point on the ray has to land
            // on the same pixel.
            glm::vec3 world = ray.GetPoint(12.f);
            glm::vec3 back = c->WorldToScreenPoint(world);
            EXPECT_NEAR(back.x, s.x, 1e-2f);
            EXPECT_NEAR(back.y, s.y, 1e-2f);
            // back still holds the depth in z, and that is what lets a screen point return to one
            // world point.
            glm::vec3 again = c->ScreenToWorldPoint(back);
            EXPECT_NEAR(glm::distance(again, world), 0.f, 1e-3f);
        }
        // Clears away the perspective camera before the orthographic one is made.
        engine::Scene::Get().Clear();
    }
}

TEST_F(CameraTest, CentreOfTheScreenLooksAlongTheCameraAndDepthIsAlongForward) {
    Camera* c = LotCamera(Camera::Projection::Perspective);
    engine::Ray ray = c->ScreenPointToRay({540, 960});
    EXPECT_NEAR(glm::dot(ray.direction, c->transform().Forward()), 1.f, 1e-5f);
    glm::vec3 ahead = c->transform().Position() + c->transform().Forward() * 5.f;
    // x and y run from 0 to 1, so 0.5 is the centre; z is the distance along the camera's forward
    // axis in world units.
    glm::vec3 v = c->WorldToViewportPoint(ahead);
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, 0.5f, 1e-5f);
    EXPECT_NEAR(v.z, 5.f, 1e-4f);
    // World up appears upwards on the screen; world right to the right (left-handed, y up).
    glm::vec3 up = c->WorldToScreenPoint(ahead + glm::vec3(0, 1, 0));
    glm::vec3 right = c->WorldToScreenPoint(ahead + glm::vec3(1, 0, 0));
    EXPECT_GT(up.y, 960.f);
    EXPECT_GT(right.x, 540.f);
}

TEST_F(CameraTest, FieldOfViewAndAspectShapeTheView) {
    Camera* c = LotCamera(Camera::Projection::Perspective);
    EXPECT_NEAR(c->Aspect(), 1080.f / 1920.f, 1e-6f);
    c->fieldOfView = 90.f;
    // At 90 degrees the top edge at depth d is d above the axis.
    glm::vec3 top = c->ViewportToWorldPoint({0.5f, 1.f, 4.f});
    glm::vec3 centre = c->ViewportToWorldPoint({0.5f, 0.5f, 4.f});
    EXPECT_NEAR(glm::distance(top, centre), 4.f, 1e-4f);
    c->viewport = {0.f, 0.f, 0.5f, 1.f};
    // Half the width at full height: 540 / 1920 = 0.28125. The right edge of that viewport is then
    // screen x 540, not 1080.
    EXPECT_NEAR(c->Aspect(), 540.f / 1920.f, 1e-6f);
    EXPECT_NEAR(c->ViewportToScreenPoint({1.f, 1.f, 0.f}).x, 540.f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCameraAndTemplatesBuildCameras) {
    EXPECT_EQ(Camera::Main(), nullptr);
    // Registration comes first, since a template skips component types it does not know.
    engine::RegisterCameraComponents();
    auto t = engine::SceneTemplate::Parse(
        R"({"name":"Main Camera","components":[{"type":"Camera","fov":61,"main":true,)"
        R"("projection":"orthographic","orthographicSize":1.2}]})",
        "test");
    GameObject* o = t->Instantiate(nullptr);
    Camera* c = Camera::Main();
    ASSERT_EQ(c, o->GetComponent<Camera>());
    EXPECT_FLOAT_EQ(c->fieldOfView, 61.f);
    EXPECT_TRUE(c->Orthographic());
    c->SetEnabled(false);
    // The camera still exists and is still marked as main; being disabled is enough to leave no
    // main camera.
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
