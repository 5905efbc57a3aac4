/*
 * Tracks whether a parking spot is locked, free or taken, and by which bus. Of these changes, only
 * locking and unlocking send a message here.
 */
#include "game/level/model/park_info.h"

#include "game/base/send.h"

namespace kerbside {

ParkInfo::ParkInfo(int _id, RoomInfo* _roomInfo, ParkType type)
    : ID(_id),
      roomInfo(_roomInfo),
      State(_id < 4 ? ItemState::CanUse : ItemState::Lock),
      Type(type) {}

void ParkInfo::ParkingBus(kerbside::BusInfo* _busInfo) {
    BusInfo = _busInfo;
    State = _busInfo ? ItemState::InUse : ItemState::CanUse;
}

void ParkInfo::Complete() {
    BusInfo = nullptr;
    State = ItemState::CanUse;
}

void ParkInfo::Unlock() {
    // Without this check, unlocking a spot in use would mark it free while its bus still holds it.
    if (State != ItemState::Lock) return;
    State = ItemState::CanUse;
    Send::SendMsg(SendType::ParkRefeshView, Args(this, true));
}

void ParkInfo::Lock() {
    if (State == ItemState::Lock) return;
    State = ItemState::Lock;
    Send::SendMsg(SendType::ParkRefeshView, Args(this, false));
}

}  // namespace kerbside
