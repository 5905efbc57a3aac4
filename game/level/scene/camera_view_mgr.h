#pragma once
// CameraViewMgr: fits the level scene's main camera to the screen's shape once at start-up,
// tells the windows whether the device is a tablet, lends its field of view to the other 3D
// scenes (city, piggy bank, advert television), and switches the main camera off while one of
// those full-screen scenes is shown.
//
// Ratio rules (ratio = screen width / height):
//   above 0.74 (tablets):  window scale 1.1, field of view 61, bottom-panel offset -20
//   above 0.56:            window scale 1.0, field of view 60, offset 0
//   otherwise (tall):      window scale 1.2, field of view (0.56 - ratio) x 99.5 + 60,
//                          offset (0.56 - ratio) x 636.3635
#include <functional>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "game/base/singleton.h"

namespace engine {
class Camera;
}

namespace kerbside {

class CameraViewMgr : public Singleton<CameraViewMgr> {
public:
    static constexpr float PAD_RATIO = 0.74f;

    // Once at start-up, before the other view managers: takes the main camera and fits it.
    void Init();
    void InitMsg() {}
    void ClearMsg() {}
    void Clear() {}
    void Update() {}

    // The values of the ratio rules above, without touching a camera.
    void ApplyRatio(float screenRatio);

    bool IsPad() const { return ratio > PAD_RATIO; }
    // Turns the main camera on or off (only when its state differs).
    void ShowCamera(bool show);
    // The camera is on and fewer than three windows are open.
    bool CanCtrl() const;
    // How many windows are open; the window manager sets it (none set: no windows).
    void SetOpenWindowCounter(std::function<int()> counter) {
        openWindowCount = std::move(counter);
    }

    // The main camera, or nullptr when it is gone.
    engine::Camera* MainCamera() const;

    engine::ObjectRef m_camera;
    glm::vec3 defaultPos{0.f};
    glm::vec3 lastPos{0.f};
    glm::vec3 targetPos{0.f};
    float orthographicSize = 1.2f;
    glm::vec3 cameraDir{0.f};
    float windowScale = 1.f;
    float fov = 60.f;
    float ratio = 0.f;
    float YOffset = 0.f;

private:
    friend class Singleton<CameraViewMgr>;
    CameraViewMgr() = default;
    std::function<int()> openWindowCount;
};

}  // namespace kerbside
