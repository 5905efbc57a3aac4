#pragma once
// The developer's way into a level (kerbside --level, the bot, the play loop until the home
// screen exists): it leaves the level on screen the way the result screens do (the scene is torn
// down with RoomViewClear), stores the level to play, and loads the battle as "try again" does.
#include <cstdint>
#include <vector>

#include "game/level/model/level_item.h"

namespace kerbside {

// level <= 0 keeps the stored level; subLevel > 1 passes the earlier sub-levels at once.
void EnterLevel(int level, int subLevel);

// Seeds the game's random generator for the draws of the levels to come (the bot seeds each level
// of its range), as a replay repeats it.
void SeedLevelDraws(uint64_t seed);

// Makes endless level `level` play these layouts of the endless pool for its first sub-levels,
// as if it had drawn them (a retry replays them; a win lets the next level draw anew). One list
// played at every turn of the lot compares the turns. False, with a logged error, when `level`
// is not endless or a layout is not in the pool.
bool PinEndlessLayouts(int level, const std::vector<LevelItem>& layouts);

}  // namespace kerbside
