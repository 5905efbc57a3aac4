#pragma once
// The hit test of one interface canvas: the toolkit's graphic hit test (the topmost graphic under
// the point, skipping graphics below groups that do not block taps and graphics that take no
// taps), limited to this canvas. Its camera is TargetCamera when one is assigned; otherwise it
// would be the canvas's event camera, but our canvases are screen canvases, drawn over everything
// with no camera, so there is none.
#include <glm/glm.hpp>

#include "engine/scene/camera.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace kerbside {

class KestroGraphicRaycaster : public engine::Component {
public:
    engine::Camera* TargetCamera = nullptr;

    void Awake() override;
    engine::Canvas* canvas() const { return cachedCanvas; }
    // TargetCamera (a screen canvas has no event camera to fall back to).
    engine::Camera* eventCamera() const { return TargetCamera; }
    // The topmost graphic of this canvas under the screen point, or nullptr (from the last layout).
    engine::Graphic* Raycast(glm::vec2 screen) const;

private:
    engine::Canvas* cachedCanvas = nullptr;
};

}  // namespace kerbside
