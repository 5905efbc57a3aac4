#pragma once
// The garages of a plain level object (the one built from a layout file): garage i stands at the
// lot's corner POS[i] in the room, its door facing up the lot (+z). Its buses come out of the
// middle of its building ("Start") and wait at its exit, EXIT_Z ahead of the node ("End").
//
// The building behind the door covers BODY_CENTRE / BODY_SIZE round the node, cut to the square
// of the car park that every quarter turn of the lot keeps (CarPark::TURN_HALF): at the lot's
// corner it would otherwise hang over the road behind or beside it, and once an endless pass
// turns the lot, over the top road where every trip drives. The cut takes only ground behind the
// lot's back edge and past its sides, which no waiting bus's ray crosses.
#include <glm/glm.hpp>

#include "game/level/scene/car_park.h"

namespace kerbside {

struct PlainGarage {
    static constexpr int PLACES = 4;
    static constexpr glm::vec3 POS[PLACES] = {
        {-5.2f, 0.f, -6.3f}, {5.2f, 0.f, -6.3f}, {-5.2f, 0.f, 2.4f}, {5.2f, 0.f, 2.4f}};
    static constexpr float EXIT_Z = 1.4f;
    static constexpr glm::vec2 BODY_CENTRE{0.f, -1.4f};  // (x, z) from the node, before the cut
    static constexpr glm::vec2 BODY_SIZE{2.4f, 3.2f};
    static constexpr float BODY_HEIGHT = 1.8f;

    // Ground along x and z, from the garage's node.
    struct Ground {
        glm::vec2 centre;
        glm::vec2 size;
    };
    // The ground the building of garage `index` covers.
    static Ground Body(int index) {
        const glm::vec3 node = POS[index % PLACES];
        const glm::vec2 at(node.x, node.z), park(CarPark::CENTRE.x, CarPark::CENTRE.z);
        const glm::vec2 lo =
            glm::max(at + BODY_CENTRE - BODY_SIZE * 0.5f, park - CarPark::TURN_HALF);
        const glm::vec2 hi =
            glm::min(at + BODY_CENTRE + BODY_SIZE * 0.5f, park + CarPark::TURN_HALF);
        return {(lo + hi) * 0.5f - at, glm::max(hi - lo, glm::vec2(0.f))};
    }
};

}  // namespace kerbside
