/*
 * Fills one building row from a table line, range-checking its numbers, and finds rows again by
 * building id in the shared cacheMap.
 */
#include "game/data/ref_building.h"

#include "game/data/content_limits.h"

namespace kerbside {

void RefBuilding::LoadByLine(const RowMap& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    // The fallback 0 lies below the accepted range, so it marks a cell without a usable id;
    // LevelEnd below works the same way.
    buildingId = GetIntIn("BuildingId", 1, limits::MAX_BUILDING_ID, 0);
    if (buildingId == 0) Reject("BuildingId is no building (1 to 10000)");
    buildCost = GetIntIn("BuildCost", 1, limits::MAX_BUILD_COST, 1);
    levelEnd = GetIntIn("LevelEnd", 1, limits::MAX_LEVEL, 0);
    if (levelEnd == 0) Reject("LevelEnd is no level (1 to 100000)");
    buildNum = GetIntIn("BuildNum", 0, limits::MAX_REWARD, 0);
    coinNum = GetIntIn("CoinNum", 0, limits::MAX_REWARD, 0);
}

const RefBuilding* RefBuilding::GetRef(int itemID) {
    // The pointer leads into the table's own storage and is good only until the table is cleared
    // or loaded again.
    const RefBuilding* row = cacheMap.Find(itemID);
    if (!row) engine::Log::Error("error RefBuilding key:" + std::to_string(itemID));
    return row;
}

}  // namespace kerbside
