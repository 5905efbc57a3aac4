#pragma once
// A layout of the authored range: level Lv, sub-level SubLv. Endless levels store which layouts
// they drew as lists of these ({"Lv":12,"SubLv":2} in the save).
#include <nlohmann/json.hpp>

namespace kerbside {

struct LevelItem {
    int Lv = 0;
    int SubLv = 0;
    bool operator==(const LevelItem&) const = default;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(LevelItem, Lv, SubLv)

}  // namespace kerbside
