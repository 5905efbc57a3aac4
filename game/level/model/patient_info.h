#pragma once
// A patient of an ambulance level, waiting (CanUse) until an ambulance is sent for it (InUse).
#include "game/base/game_enums.h"

namespace kerbside {

class RoomInfo;
class BusInfo;

class PatientInfo {
public:
    PatientInfo(int _id, RoomInfo* _roomInfo) : ID(_id), roomInfo(_roomInfo) {}

    void SetBus(BusInfo* busInfo) {
        BusInfo = busInfo;
        State = ItemState::InUse;
    }

    int ID;
    RoomInfo* roomInfo;
    kerbside::BusInfo* BusInfo = nullptr;
    ItemState State = ItemState::CanUse;
};

}  // namespace kerbside
