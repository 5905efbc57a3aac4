#pragma once
// The tutorial's spotlight: a dimming cover over its whole rectangle with a hole over the inner
// rectangle (inner_trans, the spotlight frame), drawn on the engine's hollow-out cover. With
// realtimeRefresh the hole is measured again every frame, so it follows the frame while the
// frame shrinks onto its target; with ShowHollowOut off the cover fills its whole rectangle.
//
// The hole is the frame's rectangle; the frame's own picture rounds it off. Radius and
// TriangleNum are kept as authored (the cover's corners are square).
//
// Template block:
//   { "type": "UIHollowOutImage", "inner": "Root", "color": [0, 0, 0, 0.6],
//     "realtimeRefresh": true, "showHollowOut": true, "raycastTarget": false }
// "inner" is a path below the cover's own node.
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/hollow_out.h"
#include "engine/ui/rect_transform.h"

namespace kerbside {

class UIHollowOutImage : public engine::HollowOut {
public:
    float Radius = 10.f;
    int TriangleNum = 6;
    const engine::RectTransform* inner_trans = nullptr;
    const engine::RectTransform* outer_trans = nullptr;
    // The corners of the hole and of the cover, in the cover's local units, as last measured.
    glm::vec2 inner_rt{0.f}, inner_lb{0.f}, outer_rt{0.f}, outer_lb{0.f};
    bool realtimeRefresh = true;
    bool ShowHollowOut = true;
    // The authored path of inner_trans, found when the cover first measures.
    std::string innerPath;

    // Measures the hole (inner_trans) and the cover (its own rectangle).
    void CalcBounds();

    void Populate(const engine::RectTransform& rect, engine::UiDrawContext& context) override;

    // Registers the "UIHollowOutImage" template block.
    static void RegisterFactory();

private:
    void ApplyHole();
    bool measured = false;
};

}  // namespace kerbside
