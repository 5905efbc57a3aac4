#pragma once
// Clearing waves of a layout, worked out the way the game's layout export does it: round 0 holds
// every bus that can leave at the start, round n every bus that becomes free once rounds 0 to n-1
// have gone. Barriers are left out (a bus batters them down). Each round gives one colour stage
// of the passenger queue with the seats of its buses, so every colour has exactly as many
// passengers as seats. A free ambulance ends its round at once and sets the ambulance time count.
#include <map>

#include "game/data/level_color.h"
#include "game/data/level_map.h"

namespace kerbside::designer {

struct RoundsResult {
    int rounds = 0;         // waves the buses leave in (the last one holds the belt buses)
    bool deadEnd = false;   // some lot or garage buses can never leave
    int stuckBuses = 0;
    LevelColor color;
};

// Writes `Round` of every bus (and clears `IsHide` of round 1 buses), `BlockNum` and `LevelType`,
// and returns the colour stages.
RoundsResult ComputeRounds(LevelMap& map);

// Seats per colour of the passenger buses of the layout, and passengers per colour of the file.
std::map<ColorEnum, int> SeatsPerColor(const LevelMap& map);
std::map<ColorEnum, int> PassengersPerColor(const LevelColor& color);

}  // namespace kerbside::designer
