#pragma once
// A bomb on a bus of the lot. Wait (placed) → Ignition (its bus became free to leave; counts
// down BOOM_TIME) → Explode (its bus is wrecked, the sub-level fails) or → Remove (its bus drove
// off to a spot first, a revive, or the scene was cleared). A removed bomb never counts again.
#include <functional>

#include "game/base/game_enums.h"

namespace kerbside {

class RoomInfo;
class BusInfo;

class BombInfo {
public:
    static constexpr float BOOM_TIME = 5.2f;

    BombInfo(int _id, RoomInfo* _roomInfo) : ID(_id), roomInfo(_roomInfo) {}

    void BindBus(BusInfo* _busInfo) { BusInfo = _busInfo; }
    // Starts the countdown; a second ignition changes nothing.
    void Ignition();
    // Per frame: counts down while ignited.
    void Update(float deltaTime);
    // Adds the frame's time; sends BombCountdown [bomb, whole seconds left] each time a whole
    // second passes, and runs `action` when `targetTime` is reached.
    void CutDown(float deltaTime, float targetTime, const std::function<void()>& action);
    void Explode();
    void Remove();

    int ID;
    RoomInfo* roomInfo;
    kerbside::BusInfo* BusInfo = nullptr;
    BombStage State = BombStage::Wait;
    float curTime = 0.f;
};

}  // namespace kerbside
