#include "game/data/ref_piggy_bank.h"

namespace kerbside {

void RefPiggyBank::LoadByLine(const RowMap& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    id = GetInt("ID");
    winVal = GetInt("WinVal");
    propType = GetString("PropType");
    propNum = GetInt("PropNum");
    iconImg = GetString("IconImg");
}

const RefPiggyBank* RefPiggyBank::GetRef(int itemID) {
    const RefPiggyBank* row = cacheMap.Find(itemID);
    if (!row) engine::Log::Error("error RefPiggyBank key:" + std::to_string(itemID));
    return row;
}

}  // namespace kerbside
