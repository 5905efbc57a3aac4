/*
 * Reads one sign-in reward and finds it by day in the shared cacheMap.
 */
#include "game/data/ref_sign.h"

namespace kerbside {

void RefSign::LoadByLine(const RowMap& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    // GetInt is given no range, so this method sets no bounds on the day or the amount.
    day = GetInt("Day");
    rewardType = GetEnum<RewardType>("RewardType");
    rewardNum = GetInt("RewardNum");
}

const RefSign* RefSign::GetRef(int day) {
    const RefSign* row = cacheMap.Find(day);
    if (!row) engine::Log::Error("error RefSign key:" + std::to_string(day));
    return row;
}

}  // namespace kerbside
