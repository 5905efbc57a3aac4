#pragma once
// Whether a sub-level's two files make a level a player can finish. The readers of the layout
// and colour files refuse what is malformed or out of bounds (level_map.h, level_color.h); this
// checks what only the two files together can say:
// - the lot has at least one bus;
// - an ambulance stands only on an ambulance level, and never hidden;
// - the passengers of each colour, summed over the colour stages, fill exactly the seats of that
//   colour's buses (ambulances carry patients, not passengers), so nobody is left waiting for a
//   bus that never comes and no bus waits for passengers who never come.
// The game refuses a level that fails (RoomInfo), the level designer's `validate` reports it.
#include <string>

#include "game/data/level_color.h"
#include "game/data/level_map.h"

namespace kerbside {

// Why the files cannot be played together, or empty when they can.
std::string CheckPlayable(const LevelMap& map, const LevelColor& color);
// Loads "LevelMap_{lv}_{sub}" and "LevelColor_{lv}_{sub}" (their loaders log a missing or broken
// file) and checks them: why the sub-level cannot be played, or empty.
std::string CheckSubLevelFiles(int lv, int sub);

}  // namespace kerbside
