#pragma once
// Something the interface draws on a node: the base of images, text and the tutorial's hollow-out
// cover. A graphic with raycastTarget set takes taps inside its shape, even when fully transparent
// (an invisible full-screen button is how a window closes on a tap outside its content).
#include <glm/glm.hpp>

#include <memory>

#include "engine/render/draw_list.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// What a graphic needs to know while it adds its quads.
struct UiDrawContext {
    DrawList* list = nullptr;
    ClipRect clip;
    float alpha = 1.f;        // product of the group opacities above the node
    float canvasScale = 1.f;  // screen pixels per canvas unit (sharp text renders at this size)
};

class Graphic : public Component {
public:
    glm::vec4 color{1.f};
    bool raycastTarget = true;

    void SetColor(const glm::vec4& value) { color = value; }
    void SetAlpha(float a) { color.a = a; }

    // Adds this graphic's quads for the node's current layout.
    virtual void Populate(const RectTransform& rect, UiDrawContext& context) = 0;
    // Whether a screen point falls on the graphic (the rect by default).
    virtual bool HitTest(const RectTransform& rect, glm::vec2 screen) const {
        return rect.ContainsScreenPoint(screen);
    }

protected:
    // One quad over a local rectangle (y up) with texture coordinates (v down: v0 is the top).
    static void AddQuad(UiDrawContext& context, const RectTransform& rect, glm::vec2 localMin,
                        glm::vec2 localMax, glm::vec2 uv0, glm::vec2 uv1,
                        const std::shared_ptr<const Image>& texture, const glm::vec4& tint);
    // A triangle (as a quad with its last corner repeated), for fills that are not rectangles.
    static void AddTriangle(UiDrawContext& context, const RectTransform& rect,
                            const glm::vec2 local[3], const glm::vec2 uv[3],
                            const std::shared_ptr<const Image>& texture, const glm::vec4& tint);
};

}  // namespace engine
