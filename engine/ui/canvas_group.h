#pragma once
// Group opacity for a node and everything below it, with two switches: interactable (buttons
// below take no clicks) and blocksRaycasts (graphics below are invisible to taps; taps fall
// through to whatever lies behind).
#include "engine/scene/component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // False when any group at or above the object is not interactable.
    static bool IsInteractableInHierarchy(const GameObject& object);
};

class RectMask2D : public Component {
    // Marker: the node's children are clipped to the node's rectangle (on screen, axis aligned).
};

}  // namespace engine
