#pragma once
// The designer's view of the shipped content: the level table (refdata/level.tsv) and the level
// files under refjson/, read and checked the way the game reads them.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/level_color.h"
#include "game/data/level_map.h"

namespace kerbside::designer {

// Level number → sub-levels, from a level table file; nothing (logged) when it cannot be read.
std::optional<std::map<int, int>> ReadLevelTable(const std::string& path);
bool WriteLevelTable(const std::string& path, const std::map<int, int>& rows);

// The sub-levels a level must ship files for: its table count, or all three for the levels the
// endless pool draws from (45 to the last level - 1).
int SubLevelsToShip(int level, int subNum, int lastLevel);

struct SubLevelFiles {
    std::optional<LevelMap> map;
    std::optional<LevelColor> color;
    std::vector<std::string> errors;  // what the game's loader logged while reading them
};
// Loads both files through the game's loader from the resource folders set in engine::Resources.
SubLevelFiles LoadSubLevel(int level, int sub);

// Every fault of a loaded sub-level: colours whose seats and passengers differ, overlapping or
// outside pieces, dead ends, broken hidden/ambulance/tutorial rules. Empty when it is sound.
// The game's six tables read from the resource folders as the game reads them (their bounds,
// keys and rows, docs/content.md): every error the game would log, one line each.
std::vector<std::string> CheckTables();
// The advert settings (resources/config/ads.json) read as the game reads them: every error the
// game would log, one line each.
std::vector<std::string> CheckSettings();

std::vector<std::string> CheckSubLevel(int level, int sub, const LevelMap& map,
                                       const LevelColor& color);

}  // namespace kerbside::designer
