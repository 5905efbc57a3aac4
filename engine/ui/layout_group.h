#pragma once
// Layout groups place their active children in a column, a row or a grid, from the top-left,
// each time the interface lays out (so adding a child rebuilds the layout on the next pass;
// UiSystem::ForceLayout does it at once). With fitContent the group also sizes itself to its
// children along its main axis, which is what the content of a scroll view wants.
#include <glm/glm.hpp>

#include "engine/ui/rect_transform.h"

namespace engine {

class LayoutGroup : public Component {
public:
    glm::vec4 padding{0.f};  // left, right, top, bottom
    float spacing = 0.f;
    // Where the block of children sits when it is smaller than the group (0 left/top, 0.5 centre,
    // 1 right/bottom).
    glm::vec2 childAlignment{0.f, 0.f};
    // Stretch children across the group (width in a column, height in a row).
    bool controlChildCrossSize = false;
    bool fitContent = false;

    // Before the group's own rect is resolved: size it to its children when fitting.
    virtual void Fit(RectTransform& self, const UiRect& parentRect) = 0;
    // After: place the children inside the group's rect.
    virtual void Arrange(RectTransform& self) = 0;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    void Fit(RectTransform& self, const UiRect& parentRect) override;
    void Arrange(RectTransform& self) override;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    void Fit(RectTransform& self, const UiRect& parentRect) override;
    void Arrange(RectTransform& self) override;
};

class GridLayoutGroup : public LayoutGroup {
public:
    glm::vec2 cellSize{100.f};
    glm::vec2 cellSpacing{0.f};
    // Columns; 0: as many as fit in the width.
    int constraintCount = 0;

    int Columns(const RectTransform& self) const;
    void Fit(RectTransform& self, const UiRect& parentRect) override;
    void Arrange(RectTransform& self) override;
};

}  // namespace engine
