#pragma once
// Physics layers of the level scene. Every collider of the room, the buses, the garages and the
// barriers sits on one of these, so the exit checks and the tap picking can tell them apart.
//
// The sort prop's check (a bus's two rays against CAN_MOVE_MASK) must see the roads (a free way
// ends on one), the buses and the garages and barriers (they block): layers 7, 8 and 10.
// Spot tap colliders and figures stay off that mask so they never block a way out.
#include <cstdint>

namespace kerbside::SceneLayers {

constexpr int DEFAULT = 0;
// The road boxes that ring the lot ("Mgr/CreatePointController/RoadPoint/N").
constexpr int ROAD = 7;
// Bus colliders (lot, garage and conveyor buses alike).
constexpr int BUS = 8;
// Tap colliders of locked parking spots ("BoxCollider" child of a spot).
constexpr int SPOT = 9;
// Garage buildings and barriers: solid things a bus bounces against.
constexpr int CHEKU = 10;
constexpr int BARRIER = 10;
// Passengers, patients and the rich man when they carry a collider.
constexpr int FIGURE = 11;

constexpr uint32_t Bit(int layer) {
    return 1u << layer;
}

// Layers 7, 8 and 10.
constexpr uint32_t CAN_MOVE_MASK = Bit(ROAD) | Bit(BUS) | Bit(CHEKU);
static_assert(CAN_MOVE_MASK == 1408u, "the sort prop's ray mask is layers 7, 8 and 10");

}  // namespace kerbside::SceneLayers
