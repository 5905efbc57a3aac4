/*
 * Reads the row of one level and finds it again by level number in the shared cacheMap.
 */
#include "game/data/ref_level.h"

#include "game/data/content_limits.h"

namespace kerbside {

void RefLevel::LoadByLine(const RowMap& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    level = GetIntIn("Level", 1, limits::MAX_LEVEL, 0);
    if (level == 0) Reject("Level is no level (1 to 100000)");
    // The fallback here is 1, a valid count, so unlike Level this cell never leads to a Reject.
    subNum = GetIntIn("SubNum", 1, limits::MAX_SUB_LEVELS, 1);
}

const RefLevel* RefLevel::GetRef(int itemID) {
    const RefLevel* row = cacheMap.Find(itemID);
    if (!row) engine::Log::Error("error RefLevel key:" + std::to_string(itemID));
    return row;
}

}  // namespace kerbside
