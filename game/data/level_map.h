#pragma once
// The layout file of one sub-level ("refjson/LevelMap_{level}_{sub}"): where the buses stand on
// the lot, which wait on the conveyor and in the garages (Cheku), and where the barriers are.
//
// JSON shape: one object, field names as the members below, enumerations as their integers.
// A missing field keeps the default written here (Guide is -1, meaning "no tutorial target").
// Bus ids are not stored: a built layout numbers its buses from 1 over Normal, then Conveyor,
// then each garage's BusList in garage order (NumberBuses).
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game/base/game_enums.h"

namespace kerbside {

enum class BarrierType : int { Barrier_1 = 1 };

struct SerializableVector3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
};

struct BusAttr {
    SerializableVector3 Pos;
    float RotationY = 0.f;
    ColorEnum Color = ColorEnum::Color_0;
    BusType Type = BusType::Small;
    bool IsHide = false;
    int Guide = -1;
    // Clearing wave from the authoring tool: 0 can leave at once, n once waves 0..n-1 have left.
    int Round = 0;
    // Above 0: the bus carries a bomb in the bomb tutorial (its index among those buses + 1).
    int GuideBomb = 0;
};

struct ChekuAttr {
    int ID = 0;
    std::vector<BusAttr> BusList;  // released one after another, first to come first
};

struct BarrierAttr {
    SerializableVector3 Pos;
    float RotationY = 0.f;
    BarrierType Type = BarrierType::Barrier_1;
    int Guide = -1;
};

struct LevelMap {
    int LevelID = 0;
    int LevelSubID = 0;
    kerbside::LevelType LevelType = kerbside::LevelType::Normal;
    int BlockNum = 0;  // difficulty count; only the ambulance time limit reads it
    std::vector<BusAttr> Normal;
    std::vector<BusAttr> Conveyor;
    std::vector<ChekuAttr> Cheku;
    std::vector<BarrierAttr> Barrier;
};

// One bus of a built layout with the id and place the scene gives it.
struct NumberedBus {
    int id = 0;
    PlaceEnum place = PlaceEnum::Normal;
    int cheku = -1;  // index of its garage, -1 when not in one
    const BusAttr* attr = nullptr;
};
// The buses of `map` in id order (ids from 1). The pointers live as long as `map`.
std::vector<NumberedBus> NumberBuses(const LevelMap& map);

// Reads a parsed file. False (with `error` naming the field) for a value of the wrong kind or an
// enumeration value the game does not know; `out` is then unspecified.
bool ReadJson(const nlohmann::json& json, LevelMap& out, std::string& error);
// The file text as the authoring tool writes it (fields in order, indented).
nlohmann::ordered_json WriteJson(const LevelMap& map);

}  // namespace kerbside
