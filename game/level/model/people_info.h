#pragma once
// One passenger of the queue. Ids run from 1 in queue order; only the colour may change later
// (the sort prop swaps colours, never passengers).
#include "game/base/game_enums.h"

namespace kerbside {

class RoomInfo;
class BusInfo;

class PeopleInfo {
public:
    PeopleInfo(int _id, RoomInfo* _roomInfo, ColorEnum _color)
        : ID(_id), roomInfo(_roomInfo), Color(_color) {}

    void GetInBus(BusInfo* busInfo) { InBusInfo = busInfo; }
    void ChangeColor(ColorEnum _color) { Color = _color; }

    int ID;
    RoomInfo* roomInfo;
    ColorEnum Color;
    BusInfo* InBusInfo = nullptr;  // the bus boarded, or none
    ItemState State = ItemState::CanUse;
};

}  // namespace kerbside
