/*
 * Scrolls a content node along one axis by writing its anchoredPosition, which is the only place
 * the offset is stored. A drag records where the pointer and the offset were, then places the
 * content from those; meanwhile Tick measures the speed. After release Tick uses that speed to
 * glide, or springs the content back when it lies past an end.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

namespace engine {

void ScrollRect::SetContent(RectTransform* value) {
    content = value;
    // The reference is kept beside the raw pointer, and Content() returns the cached pointer only
    // while both test true. Otherwise it looks the path up again, on each call until a node is
    // found.
    contentRef = value ? ObjectRef(&value->gameObject()) : ObjectRef();
}

void ScrollRect::SetViewport(RectTransform* value) {
    viewport = value;
    viewportRef = value ? ObjectRef(&value->gameObject()) : ObjectRef();
}

RectTransform* ScrollRect::Content() {
    if (content && contentRef) return content;
    Transform* t = transform().Find(contentPath);
    SetContent(t ? t->gameObject().GetOrAddComponent<RectTransform>() : nullptr);
    return content;
}

RectTransform* ScrollRect::Viewport() {
    if (viewport && viewportRef) return viewport;
    Transform* t = viewportPath.empty() ? nullptr : transform().Find(viewportPath);
    // Without a node at the path, this node itself serves as the viewport.
    SetViewport(t ? t->gameObject().GetOrAddComponent<RectTransform>()
                  : gameObject().GetOrAddComponent<RectTransform>());
    return viewport;
}

float ScrollRect::Offset() {
    RectTransform* c = Content();
    if (!c) return 0.f;
    // Content moves up to show more of a list, and left to show more of a row.
    return axis == Axis::Vertical ? c->anchoredPosition.y : -c->anchoredPosition.x;
}

void ScrollRect::SetOffset(float offset) {
    RectTransform* c = Content();
    if (!c) return;
    if (axis == Axis::Vertical)
        c->anchoredPosition.y = offset;
    else
        c->anchoredPosition.x = -offset;
}

float ScrollRect::MaxOffset() {
    RectTransform* c = Content();
    RectTransform* v = Viewport();
    if (!c || !v) return 0.f;
    const int i = axis == Axis::Vertical ? 1 : 0;
    // Content 3000 high in a view of 1200 gives 1800; content that fits gives 0. Sizes come from
    // the last layout, so children added since then do not count yet.
    return glm::max(0.f, c->Size()[i] - v->Size()[i]);
}

float ScrollRect::VerticalNormalizedPosition() {
    float m = MaxOffset();
    // Offset 450 of 1800 gives 0.75.
    return m <= 0.f ? 1.f : 1.f - glm::clamp(Offset() / m, 0.f, 1.f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetOffset((1.f - glm::clamp(value, 0.f, 1.f)) * MaxOffset());
    velocity = 0.f;
}

float ScrollRect::HorizontalNormalizedPosition() {
    float m = MaxOffset();
    return m <= 0.f ? 0.f : glm::clamp(Offset() / m, 0.f, 1.f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetOffset(glm::clamp(value, 0.f, 1.f) * MaxOffset());
    velocity = 0.f;
}

// An exact diagonal goes to the vertical view: it accepts equality and the horizontal one does
// not.
bool ScrollRect::FollowsDrag(glm::vec2 d) const {
    return axis == Axis::Vertical ? std::fabs(d.y) >= std::fabs(d.x)
                                  : std::fabs(d.x) > std::fabs(d.y);
}

float ScrollRect::PointerAlong(glm::vec2 screen) {
    RectTransform* v = Viewport();
    if (!v) return 0.f;
    // Measured in the viewport's space, which the scrolled content does not move, and in canvas
    // units like the offsets.
    glm::vec2 local = v->ScreenToLocal(screen);
    // A finger moving left pulls the row's later part into view.
    return axis == Axis::Vertical ? local.y : -local.x;
}

float ScrollRect::RubberBand(float overshoot, float viewSize) const {
    // Pulling past an end moves the content less and less (never more than the view's size).
    if (viewSize <= 0.f) return 0.f;
    // In a view of 1000, a pull of 100 moves the content about 52 and a pull of 1000 about 355.
    return (1.f - 1.f / (std::fabs(overshoot) * 0.55f / viewSize + 1.f)) * viewSize *
           (overshoot < 0.f ? -1.f : 1.f);
}

void ScrollRect::OnBeginDrag(glm::vec2 screen) {
    dragging = true;
    velocity = 0.f;
    dragStartPointer = PointerAlong(screen);
    dragStartOffset = Offset();
    prevOffset = dragStartOffset;
    if (onBeginDrag) onBeginDrag();
}

void ScrollRect::OnDrag(glm::vec2 screen) {
    if (!dragging) return;
    float wanted = dragStartOffset + (PointerAlong(screen) - dragStartPointer);
    float maxOffset = MaxOffset();
    float viewSize = Viewport() ? Viewport()->Size()[axis == Axis::Vertical ? 1 : 0] : 0.f;
    if (wanted < 0.f)
        wanted = RubberBand(wanted, viewSize);
    else if (wanted > maxOffset)
        wanted = maxOffset + RubberBand(wanted - maxOffset, viewSize);
    SetOffset(wanted);
}

void ScrollRect::OnEndDrag(glm::vec2) {
    dragging = false;
    if (onEndDrag) onEndDrag();
}

void ScrollRect::Tick(float dt) {
    if (dt <= 0.f || !Content()) return;
    float offset = Offset();
    if (dragging) {
        // The speed the finger gave the content, smoothed over the last frames.
        float frameVelocity = (offset - prevOffset) / dt;
        // At 60 frames a second each frame closes a sixth of the gap to the new speed; from 0.1 s
        // upward the frame's speed is taken whole.
        velocity = velocity + (frameVelocity - velocity) * glm::min(1.f, dt * 10.f);
        prevOffset = offset;
        return;
    }
    float maxOffset = MaxOffset();
    float target = glm::clamp(offset, 0.f, maxOffset);
    if (target != offset) {
        // Spring back past an end; gliding stops there.
        velocity = 0.f;
        // After elasticity seconds e^-3, about 5%, of the overshoot is left, whatever the frame
        // rate. The floor of 0.01 keeps the division defined.
        float k = std::exp(-dt / glm::max(elasticity, 0.01f) * 3.f);
        offset = target + (offset - target) * k;
        if (std::fabs(offset - target) < 0.5f) offset = target;
    } else if (inertia && velocity != 0.f) {
        // Raising to dt makes the loss independent of the frame rate: 1000 units a second become
        // 135 after one second at the default rate.
        velocity *= std::pow(glm::clamp(decelerationRate, 0.f, 1.f), dt);
        if (std::fabs(velocity) < 1.f) velocity = 0.f;
        // This step may pass an end; the next Tick then takes the spring branch.
        offset += velocity * dt;
    } else {
        velocity = 0.f;
    }
    SetOffset(offset);
    prevOffset = offset;
}

}  // namespace engine
