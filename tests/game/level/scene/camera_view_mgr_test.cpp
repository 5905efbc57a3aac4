/*
 * Checks how the singleton camera manager turns the screen's width-to-height ratio into camera
 * settings, switches the camera on and off, and decides whether the player may control the view.
 * The tests share global state: the manager instance, the scene and the screen size. Tests that
 * call Init set up the screen and camera first, then read results from the manager and the camera.
 * The last test projects world points through the fitted camera and compares them with the space
 * between the bars.
 */
#include "game/level/scene/camera_view_mgr.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene.h"
#include "game/level/scene/scene_content.h"

namespace {

using engine::Camera;
using kerbside::CameraViewMgr;

struct CameraViewMgrTest : testing::Test {
    // Runs after a failed ASSERT too, so a screen size such as 1000x2000 or a leftover camera
    // cannot reach the next test.
    void TearDown() override {
        CameraViewMgr::ResetInstanceForTests();
        engine::Scene::Get().Clear();
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    }
    // Call this before Init, which looks the camera up. Tests rely on the height of 20 and the
    // orthographic size of 10.
    static Camera* MainCamera() {
        engine::GameObject* o = engine::GameObject::Create("Main Camera");
        o->transform().SetPosition({0, 20, -12});
        o->transform().SetEulerAngles({60, 0, 0});
        Camera* c = o->AddComponent<Camera>();
        c->isMain = true;
        c->orthographicSize = 10.f;
        return c;
    }
};

TEST_F(CameraViewMgrTest, RatioRules) {
    struct Case {
        float ratio;
        float fov;
        float windowScale;
        float yOffset;
        bool pad;
    };
    const Case cases[] = {
        {0.75f, 61.f, 1.1f, -20.f, true},      {0.7401f, 61.f, 1.1f, -20.f, true},
        {0.74f, 60.f, 1.f, 0.f, false},        {0.5625f, 60.f, 1.f, 0.f, false},
        {0.56f, 60.f, 1.2f, 0.f, false},  // exactly 0.56 falls to the tall branch
        {0.5f, 65.97f, 1.2f, 38.1818f, false},
    };
    // The manager is not reset between cases, so each ratio must overwrite what the last one set:
    // the pad flag has to drop again between 0.7401 and 0.74.
    for (const Case& c : cases) {
        CameraViewMgr& mgr = CameraViewMgr::Instance();
        mgr.ApplyRatio(c.ratio);
        EXPECT_NEAR(mgr.fov, c.fov, 1e-3f) << c.ratio;
        EXPECT_FLOAT_EQ(mgr.windowScale, c.windowScale) << c.ratio;
        EXPECT_NEAR(mgr.YOffset, c.yOffset, 1e-3f) << c.ratio;
        EXPECT_EQ(mgr.IsPad(), c.pad) << c.ratio;
    }
}

TEST_F(CameraViewMgrTest, InitFitsTheMainCameraToATallScreen) {
    Camera* camera = MainCamera();
    engine::Screen::SetSize(1000, 2000);  // ratio 0.5
    CameraViewMgr& mgr = CameraViewMgr::Instance();
    mgr.Init();
    EXPECT_EQ(mgr.MainCamera(), camera);
    EXPECT_NEAR(camera->fieldOfView, 65.97f, 1e-3f);
    EXPECT_FLOAT_EQ(mgr.orthographicSize, 10.f);
    // The manager keeps the unscaled 10 while the camera gets 10 * 1.2 = 12, the factor RatioRules
    // expects at ratio 0.5.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 12.f);
    EXPECT_EQ(mgr.defaultPos, glm::vec3(0, 20, -12));
    EXPECT_EQ(mgr.targetPos, mgr.defaultPos);
    // The view direction scaled to reach the ground from the camera's height.
    glm::vec3 f = camera->transform().Forward();
    // Dividing by f.y makes the expected vector's y exactly 20, whatever the pitch.
    EXPECT_NEAR(glm::length(mgr.cameraDir - f * (20.f / f.y)), 0.f, 1e-4f);
}

TEST_F(CameraViewMgrTest, ShowCameraSwitchesOnlyOnChangeAndCanCtrlCountsWindows) {
    Camera* camera = MainCamera();
    CameraViewMgr& mgr = CameraViewMgr::Instance();
    mgr.Init();
    int windows = 0;
    // Captured by reference, so later changes to the local count show up in the next CanCtrl call
    // without registering again.
    mgr.SetOpenWindowCounter([&] { return windows; });
    EXPECT_TRUE(mgr.CanCtrl());
    windows = 3;
    EXPECT_FALSE(mgr.CanCtrl());
    windows = 2;
    mgr.ShowCamera(false);
    EXPECT_FALSE(camera->Enabled());
    EXPECT_FALSE(mgr.CanCtrl());
    mgr.ShowCamera(true);
    EXPECT_TRUE(camera->Enabled());
    EXPECT_EQ(mgr.MainCamera(), camera);  // still found while switched off and on
}

TEST_F(CameraViewMgrTest, WithoutACameraItLogsAndStillFitsTheRatio) {
    engine::LogCapture capture;
    engine::Screen::SetSize(1500, 2000);  // ratio 0.75
    CameraViewMgr& mgr = CameraViewMgr::Instance();
    mgr.Init();
    EXPECT_TRUE(capture.Contains("m_camera is not find"));
    EXPECT_TRUE(mgr.IsPad());
    EXPECT_FLOAT_EQ(mgr.fov, 61.f);
    // Drops the message from Init, so the next match can only come from ShowCamera.
    capture.Clear();
    mgr.ShowCamera(false);
    EXPECT_TRUE(capture.Contains("m_camera is not find"));
    EXPECT_FALSE(mgr.CanCtrl());
}

// The game's own camera on the three screen shapes we design for: every point a player must see
// (the bottom road, the lot, the spots, the queue to its last passenger's head) lands on screen in
// the band the interface leaves free between the top bar (coins, level, progress) and the prop bar.
TEST_F(CameraViewMgrTest, TheGameCameraFramesThePlayingAreaBetweenTheBars) {
    struct Shape {
        int width, height;
        float topBar, propBar;  // shares of the screen height, from the top, that the bars cover
    };
    // The ratios are 0.5625, 0.75 and about 0.46, one for each branch of the ratio rules: middle,
    // pad and tall.
    const Shape shapes[] = {
        {1080, 1920, 0.17f, 0.865f}, {768, 1024, 0.17f, 0.9f}, {1080, 2340, 0.165f, 0.865f}};
    struct Point {
        const char* what;
        glm::vec3 at;
    };
    const Point points[] = {
        {"bottom road, outer kerb", {0.f, 0.f, -10.f}},
        {"lot, near corner", {-6.7f, 0.f, -7.8f}},
        {"lot, far corner", {6.7f, 0.f, 4.3f}},
        {"spots, far end", {-6.3f, 0.f, 9.9f}},
        {"queue head", {-5.6f, 1.7f, 11.4f}},
        {"queue corner", {4.9f, 1.7f, 11.4f}},
        {"last passenger of the queue", {4.9f, 1.7f, 11.4f + 9 * 0.7f}},
    };
    for (const Shape& shape : shapes) {
        engine::Screen::SetSize(shape.width, shape.height);
        kerbside::EnsureMainCamera();
        CameraViewMgr& mgr = CameraViewMgr::Instance();
        mgr.Init();
        Camera* camera = mgr.MainCamera();
        ASSERT_NE(camera, nullptr);
        for (const Point& p : points) {
            const glm::vec3 v = camera->WorldToViewportPoint(p.at);
            // Viewport y grows upwards but the bar shares count from the top: v.y of 0.8 becomes
            // 0.2, just below a top bar ending at 0.17.
            const float fromTop = 1.f - v.y;
            EXPECT_GT(fromTop, shape.topBar)
                << p.what << " under the top bar at " << shape.width << "x" << shape.height;
            EXPECT_LT(fromTop, shape.propBar)
                << p.what << " under the prop bar at " << shape.width << "x" << shape.height;
            EXPECT_GT(v.x, 0.f) << p.what << " off the left edge at " << shape.width << "x"
                                << shape.height;
            EXPECT_LT(v.x, 1.f) << p.what << " off the right edge at " << shape.width << "x"
                                << shape.height;
        }
        // The next shape needs a freshly fitted camera, so both the manager and the scene are
        // emptied here.
        CameraViewMgr::ResetInstanceForTests();
        engine::Scene::Get().Clear();
    }
}

}  // namespace
