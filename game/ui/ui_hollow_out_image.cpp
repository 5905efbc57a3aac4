/*
 * Keeps the hole of a dimming cover on its inner frame and builds the component from template
 * JSON. Populate runs first at each draw: it measures or just reapplies the hole, then lets the
 * engine's cover draw itself.
 */
#include "game/ui/ui_hollow_out_image.h"

#include "engine/scene/game_object.h"
#include "engine/scene/json_fields.h"
#include "engine/scene/scene_template.h"

namespace kerbside {

void UIHollowOutImage::CalcBounds() {
    measured = true;
    outer_trans = gameObject().GetComponent<engine::RectTransform>();
    // Looked up only while unset, so a frame assigned from code wins over the authored path.
    if (!inner_trans && !innerPath.empty())
        if (engine::Transform* t = transform().Find(innerPath))
            inner_trans = t->gameObject().GetComponent<engine::RectTransform>();
    if (outer_trans) {
        const engine::UiRect r = outer_trans->LocalRect();
        outer_lb = r.min;
        outer_rt = r.max;
    }
    if (inner_trans && outer_trans) {
        glm::vec2 c[4];
        inner_trans->ScreenCorners(c);
        // Seeded with a real corner, since starting from zero would stretch the box to the origin.
        // Corners (10, 20) and (90, 60) give exactly those bounds; a rotated frame gets its
        // enclosing upright box.
        inner_lb = inner_rt = outer_trans->ScreenToLocal(c[0]);
        for (const glm::vec2& p : c) {
            const glm::vec2 local = outer_trans->ScreenToLocal(p);
            inner_lb = glm::min(inner_lb, local);
            inner_rt = glm::max(inner_rt, local);
        }
    }
    ApplyHole();
}

void UIHollowOutImage::ApplyHole() {
    if (ShowHollowOut && inner_trans)
        SetTarget(inner_trans);
    else
        ClearHole();
}

void UIHollowOutImage::Populate(const engine::RectTransform& rect, engine::UiDrawContext& context) {
    if (realtimeRefresh || !measured)
        CalcBounds();
    else
        ApplyHole();
    engine::HollowOut::Populate(rect, context);
}

void UIHollowOutImage::RegisterFactory() {
    engine::ComponentFactories::Register(
        "UIHollowOutImage", [](engine::GameObject& go, const nlohmann::json& b) {
            auto* h = go.AddComponent<UIHollowOutImage>();
            h->color = engine::JsonColor(b, "color", h->color);
            h->innerPath = engine::JsonString(b, "inner", "");
            h->Radius = engine::JsonFloat(b, "radius", h->Radius);
            h->TriangleNum = engine::JsonInt(b, "triangleNum", h->TriangleNum);
            h->realtimeRefresh = engine::JsonBool(b, "realtimeRefresh", h->realtimeRefresh);
            h->ShowHollowOut = engine::JsonBool(b, "showHollowOut", h->ShowHollowOut);
            h->raycastTarget = engine::JsonBool(b, "raycastTarget", h->raycastTarget);
        });
}

}  // namespace kerbside
