/*
 * Reads one step of the reward ladder, rejecting a row without a usable step number, and finds
 * steps by that number in the shared cacheMap.
 */
#include "game/data/ref_piggy_bank.h"

#include "game/data/content_limits.h"

namespace kerbside {

void RefPiggyBank::LoadByLine(const RowMap& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    id = GetIntIn("ID", 1, limits::MAX_PIGGY_STEPS, 0);
    if (id == 0) Reject("ID is no step (1 to 1000)");
    // 0 is both an accepted value and the fallback, for WinVal as for PropNum, so a stored 0 does
    // not tell which it was.
    winVal = GetIntIn("WinVal", 0, limits::MAX_STREAK, 0);
    propType = GetStringIn("PropType", limits::MAX_TEXT_BYTES);
    propNum = GetIntIn("PropNum", 0, limits::MAX_REWARD, 0);
    iconImg = GetStringIn("IconImg", limits::MAX_TEXT_BYTES);
}

const RefPiggyBank* RefPiggyBank::GetRef(int itemID) {
    const RefPiggyBank* row = cacheMap.Find(itemID);
    if (!row) engine::Log::Error("error RefPiggyBank key:" + std::to_string(itemID));
    return row;
}

}  // namespace kerbside
