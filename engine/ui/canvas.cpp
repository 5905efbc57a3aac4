/*
 * Works out the scale between the reference resolution and a screen, and finds an object's canvas
 * by walking up its parents.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/scene/game_object.h"

namespace engine {

float Canvas::ScaleFactorFor(glm::vec2 screenSize) const {
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screenSize.x <= 0.f ||
        screenSize.y <= 0.f)
        return 1.f;
    float m = glm::clamp(matchWidthOrHeight, 0.f, 1.f);
    float logW = std::log2(screenSize.x / referenceResolution.x);
    float logH = std::log2(screenSize.y / referenceResolution.y);
    // Reference 1080 x 1920 on a 2160 x 1920 screen gives logs 1 and 0: m = 0 scales by 2, m = 1
    // by 1, m = 0.5 by about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

Canvas* Canvas::Of(const GameObject& object) {
    const Transform* t = &object.transform();
    while (t) {
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
        t = t->Parent();
    }
    return nullptr;
}

bool Canvas::IsRoot() const {
    const Transform* p = transform().Parent();
    // The search starts at the parent, since from here Of would find this canvas itself.
    return !p || Of(p->gameObject()) == nullptr;
}

}  // namespace engine
