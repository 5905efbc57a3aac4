#pragma once
// CopterView: the helicopter of the VIP prop. It flies from its waiting point over the chosen
// bus, lowers itself, hooks the bus, climbs, carries it to the VIP spot (an ambulance: next to
// its patient), sets it down and flies off. Every leg is linear, SPEED seconds per world unit.
#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "game/base/game_enums.h"

namespace kerbside {

class BusView;
class RoomView;

class CopterView {
public:
    static constexpr float SPEED = 0.1f;  // seconds of flight per world unit
    static constexpr float FLY_HEIGHT = 6.f;
    static constexpr glm::vec3 ORIGIN_POINT{-13.f, 6.f, 1.f};

    CopterView(engine::GameObject* object, RoomView* room);

    // Lifts `bus` to the VIP spot; ignored while a flight runs.
    void FlyView(BusView* bus);
    // The flight is over: hidden back at the waiting point.
    void Complete();
    void ClearData();
    static float GetMoveTime(const glm::vec3& from, const glm::vec3& to);

    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    RoomView* roomView = nullptr;
    glm::vec3 originPoint = ORIGIN_POINT;
    ItemState state = ItemState::CanUse;
    engine::SequencePtr sequence;
    BusView* busView = nullptr;  // the bus of the current flight
};

}  // namespace kerbside
