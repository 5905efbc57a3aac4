#pragma once
// A scroll view along one axis: the content node (a child of the viewport, anchored at its top,
// or at its left for a horizontal view) moves under the finger, keeps gliding with inertia after
// release and springs back when pulled past either end. The viewport clips what lies outside it.
//
// Offsets are in canvas units: 0 shows the top (left) of the content, MaxOffset() its bottom
// (right end).
//
// Views nest: a horizontal carousel inside a vertical list. The interface gives a drag to the
// innermost view whose axis the finger's first movement mostly follows, so a sideways swipe
// pages the carousel and an upward one scrolls the list through it.
#include <glm/glm.hpp>

#include <functional>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollRect : public PointerTarget {
public:
    enum class Axis { Vertical, Horizontal };
    Axis axis = Axis::Vertical;
    bool inertia = true;
    // Share of the speed kept after one second of gliding.
    float decelerationRate = 0.135f;
    // Seconds (roughly) to spring back after an overscroll.
    float elasticity = 0.1f;
    // Paths below this node; resolved on first use when the nodes are not set directly.
    std::string contentPath = "Viewport/Content";
    std::string viewportPath = "Viewport";

    void SetContent(RectTransform* content);
    void SetViewport(RectTransform* viewport);
    RectTransform* Content();
    RectTransform* Viewport();

    float Offset();
    void SetOffset(float offset);
    float MaxOffset();
    // 1 at the top, 0 at the bottom, like the scroll bars of phone toolkits.
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    // 0 at the left end, 1 at the right end (horizontal views).
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    float Velocity() const { return velocity; }
    bool IsDragging() const { return dragging; }
    void StopMovement() { velocity = 0.f; }

    // Advances gliding and springing back; the interface calls it once per frame.
    void Tick(float dt);

    // Told when a drag of this view begins and ends (a pager snaps to its pages).
    std::function<void()> onBeginDrag;
    std::function<void()> onEndDrag;

    bool HandlesDrag() const override { return true; }
    bool FollowsDrag(glm::vec2 screenDelta) const override;
    void OnBeginDrag(glm::vec2 screen) override;
    void OnDrag(glm::vec2 screen) override;
    void OnEndDrag(glm::vec2 screen) override;

private:
    // The pointer along the axis, signed so that a larger value means a larger offset.
    float PointerAlong(glm::vec2 screen);
    float RubberBand(float overshoot, float viewSize) const;
    ObjectRef contentRef, viewportRef;
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool dragging = false;
    float dragStartPointer = 0.f;
    float dragStartOffset = 0.f;
    float prevOffset = 0.f;
    float velocity = 0.f;
};

}  // namespace engine
