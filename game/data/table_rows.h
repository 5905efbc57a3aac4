#pragma once
// Level and building rows put into the tables in place of the shipped ones: the level designer,
// the benchmarks and the tests start the game with tables of their own (after the tables load,
// before the managers start; see the game host's afterTables).
#include <utility>
#include <vector>

namespace kerbside {

struct BuildingRow {
    int id, cost, levelEnd, buildNum, coinNum;
};

// The level table becomes these (level, sub-levels) rows.
void SetLevelRows(const std::vector<std::pair<int, int>>& rows);
// The level table becomes levels 1..lastLevel, each with `subLevels` sub-levels.
void SetLevelRows(int lastLevel, int subLevels);
// The building table becomes these rows.
void SetBuildingRows(const std::vector<BuildingRow>& rows);

}  // namespace kerbside
