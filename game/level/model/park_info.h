#pragma once
// One parking spot. Spots 0..6 are normal (0..3 open at the start of a sub-level), spot 7 is the
// VIP spot that only the VIP prop opens.
#include "game/base/game_enums.h"

namespace kerbside {

class RoomInfo;
class BusInfo;

class ParkInfo {
public:
    ParkInfo(int _id, RoomInfo* _roomInfo, ParkType type);

    // The bus that takes the spot (InUse), or none (CanUse again).
    void ParkingBus(BusInfo* _busInfo);
    // Unlocked and free.
    bool CheckCanUse() const { return State == ItemState::CanUse; }
    // Its bus has driven away.
    void Complete();
    // Only from Lock; tells the scene (ParkRefeshView [spot, true]).
    void Unlock();
    // Only when not locked; tells the scene (ParkRefeshView [spot, false]).
    void Lock();

    int ID;
    RoomInfo* roomInfo;
    kerbside::BusInfo* BusInfo = nullptr;
    ItemState State;
    ParkType Type;
};

}  // namespace kerbside
