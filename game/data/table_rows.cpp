/*
 * Fills the level and building tables straight from values in code instead of a table file. Each
 * call replaces the whole table, and since LoadByLine does not run, its range checks and rejects
 * do not apply.
 */
#include "game/data/table_rows.h"

#include "game/data/ref_building.h"
#include "game/data/ref_level.h"

namespace kerbside {

void SetLevelRows(const std::vector<std::pair<int, int>>& rows) {
    RefLevel::cacheMap.Clear();
    for (const auto& [level, sub] : rows) {
        RefLevel row;
        row.level = level;
        row.subNum = sub;
        // Of two pairs with the same level the later one wins, in the place of the earlier.
        RefLevel::cacheMap.Set(level, row);
    }
}

void SetLevelRows(int lastLevel, int subLevels) {
    std::vector<std::pair<int, int>> rows;
    // A last level of 3 with 2 sub-levels gives (1,2), (2,2), (3,2); a last level of 0 leaves the
    // table empty.
    for (int l = 1; l <= lastLevel; ++l) rows.emplace_back(l, subLevels);
    SetLevelRows(rows);
}

void SetBuildingRows(const std::vector<BuildingRow>& rows) {
    RefBuilding::cacheMap.Clear();
    for (const BuildingRow& r : rows) {
        RefBuilding row;
        row.buildingId = r.id;
        row.buildCost = r.cost;
        row.levelEnd = r.levelEnd;
        row.buildNum = r.buildNum;
        row.coinNum = r.coinNum;
        RefBuilding::cacheMap.Set(r.id, row);
    }
}

}  // namespace kerbside
