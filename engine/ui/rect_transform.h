#pragma once
// Rect layout of an interface node, the way phone interface kits do it.
//
// A node's rectangle is placed inside its parent's rectangle by anchors (fractions of the parent
// rect, min and max), grown by sizeDelta, and offset by anchoredPosition measured from the anchor
// point to the node's pivot. Units are canvas units (the 1080×1920 reference space), y up.
// The node's Transform still counts on top of that: its local position is an extra offset in
// canvas units and its local scale and z rotation apply around the pivot, so window animations
// that move or scale a node need no knowledge of the layout.
//
// The results (LocalRect, ToScreen) are written by the interface's layout pass each frame.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

struct UiRect {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.f};
    glm::vec2 anchoredPosition{0.f};

    // Anchors to the parent's corners with no margin: the node covers its parent.
    void SetStretch();
    // Anchors at one point of the parent (both anchors equal) with a fixed size.
    void SetAnchored(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0.f));

    // The node's own rectangle in its local space (pivot at the origin), from the last layout.
    const UiRect& LocalRect() const { return localRect; }
    glm::vec2 Size() const { return localRect.Size(); }
    // Local space → screen pixels (x right, y down), from the last layout.
    const glm::mat3& ToScreen() const { return toScreen; }
    glm::vec2 LocalToScreen(glm::vec2 local) const;
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    // Corners in screen pixels: top-left, top-right, bottom-right, bottom-left.
    void ScreenCorners(glm::vec2 out[4]) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;
    // Placement of the node's rectangle relative to the given parent rect (parent local space):
    // where the pivot lands and the size. Used by the layout pass.
    void Resolve(const UiRect& parentRect, glm::vec2& pivotPosition, glm::vec2& size) const;

    // Written by the layout pass.
    void SetLayoutResult(const UiRect& rect, const glm::mat3& localToScreen);
    unsigned LayoutVersion() const { return layoutVersion; }

private:
    UiRect localRect{{-50.f, -50.f}, {50.f, 50.f}};
    glm::mat3 toScreen{1.f};
    unsigned layoutVersion = 0;
};

}  // namespace engine
