#include "game/level/scene/camera_view_mgr.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene.h"

namespace {

using engine::Camera;
using kerbside::CameraViewMgr;

struct CameraViewMgrTest : testing::Test {
    void TearDown() override {
        CameraViewMgr::ResetInstanceForTests();
        engine::Scene::Get().Clear();
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    }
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
        {0.75f, 61.f, 1.1f, -20.f, true},
        {0.7401f, 61.f, 1.1f, -20.f, true},
        {0.74f, 60.f, 1.f, 0.f, false},
        {0.5625f, 60.f, 1.f, 0.f, false},
        {0.56f, 60.f, 1.2f, 0.f, false},  // exactly 0.56 falls to the tall branch
        {0.5f, 65.97f, 1.2f, 38.1818f, false},
    };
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
    EXPECT_FLOAT_EQ(camera->orthographicSize, 12.f);
    EXPECT_EQ(mgr.defaultPos, glm::vec3(0, 20, -12));
    EXPECT_EQ(mgr.targetPos, mgr.defaultPos);
    // The view direction scaled to reach the ground from the camera's height.
    glm::vec3 f = camera->transform().Forward();
    EXPECT_NEAR(glm::length(mgr.cameraDir - f * (20.f / f.y)), 0.f, 1e-4f);
}

TEST_F(CameraViewMgrTest, ShowCameraSwitchesOnlyOnChangeAndCanCtrlCountsWindows) {
    Camera* camera = MainCamera();
    CameraViewMgr& mgr = CameraViewMgr::Instance();
    mgr.Init();
    int windows = 0;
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
    capture.Clear();
    mgr.ShowCamera(false);
    EXPECT_TRUE(capture.Contains("m_camera is not find"));
    EXPECT_FALSE(mgr.CanCtrl());
}

}  // namespace
