#pragma once
// Plays sub-levels through the real level model (RoomMgr / RoomInfo) in a game started by the game
// host, with the level simulator answering for the scene, and the game's bot planner choosing each
// tap. Which bus may
// leave comes from the lot's ray casts (LotScene), exactly as in the game; a bus stopped only by a
// barrier batters it (10 to 25 a bump out of 100) until it shatters. No props are used.
//
// Each try gets a new passenger queue (the model draws it), so the win rate over many tries says
// how often a player who plays well wins the sub-level without help.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/level_color.h"
#include "game/data/level_map.h"

namespace kerbside::designer {

struct PlayStats {
    int tries = 0;
    int wins = 0;
    int stuck = 0;  // tries that ended with buses left and nothing free to tap
    int loggedErrors = 0;
    double taps = 0.0;  // per try, on average
    double WinRate() const { return tries > 0 ? static_cast<double>(wins) / tries : 0.0; }
};

class Playtester {
public:
    // `roots`: the resource folders the model reads level files from (a scratch folder first when
    // candidates are tried). `maxLevel`: the highest authored level of the table it plays under.
    Playtester(std::vector<std::string> roots, int maxLevel);
    ~Playtester();
    Playtester(const Playtester&) = delete;
    Playtester& operator=(const Playtester&) = delete;

    // Plays level `level`, sub-level `sub`, whose files are found under (level, fileSub), `tries`
    // times with queues drawn from `seed`.
    PlayStats Play(int level, int sub, int fileSub, const LevelMap& map, int tries, uint64_t seed);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Writes the two files of a sub-level into `folder`/refjson/ (created when missing).
bool WriteLevelFiles(const std::string& folder, int level, int sub, const LevelMap& map,
                     const LevelColor& color);

}  // namespace kerbside::designer
