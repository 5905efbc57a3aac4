#include "game/level/scene/camera_view_mgr.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/camera.h"

namespace kerbside {
namespace {
constexpr float PHONE_RATIO = 0.56f;
constexpr float TALL_FOV_PER_RATIO = 99.5f;
constexpr float TALL_OFFSET_PER_RATIO = 636.3635f;
}  // namespace

engine::Camera* CameraViewMgr::MainCamera() const {
    engine::GameObject* o = m_camera.Get();
    return o ? o->GetComponent<engine::Camera>() : nullptr;
}

void CameraViewMgr::ApplyRatio(float screenRatio) {
    ratio = screenRatio;
    if (ratio > PAD_RATIO) {
        windowScale = 1.1f;
        fov = 61.f;
        YOffset = -20.f;
    } else if (ratio > PHONE_RATIO) {
        windowScale = 1.f;
        fov = 60.f;
        YOffset = 0.f;
    } else {
        windowScale = 1.2f;
        fov = (PHONE_RATIO - ratio) * TALL_FOV_PER_RATIO + 60.f;
        YOffset = (PHONE_RATIO - ratio) * TALL_OFFSET_PER_RATIO;
    }
}

void CameraViewMgr::Init() {
    engine::Camera* camera = engine::Camera::Main();
    m_camera = camera ? engine::ObjectRef(&camera->gameObject()) : engine::ObjectRef();
    // Screen sizes are at least one pixel each, so the ratio is always defined.
    ApplyRatio(static_cast<float>(engine::Screen::Width()) /
               static_cast<float>(engine::Screen::Height()));
    if (!camera) {
        // Without a camera only the ratio values exist; windows and other scenes still use them.
        engine::Log::Error("m_camera is not find");
        return;
    }
    orthographicSize = camera->orthographicSize;
    camera->orthographicSize = orthographicSize * windowScale;
    engine::Transform& t = camera->transform();
    defaultPos = targetPos = t.Position();
    glm::vec3 forward = t.Forward();
    // A camera looking level has no ground point along its view; keep the bare direction then.
    cameraDir = std::abs(forward.y) > 1e-6f ? forward * (defaultPos.y / forward.y) : forward;
    camera->fieldOfView = fov;
}

void CameraViewMgr::ShowCamera(bool show) {
    engine::Camera* camera = MainCamera();
    if (!camera) {
        engine::Log::Error("m_camera is not find");
        return;
    }
    if (camera->Enabled() != show) camera->SetEnabled(show);
}

bool CameraViewMgr::CanCtrl() const {
    engine::Camera* camera = MainCamera();
    int open = openWindowCount ? openWindowCount() : 0;
    return camera && camera->Enabled() && open < 3;
}

}  // namespace kerbside
