#pragma once
// The colour file of one sub-level ("refjson/LevelColor_{level}_{sub}"): the passenger colours in
// stages, in the order the passengers arrive. WeightList[i] passengers of colour ColorList[i] come
// in a stage; a colour may appear in several stages. Summed over the stages, each colour should
// have as many passengers as its buses have seats.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game/base/game_enums.h"

namespace kerbside {

struct ColorStage {
    std::vector<ColorEnum> ColorList;
    std::vector<int> WeightList;
};

struct LevelColor {
    int LevelID = 0;
    int LevelSubID = 0;
    std::vector<kerbside::ColorStage> ColorStage;
};

// False (with `error` naming the field) for a value of the wrong kind, an unknown colour, a
// negative count, or a stage whose two lists differ in length.
bool ReadJson(const nlohmann::json& json, LevelColor& out, std::string& error);
nlohmann::ordered_json WriteJson(const LevelColor& color);

}  // namespace kerbside
