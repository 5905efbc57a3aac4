#pragma once
// The developer's way into a level (kerbside --level, the bot, the play loop until the home
// screen exists): it leaves the level on screen the way the result screens do (the scene is torn
// down with RoomViewClear), stores the level to play, and loads the battle as "try again" does.
namespace kerbside {

// level <= 0 keeps the stored level; subLevel > 1 passes the earlier sub-levels at once.
void EnterLevel(int level, int subLevel);

}  // namespace kerbside
