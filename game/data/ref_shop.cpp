/*
 * Reads one unlockable item and finds it by item id in the shared cacheMap.
 */
#include "game/data/ref_shop.h"

namespace kerbside {

void RefShop::LoadByLine(const RowMap& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    itemId = GetInt("ItemId");
    unLockType = GetEnum<UnLockType>("UnLockType");
    param = GetInt("Param");
    desc = GetString("Desc");
}

const RefShop* RefShop::GetRef(int itemID) {
    const RefShop* row = cacheMap.Find(itemID);
    // InitBasic does not fill this table, so while it is empty each lookup logs this line.
    if (!row) engine::Log::Error("error RefShop key:" + std::to_string(itemID));
    return row;
}

}  // namespace kerbside
