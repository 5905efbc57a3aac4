/*
 * Draws a cover with a rectangular gap, and separately places a node over a projected world point.
 * The gap is either a fixed screen rectangle or the bounds of a target node; Populate and HitTest
 * both read it through HoleScreenRect, so drawing and taps follow the same rule. Populate also
 * stores the canvas scale that the padding needs.
 */
#include "engine/ui/hollow_out.h"

namespace engine {

void HollowOut::SetTarget(const RectTransform* value, float pad) {
    target = value;
    // The raw pointer is dereferenced only while this reference tests true, so the two must be set
    // and cleared together.
    targetRef = value ? ObjectRef(&value->gameObject()) : ObjectRef();
    padding = pad;
    fixedHole = false;
}

void HollowOut::SetHoleScreenRect(const ClipRect& rect) {
    hole = rect;
    fixedHole = true;
    target = nullptr;
    targetRef = ObjectRef();
}

void HollowOut::ClearHole() {
    fixedHole = false;
    target = nullptr;
    targetRef = ObjectRef();
}

bool HollowOut::HasHole() const {
    return fixedHole || (target && targetRef);
}

ClipRect HollowOut::HoleScreenRect() const {
    if (fixedHole) return hole;
    if (!target || !targetRef) return {0.f, 0.f, 0.f, 0.f};
    glm::vec2 c[4];
    target->ScreenCorners(c);
    ClipRect r{c[0].x, c[0].y, c[0].x, c[0].y};
    for (auto& p : c) {
        r.x0 = glm::min(r.x0, p.x);
        r.y0 = glm::min(r.y0, p.y);
        r.x1 = glm::max(r.x1, p.x);
        r.y1 = glm::max(r.y1, p.y);
    }
    // Padding is in canvas units, the corners in pixels: 10 units at a scale of 1.5 add 15 pixels
    // on each side.
    float pad = padding * canvasScale;
    return {r.x0 - pad, r.y0 - pad, r.x1 + pad, r.y1 + pad};
}

void HollowOut::Populate(const RectTransform& rect, UiDrawContext& context) {
    canvasScale = context.canvasScale;
    UiRect r = rect.LocalRect();
    if (!HasHole()) {
        AddQuad(context, rect, r.min, r.max, {0.f, 0.f}, {1.f, 1.f}, nullptr, color);
        return;
    }
    ClipRect h = HoleScreenRect();
    // The hole in the cover's local space (the cover is not rotated).
    glm::vec2 a = rect.ScreenToLocal({h.x0, h.y1}), b = rect.ScreenToLocal({h.x1, h.y0});
    // Clamping keeps the strips inside the cover when the hole reaches past its edge; a strip left
    // without width or height is dropped by AddQuad.
    glm::vec2 hmin = glm::clamp(glm::min(a, b), r.min, r.max),
              hmax = glm::clamp(glm::max(a, b), r.min, r.max);
    AddQuad(context, rect, {r.min.x, hmax.y}, r.max, {0.f, 0.f}, {1.f, 1.f}, nullptr,
            color);  // above
    AddQuad(context, rect, r.min, {r.max.x, hmin.y}, {0.f, 0.f}, {1.f, 1.f}, nullptr,
            color);  // below
    // The side strips span only the hole's height, so no two strips overlap; overlapping
    // translucent quads would show as darker bands.
    AddQuad(context, rect, {r.min.x, hmin.y}, {hmin.x, hmax.y}, {0.f, 0.f}, {1.f, 1.f}, nullptr,
            color);
    AddQuad(context, rect, {hmax.x, hmin.y}, {r.max.x, hmax.y}, {0.f, 0.f}, {1.f, 1.f}, nullptr,
            color);
}

bool HollowOut::HitTest(const RectTransform& rect, glm::vec2 screen) const {
    if (!rect.ContainsScreenPoint(screen)) return false;
    return !(HasHole() && HoleScreenRect().Contains(screen));
}

void WorldFollower::Follow(RectTransform& self, const UiRect& parentRect,
                           const glm::mat3& parentToScreen) {
    if (!project) return;
    glm::vec3 world = worldPosition;
    if (followTarget) {
        if (GameObject* t = followTarget.Get()) world = t->transform().Position() + worldOffset;
    }
    glm::vec3 s = project(world);
    behind = s.z < 0.f;
    float det = glm::determinant(parentToScreen);
    // A collapsed parent, at zero scale for example, has no inverse; the node keeps its last
    // anchored position.
    if (det > -1e-12f && det < 1e-12f) return;
    glm::vec3 local = glm::inverse(parentToScreen) * glm::vec3(s.x, s.y, 1.f);
    glm::vec2 anchor =
        parentRect.min +
        (self.anchorMin + (self.anchorMax - self.anchorMin) * self.pivot) * parentRect.Size();
    glm::vec2 extra{self.transform().LocalPosition().x, self.transform().LocalPosition().y};
    self.anchoredPosition = glm::vec2(local.x, local.y) - anchor - extra + screenOffset;
}

}  // namespace engine
