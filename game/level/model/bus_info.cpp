/*
 * Keeps a bus's status, passengers and links to its spot and bomb as it parks, fills and leaves.
 * Completion and recovery are also announced by message.
 */
#include "game/level/model/bus_info.h"

#include "game/base/send.h"
#include "game/level/model/bomb_info.h"
#include "game/level/model/people_info.h"

namespace kerbside {

BusInfo::BusInfo(int _id, RoomInfo* _roomInfo, ColorEnum _color, BusType _type, int round,
                 PlaceEnum place, int guideBomb)
    : ID(_id),
      roomInfo(_roomInfo),
      Color(_color),
      Type(_type),
      Round(round),
      Place(place),
      GuideBomb(guideBomb) {}

void BusInfo::BusParking(kerbside::ParkInfo* parkInfo) {
    ParkInfo = parkInfo;
    Status = BusStatus::Move;
    RemoveBomb();
}

void BusInfo::AddPeople(PeopleInfo* peopleInfo) {
    seatNum += 1;
    PeopleSeatDic.emplace_back(peopleInfo, seatNum);
    // The numeric value of BusType is the seat count, so a type worth 4 turns Full on the fourth
    // passenger.
    if (seatNum >= static_cast<int>(Type)) Status = BusStatus::Full;
}

void BusInfo::Complete() {
    std::vector<PeopleInfo*> seated;
    seated.reserve(PeopleSeatDic.size());
    // Copied out before the list is cleared, as the message still needs the passengers in boarding
    // order.
    for (const auto& [people, seat] : PeopleSeatDic) seated.push_back(people);
    PeopleSeatDic.clear();
    roomInfo = nullptr;
    ParkInfo = nullptr;
    BombInfo = nullptr;
    seatNum = 0;
    Status = BusStatus::Leave;
    Send::SendMsg(SendType::BusCompleteView, Args(this, std::move(seated)));
}

void BusInfo::RemoveBomb() {
    if (!BombInfo) return;
    // Both sides let go: the bomb drops its bus, then the bus drops the bomb.
    BombInfo->Remove();
    BombInfo = nullptr;
}

void BusInfo::Recover() {
    RemoveBomb();
    Status = BusStatus::Wait;
    Send::SendMsg(SendType::BusRecoverView, Args(this));
}

}  // namespace kerbside
