#pragma once
// A component that wants taps on its object's collider: a press and a release over the same
// collider call OnTap on every enabled TapHandler of that collider's object.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class TapHandler : public Component {
public:
    // `screenPoint` is where the pointer was released (screen pixels, origin bottom-left).
    virtual void OnTap(const glm::vec2& screenPoint) = 0;
};

}  // namespace engine
