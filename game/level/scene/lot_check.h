#pragma once
// The developer's check of a sub-level built in the scene against the car park it stands in:
//   - every piece of the lot lies on the paved car park (CarPark): the waiting buses, the garages
//     and the buses waiting at their doors, the barriers, each by its collider as it stands;
//   - the car park itself is clear of the room's roads and spots, so nothing on it stands on them;
//   - every lot and garage bus meets a road ahead, as the first leg of its trip casts for it.
// A bus that met no road would be rescued by driving straight to its spot across whatever stands
// in between, so a lot that passes can only be played along its roads. An endless level's lot is
// turned a quarter turn per pass; each turn of each layout of the pool must pass as the unturned
// one does (the level designer's validate and the content tests build and check them all).
// Belt buses are left out: they wait on the belt below the lot, whose levels are never turned.
#include <string>
#include <vector>

namespace kerbside {

class RoomView;

// The faults found, one line each; empty when the lot stands right.
std::vector<std::string> CheckLotOnCarPark(const RoomView& room);

}  // namespace kerbside
