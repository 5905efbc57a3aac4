#pragma once
// The car park of every room: the paved lot inside its kerbs where the buses of a sub-level wait,
// ringed by the roads. The rooms' ground meshes pave it, the plain level object stands at its
// centre so that the quarter turn of an endless pass turns the lot in place, and the level
// designer checks that every layout of the endless pool stays on it at every turn.
//
// The lot is a little deeper than the 12 units a layout may fill across: turned a quarter turn,
// a layout that fills the lot from side to side still lies on the paving.
#include <glm/glm.hpp>

namespace kerbside {

struct CarPark {
    static constexpr float MIN_X = -6.6f;
    static constexpr float MAX_X = 6.6f;
    static constexpr float MIN_Z = -7.8f;
    static constexpr float MAX_Z = 4.3f;
    // The kerb stones stand this far outside the paving.
    static constexpr float KERB_OUTSIDE = 0.1f;
    static constexpr glm::vec3 CENTRE{(MIN_X + MAX_X) * 0.5f, 0.f, (MIN_Z + MAX_Z) * 0.5f};
    // Every quarter turn of the lot about CENTRE keeps the square of this half side on the paving.
    static constexpr float TURN_HALF =
        (MAX_X - MIN_X) < (MAX_Z - MIN_Z) ? (MAX_X - MIN_X) * 0.5f : (MAX_Z - MIN_Z) * 0.5f;
};

}  // namespace kerbside
