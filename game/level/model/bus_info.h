#pragma once
// One bus of the sub-level, from the layout. Its life (status):
//   Wait ──BusParking / PickPatient──▶ Move ──scene: arrived──▶ Parking ──last seat──▶ Full
//   Full ──scene: drives off──▶ Leaving ──Complete──▶ Leave (final; it stays in BusDic)
//   Wait ──its bomb explodes──▶ Broken ──Recover (revive)──▶ Wait
#include <utility>
#include <vector>

#include "game/base/game_enums.h"

namespace kerbside {

class RoomInfo;
class ParkInfo;
class PeopleInfo;
class BombInfo;

class BusInfo {
public:
    BusInfo(int _id, RoomInfo* _roomInfo, ColorEnum _color, BusType _type, int round,
            PlaceEnum place, int guideBomb);

    // Given a spot: it drives off, which defuses its bomb.
    void BusParking(kerbside::ParkInfo* parkInfo);
    // An ambulance sets off to its patient.
    void PickPatient() { Status = BusStatus::Move; }
    bool CheckIsFull() const { return seatNum >= static_cast<int>(Type); }
    // Seats a passenger in the next seat (numbered from 1); Full at the last seat.
    void AddPeople(PeopleInfo* peopleInfo);
    // The bus has left the lot: hands its passengers (in seat order) to the scene in
    // BusCompleteView [bus, passengers] and forgets its room, spot and bomb.
    void Complete();
    void ChangeStatus(BusStatus status) { Status = status; }
    void ChangeColor(ColorEnum _color) { Color = _color; }
    void BindBomb(kerbside::BombInfo* bombInfo) { BombInfo = bombInfo; }
    void BombExplode() { Status = BusStatus::Broken; }
    void RemoveBomb();
    // After a revive: bomb removed, waiting again, BusRecoverView [bus].
    void Recover();
    int FreeSeats() const { return static_cast<int>(Type) - seatNum; }
    bool IsAmbulance() const { return Type == BusType::Ambulance; }

    int ID;
    RoomInfo* roomInfo;
    kerbside::BombInfo* BombInfo = nullptr;
    BusStatus Status = BusStatus::Wait;
    ColorEnum Color;
    BusType Type;
    // Seated passengers with their seat numbers, in boarding order.
    std::vector<std::pair<PeopleInfo*, int>> PeopleSeatDic;
    int seatNum = 0;
    kerbside::ParkInfo* ParkInfo = nullptr;
    int Round;
    PlaceEnum Place;
    int GuideBomb;
};

}  // namespace kerbside
