#pragma once
// A component that takes pointer events from the interface. The interface finds the topmost
// graphic under the pointer, then walks up from its node to the first target that handles presses
// (a button) and the first that handles drags (a scroll view); the two may differ, so a list of
// buttons inside a scroll view still scrolls when the finger moves.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class PointerTarget : public Component {
public:
    virtual bool HandlesPress() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    // Whether a drag whose first movement is `screenDelta` is this target's (a horizontal pager
    // leaves an upward drag to the list around it).
    virtual bool FollowsDrag(glm::vec2 /*screenDelta*/) const { return true; }
    // Whether the target takes events now (a button that is not interactable does not; it still
    // stops the tap from reaching what lies behind it).
    virtual bool AcceptsEvents() const { return IsActiveAndEnabled(); }

    virtual void OnPointerDown(glm::vec2 /*screen*/) {}
    // Always follows OnPointerDown, also when a drag took over.
    virtual void OnPointerUp(glm::vec2 /*screen*/) {}
    // Released over the same target without a drag in between.
    virtual void OnPointerClick(glm::vec2 /*screen*/) {}
    // A drag started by this press was cancelled (the target gave it to a scroll view).
    virtual void OnPressCancelled() {}

    virtual void OnBeginDrag(glm::vec2 /*screen*/) {}
    virtual void OnDrag(glm::vec2 /*screen*/) {}
    virtual void OnEndDrag(glm::vec2 /*screen*/) {}
};

}  // namespace engine
