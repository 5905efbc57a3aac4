/*
 * Decides whether a layout and its colour file can be played together: it adds up seats per colour
 * over the numbered buses and passengers per colour over the stages, then demands equal totals.
 * The returned text is the first failure found, and an empty one means playable. The loading
 * variant stops at the first file that fails, so a broken layout hides a broken colour file.
 */
#include "game/data/level_check.h"

#include <fmt/format.h>

#include <map>

#include "game/data/ref_json_mgr.h"

namespace kerbside {

std::string CheckPlayable(const LevelMap& map, const LevelColor& color) {
    const std::vector<NumberedBus> buses = NumberBuses(map);
    if (buses.empty()) return "its lot has no buses";
    std::map<int, int> seats;
    for (const NumberedBus& bus : buses) {
        const BusAttr& b = *bus.attr;
        if (b.Type == BusType::Ambulance) {
            if (map.LevelType != LevelType::Ambulance)
                return fmt::format("bus {} is an ambulance on a level that is no ambulance level",
                                   bus.id);
            if (b.IsHide) return fmt::format("bus {} is an ambulance and hidden", bus.id);
            continue;
        }
        // The enumerator's integer value is the seat count, so renumbering BusType changes the
        // totals here.
        seats[static_cast<int>(b.Color)] += static_cast<int>(b.Type);
    }
    // Both sums are bounded by the readers (200 buses of 10 seats; 100 stages of 64 counts of at
    // most 1000), far below what an int holds.
    std::map<int, int> passengers;
    for (const ColorStage& stage : color.ColorStage)
        for (size_t i = 0; i < stage.ColorList.size() && i < stage.WeightList.size(); ++i)
            passengers[static_cast<int>(stage.ColorList[i])] += stage.WeightList[i];
    // A colour absent from a map counts as 0, so 4 passengers of a colour without buses fail as 0
    // seats against 4.
    for (int c = 0; c <= static_cast<int>(ColorEnum::Color_11); ++c) {
        const int s = seats.count(c) ? seats[c] : 0;
        const int p = passengers.count(c) ? passengers[c] : 0;
        if (s != p)
            return fmt::format("colour {} has {} seats on its buses but {} passengers", c, s, p);
    }
    return {};
}

std::string CheckSubLevelFiles(int lv, int sub) {
    std::optional<LevelMap> map = RefLevelMap::LoaderLevel(lv, sub);
    if (!map) return "its layout " + RefLevelMap::FileName(lv, sub) + " is missing or broken";
    std::optional<LevelColor> color = RefLevelColor::LoaderLevel(lv, sub);
    if (!color)
        return "its colour file " + RefLevelColor::FileName(lv, sub) + " is missing or broken";
    return CheckPlayable(*map, *color);
}

}  // namespace kerbside
