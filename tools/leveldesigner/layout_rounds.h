#pragma once
// Clearing waves of a layout, worked out the way the game's layout export does it: round 0 holds
// every bus that can leave at the start, round n every bus that becomes free once rounds 0 to n-1
// have gone. Barriers are left out (a bus batters them down). Each round gives one colour stage
// of the passenger queue with the seats of its buses, so every colour has exactly as many
// passengers as seats. A free ambulance ends its round at once and sets the ambulance time count.
#include <map>
#include <vector>

#include "game/data/level_color.h"
#include "game/data/level_map.h"

namespace kerbside::designer {

struct RoundsResult {
    int rounds = 0;        // waves the buses leave in (the last one holds the belt buses)
    bool deadEnd = false;  // some lot or garage buses can never leave, by taps or by the export
    int stuckBuses = 0;
    std::vector<int> stuck;  // their ids
    LevelColor color;
};

// Writes `Round` of every bus (and clears `IsHide` of round 1 buses), `BlockNum` and `LevelType`,
// and returns the colour stages. The waves follow the export's two rays; the dead-end check also
// peels the lot the way taps do (three rays, a road ahead), so a kept lot can be played out.
RoundsResult ComputeRounds(LevelMap& map);

// A ray that grazes the edge of a box may hit it in one scene and miss it in another (the lot is
// set out on a 5 cm grid and a 6-seat bus is a whole 2 m long when waiting), so the designer
// keeps every ray of every lot bus at least 1.5 cm clear of the sides of what it passes, and
// every bus on the lot: a bus too close is moved a few centimetres across its way, or taken away.
// Returns how many buses were moved or taken away.
int KeepRaysClear(LevelMap& map);

// Seats per colour of the passenger buses of the layout, and passengers per colour of the file.
std::map<ColorEnum, int> SeatsPerColor(const LevelMap& map);
std::map<ColorEnum, int> PassengersPerColor(const LevelColor& color);

}  // namespace kerbside::designer
