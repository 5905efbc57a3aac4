#include "game/data/ref_building.h"

namespace kerbside {

void RefBuilding::LoadByLine(const RowMap& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    buildingId = GetInt("BuildingId");
    buildCost = GetInt("BuildCost");
    levelEnd = GetInt("LevelEnd");
    buildNum = GetInt("BuildNum");
    coinNum = GetInt("CoinNum");
}

const RefBuilding* RefBuilding::GetRef(int itemID) {
    const RefBuilding* row = cacheMap.Find(itemID);
    if (!row) engine::Log::Error("error RefBuilding key:" + std::to_string(itemID));
    return row;
}

}  // namespace kerbside
