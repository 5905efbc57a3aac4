/*
 * Sizes a group to its children and places them in a column, a row or a grid. Fit, when fitContent
 * is set, writes the group's own sizeDelta; Arrange works from the group's resulting size and sets
 * the anchors, size and position of its children. Both take their list from ActiveChildren, so
 * they count the same nodes. Padding holds left, right, top and bottom in x, y, z and w.
 */
#include "engine/ui/layout_group.h"

#include <cmath>
#include <vector>

#include "engine/scene/game_object.h"

namespace engine {

namespace {

std::vector<RectTransform*> ActiveChildren(RectTransform& self) {
    std::vector<RectTransform*> out;
    for (Transform* c : self.transform().Children()) {
        GameObject& go = c->gameObject();
        // Inactive children take neither room nor spacing, so hiding one closes its gap.
        if (!go.ActiveSelf()) continue;
        out.push_back(go.GetOrAddComponent<RectTransform>());
    }
    return out;
}

// Child sizes come from their sizeDelta: a child of a layout group is anchored at one point.
glm::vec2 ChildSize(const RectTransform& child) {
    return glm::max(child.sizeDelta, glm::vec2(0.f));
}

// Puts the child's top-left corner at (x, -y) from the group's top-left corner.
void PlaceTopLeft(RectTransform& child, const RectTransform& self, float x, float y,
                  glm::vec2 size) {
    child.anchorMin = child.anchorMax = glm::vec2(0.f, 1.f);
    child.sizeDelta = size;
    (void)self;
    // The anchored position is where the pivot lands, so the pivot's distance from the corner is
    // added: x = 10, y = 20, size 100 x 40 and a centred pivot give (60, -40).
    child.anchoredPosition =
        glm::vec2(x + child.pivot.x * size.x, -y - (1.f - child.pivot.y) * size.y);
}

// The sizeDelta a node needs on an axis to reach `size` given its anchors in the parent rect.
float SizeDeltaFor(const RectTransform& self, const UiRect& parentRect, int axis, float size) {
    // Anchors set apart already span part of the parent: with anchors 0 and 1 in a parent 500
    // high, a size of 300 needs a delta of -200.
    float span = (self.anchorMax[axis] - self.anchorMin[axis]) * parentRect.Size()[axis];
    return size - span;
}

}  // namespace

void VerticalLayoutGroup::Fit(RectTransform& self, const UiRect& parentRect) {
    if (!fitContent) return;
    auto children = ActiveChildren(self);
    float total = padding.z + padding.w;
    // Spacing counts between children only: three of height 50 with spacing 10 add 170.
    for (size_t i = 0; i < children.size(); ++i)
        total += ChildSize(*children[i]).y + (i ? spacing : 0.f);
    self.sizeDelta.y = SizeDeltaFor(self, parentRect, 1, total);
}

void VerticalLayoutGroup::Arrange(RectTransform& self) {
    auto children = ActiveChildren(self);
    glm::vec2 size = self.Size();
    float innerW = size.x - padding.x - padding.y;
    float total = 0.f;
    for (size_t i = 0; i < children.size(); ++i)
        total += ChildSize(*children[i]).y + (i ? spacing : 0.f);
    // Alignment shares out only the room left over: size 400, no padding, total 170 and alignment
    // 0.5 start at 115. Content taller than the group starts at the top padding and runs past the
    // bottom.
    float y = padding.z + glm::max(0.f, size.y - padding.z - padding.w - total) * childAlignment.y;
    for (RectTransform* c : children) {
        glm::vec2 s = ChildSize(*c);
        // A controlled child fills the inner width, which leaves the horizontal alignment nothing
        // to shift.
        if (controlChildCrossSize) s.x = innerW;
        float x = padding.x + (innerW - s.x) * childAlignment.x;
        PlaceTopLeft(*c, self, x, y, s);
        y += s.y + spacing;
    }
}

void HorizontalLayoutGroup::Fit(RectTransform& self, const UiRect& parentRect) {
    if (!fitContent) return;
    auto children = ActiveChildren(self);
    float total = padding.x + padding.y;
    for (size_t i = 0; i < children.size(); ++i)
        total += ChildSize(*children[i]).x + (i ? spacing : 0.f);
    self.sizeDelta.x = SizeDeltaFor(self, parentRect, 0, total);
}

void HorizontalLayoutGroup::Arrange(RectTransform& self) {
    auto children = ActiveChildren(self);
    glm::vec2 size = self.Size();
    float innerH = size.y - padding.z - padding.w;
    float total = 0.f;
    for (size_t i = 0; i < children.size(); ++i)
        total += ChildSize(*children[i]).x + (i ? spacing : 0.f);
    // Same rule as the vertical group, along x: a row too wide starts at the left padding.
    float x = padding.x + glm::max(0.f, size.x - padding.x - padding.y - total) * childAlignment.x;
    for (RectTransform* c : children) {
        glm::vec2 s = ChildSize(*c);
        if (controlChildCrossSize) s.y = innerH;
        float y = padding.z + (innerH - s.y) * childAlignment.y;
        PlaceTopLeft(*c, self, x, y, s);
        x += s.x + spacing;
    }
}

int GridLayoutGroup::Columns(const RectTransform& self) const {
    if (constraintCount > 0) return constraintCount;
    float inner = self.Size().x - padding.x - padding.y;
    // n columns need n cells but n - 1 gaps, so one gap is added to both sides: inner width 320,
    // cells 100 and spacing 10 give 330 / 110 = 3. The minimum of 1 matters because Fit and
    // Arrange divide by the result.
    return glm::max(1, int(std::floor((inner + cellSpacing.x) / (cellSize.x + cellSpacing.x))));
}

void GridLayoutGroup::Fit(RectTransform& self, const UiRect& parentRect) {
    if (!fitContent) return;
    auto children = ActiveChildren(self);
    // With a flexible column count the width must be known first: use last layout's width.
    int cols = Columns(self);
    // Rounds up: 7 children in 3 columns give 9 / 3 = 3 rows, and no children give 0 rows, leaving
    // only the padding.
    int rows = (int(children.size()) + cols - 1) / cols;
    float h = padding.z + padding.w + float(rows) * cellSize.y +
              float(glm::max(0, rows - 1)) * cellSpacing.y;
    self.sizeDelta.y = SizeDeltaFor(self, parentRect, 1, h);
}

void GridLayoutGroup::Arrange(RectTransform& self) {
    auto children = ActiveChildren(self);
    int cols = Columns(self);
    // A lone short row is aligned by the cells it has: 2 children in 4 columns move as a block of
    // 2. A short last row under full ones starts at the block's left edge.
    int used = glm::min(cols, int(children.size()));
    float blockW = float(used) * cellSize.x + float(glm::max(0, used - 1)) * cellSpacing.x;
    float innerW = self.Size().x - padding.x - padding.y;
    float x0 = padding.x + glm::max(0.f, innerW - blockW) * childAlignment.x;
    for (size_t i = 0; i < children.size(); ++i) {
        // Fills row by row, counting from 0: with 3 columns, index 7 lands in column 1 of row 2.
        int col = int(i) % cols, row = int(i) / cols;
        PlaceTopLeft(*children[i], self, x0 + float(col) * (cellSize.x + cellSpacing.x),
                     padding.z + float(row) * (cellSize.y + cellSpacing.y), cellSize);
    }
}

}  // namespace engine
