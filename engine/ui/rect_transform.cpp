/*
 * Converts anchors and offsets to a rectangle and maps points between local space and the screen.
 * Resolve reads the public placement fields, while the point conversions read only what
 * SetLayoutResult stored, so a changed anchor shows in them after the next layout.
 */
#include "engine/ui/rect_transform.h"

namespace engine {

void RectTransform::SetStretch() {
    anchorMin = glm::vec2(0.f);
    anchorMax = glm::vec2(1.f);
    sizeDelta = glm::vec2(0.f);
    anchoredPosition = glm::vec2(0.f);
}

void RectTransform::SetAnchored(glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const {
    glm::vec3 p = toScreen * glm::vec3(local, 1.f);
    return {p.x, p.y};
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    float det = glm::determinant(toScreen);
    // A singular matrix has no inverse; the far-off point lies outside any ordinary rect, so
    // ContainsScreenPoint answers false.
    if (det > -1e-12f && det < 1e-12f) return glm::vec2(1e30f);  // scaled to nothing
    glm::vec3 p = glm::inverse(toScreen) * glm::vec3(screen, 1.f);
    return {p.x, p.y};
}

void RectTransform::ScreenCorners(glm::vec2 out[4]) const {
    out[0] = LocalToScreen({localRect.min.x, localRect.max.y});
    out[1] = LocalToScreen({localRect.max.x, localRect.max.y});
    out[2] = LocalToScreen({localRect.max.x, localRect.min.y});
    out[3] = LocalToScreen({localRect.min.x, localRect.min.y});
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    return localRect.Contains(ScreenToLocal(screen));
}

void RectTransform::Resolve(const UiRect& parentRect, glm::vec2& pivotPosition,
                            glm::vec2& size) const {
    glm::vec2 parentSize = parentRect.Size();
    glm::vec2 a0 = parentRect.min + anchorMin * parentSize;
    glm::vec2 a1 = parentRect.min + anchorMax * parentSize;
    // Parent 0 to 1000 wide, anchors 0 and 1, sizeDelta -100 and pivot 0.5 give a width of 900 and
    // a pivot at 500. A negative result becomes zero.
    size = glm::max(a1 - a0 + sizeDelta, glm::vec2(0.f));
    pivotPosition = a0 + (a1 - a0) * pivot + anchoredPosition;
}

void RectTransform::SetLayoutResult(const UiRect& rect, const glm::mat3& localToScreen) {
    localRect = rect;
    toScreen = localToScreen;
    layoutVersion++;
}

}  // namespace engine
