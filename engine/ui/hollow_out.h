#pragma once
// The tutorial's cover: a dimming colour over its whole rect except a hole over the thing the
// player should tap. Taps inside the hole pass through to what lies behind; taps elsewhere are
// caught by the cover.
#include <glm/glm.hpp>

#include <functional>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

namespace engine {

class HollowOut : public Graphic {
public:
    HollowOut() { color = glm::vec4(0.f, 0.f, 0.f, 0.6f); }

    // The hole follows an interface node (its screen bounds grown by `padding` canvas units) ...
    void SetTarget(const RectTransform* target, float padding = 0.f);
    // ... or is given in screen pixels (for a 3D object projected to the screen).
    void SetHoleScreenRect(const ClipRect& rect);
    void ClearHole();
    bool HasHole() const;
    // The hole in screen pixels as of the last layout.
    ClipRect HoleScreenRect() const;

    void Populate(const RectTransform& rect, UiDrawContext& context) override;
    bool HitTest(const RectTransform& rect, glm::vec2 screen) const override;

private:
    ObjectRef targetRef;
    const RectTransform* target = nullptr;
    float padding = 0.f;
    bool fixedHole = false;
    ClipRect hole{0.f, 0.f, 0.f, 0.f};
    mutable float canvasScale = 1.f;
};

// Keeps an interface node over a point of the 3D world: each layout the world point is projected
// to the screen by the given function and the node's anchored position follows it.
class WorldFollower : public Component {
public:
    // The projection maps a world position to screen pixels (x right, y down) and a depth; a depth
    // below 0 means behind the camera, and the node is then hidden.
    void SetProjection(std::function<glm::vec3(const glm::vec3&)> projection) {
        project = std::move(projection);
    }
    void SetWorldPosition(const glm::vec3& position) {
        worldPosition = position;
        followTarget = ObjectRef();
    }
    void SetWorldTarget(const GameObject* target, const glm::vec3& offset = glm::vec3(0.f)) {
        followTarget = ObjectRef(target);
        worldOffset = offset;
    }
    // Offset on screen, in canvas units, added after projecting.
    glm::vec2 screenOffset{0.f};
    bool IsBehindCamera() const { return behind; }

    // Called by the layout pass before the node's rect is resolved.
    void Follow(RectTransform& self, const UiRect& parentRect, const glm::mat3& parentToScreen);

private:
    std::function<glm::vec3(const glm::vec3&)> project;
    glm::vec3 worldPosition{0.f};
    glm::vec3 worldOffset{0.f};
    ObjectRef followTarget;
    bool behind = false;
};

}  // namespace engine
