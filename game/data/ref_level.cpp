#include "game/data/ref_level.h"

namespace kerbside {

void RefLevel::LoadByLine(const RowMap& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    level = GetInt("Level");
    subNum = GetInt("SubNum");
}

const RefLevel* RefLevel::GetRef(int itemID) {
    const RefLevel* row = cacheMap.Find(itemID);
    if (!row) engine::Log::Error("error RefLevel key:" + std::to_string(itemID));
    return row;
}

}  // namespace kerbside
