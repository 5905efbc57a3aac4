/*
 * Builds the quads that graphics append to the draw list, turning local corners into screen points
 * and storing the context's clip and opacity in each quad.
 */
#include "engine/ui/graphic.h"

namespace engine {

void Graphic::AddQuad(UiDrawContext& context, const RectTransform& rect, glm::vec2 localMin,
                      glm::vec2 localMax, glm::vec2 uv0, glm::vec2 uv1,
                      const std::shared_ptr<const Image>& texture, const glm::vec4& tint) {
    // Empty or inverted rectangles are dropped, so callers may pass strips of zero width
    // unchecked.
    if (!context.list || localMax.x <= localMin.x || localMax.y <= localMin.y) return;
    DrawQuad q;
    q.texture = texture;
    // Corners run clockwise from the top left; the top edge, localMax.y, takes uv0.y because v
    // grows downwards.
    q.v[0] = {rect.LocalToScreen({localMin.x, localMax.y}), {uv0.x, uv0.y}};
    q.v[1] = {rect.LocalToScreen({localMax.x, localMax.y}), {uv1.x, uv0.y}};
    q.v[2] = {rect.LocalToScreen({localMax.x, localMin.y}), {uv1.x, uv1.y}};
    q.v[3] = {rect.LocalToScreen({localMin.x, localMin.y}), {uv0.x, uv1.y}};
    q.color = tint;
    // Group opacity scales the alpha only: a tint alpha of 0.6 under a context alpha of 0.5 gives
    // 0.3.
    q.color.a *= context.alpha;
    q.clip = context.clip;
    context.list->quads.push_back(std::move(q));
}

void Graphic::AddTriangle(UiDrawContext& context, const RectTransform& rect,
                          const glm::vec2 local[3], const glm::vec2 uv[3],
                          const std::shared_ptr<const Image>& texture, const glm::vec4& tint) {
    if (!context.list) return;
    DrawQuad q;
    q.texture = texture;
    for (int i = 0; i < 3; ++i) q.v[i] = {rect.LocalToScreen(local[i]), uv[i]};
    q.v[3] = q.v[2];
    q.color = tint;
    q.color.a *= context.alpha;
    q.clip = context.clip;
    context.list->quads.push_back(std::move(q));
}

}  // namespace engine
