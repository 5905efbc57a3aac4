#pragma once
// A canvas: the root of a tree of interface nodes, drawn over the 3D scene. A root canvas (one
// with no canvas above it) fills the screen and scales its reference resolution to it; nested
// canvases only order their subtree: among siblings, nodes are drawn in sibling order, except that
// a node with a canvas is placed by its sortingOrder (a higher order draws later, on top). The
// interface root keeps its layers (Normal, Modal, Tips, System) apart this way.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    glm::vec2 referenceResolution{1080.f, 1920.f};
    // 0: scale so the reference width fills the screen width; 1: match the height; in between
    // blends the two (in log space, so 0.5 is the geometric mean).
    float matchWidthOrHeight = 0.f;

    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFactorFor(glm::vec2 screenSize) const;
    // The factor used by the last layout pass (root canvases only).
    float ScaleFactor() const { return scaleFactor; }
    void SetScaleFactor(float value) { scaleFactor = value; }

    // The nearest canvas at or above the object, or nullptr.
    static Canvas* Of(const GameObject& object);
    bool IsRoot() const;

private:
    float scaleFactor = 1.f;
};

}  // namespace engine
