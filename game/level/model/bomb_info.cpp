/*
 * Runs a bomb's countdown and its outcome. Update counts only in Ignition; when time runs out,
 * Explode wrecks the bus, fails the room, then sends the message.
 */
#include "game/level/model/bomb_info.h"

#include "game/base/send.h"
#include "game/level/model/bus_info.h"
#include "game/level/model/room_info.h"

namespace kerbside {

void BombInfo::Ignition() {
    if (State != BombStage::Wait) return;
    State = BombStage::Ignition;
}

void BombInfo::Update(float deltaTime) {
    if (State == BombStage::Ignition) CutDown(deltaTime, BOOM_TIME, [this] { Explode(); });
}

void BombInfo::CutDown(float deltaTime, float targetTime, const std::function<void()>& action) {
    const int before = static_cast<int>(curTime);
    curTime += deltaTime;
    // Whole seconds are compared: with a target of 5.2, passing 1.0 sends 4 and passing 5.0 sends
    // 0. A frame that crosses two seconds sends one message.
    if (static_cast<int>(curTime) != before)
        Send::SendMsg(SendType::BombCountdown, Args(this, static_cast<int>(targetTime - curTime)));
    if (curTime >= targetTime) {
        curTime = 0.f;
        if (action) action();
    }
}

void BombInfo::Explode() {
    State = BombStage::Explode;
    if (BusInfo) BusInfo->BombExplode();
    if (roomInfo) roomInfo->GameOver(FailType::Bomb);
    Send::SendMsg(SendType::BombExplode, Args(this));
}

void BombInfo::Remove() {
    BusInfo = nullptr;
    State = BombStage::Remove;
}

}  // namespace kerbside
