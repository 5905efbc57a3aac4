/*
 * Reads one prop's row and finds it again by prop type in the shared cacheMap.
 */
#include "game/data/ref_prop_use.h"

#include "game/data/content_limits.h"

namespace kerbside {

void RefPropUse::LoadByLine(const RowMap& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    propType = GetEnum<PropTypeEnum>("PropType");
    name = GetStringIn("Name", limits::MAX_TEXT_BYTES);
    // 0 is in range for both the price and the unlock level, so neither leads to a Reject.
    costNum = GetIntIn("CostNum", 0, limits::MAX_PRICE, 0);
    adType = GetEnum<AdType>("AdType");
    unlockLv = GetIntIn("UnlockLv", 0, limits::MAX_LEVEL, 0);
    icon = GetStringIn("icon", limits::MAX_TEXT_BYTES);
    des = GetStringIn("Des", limits::MAX_TEXT_BYTES);
}

// The key is the enum value itself; it is turned into its name only for the log line of a miss.
const RefPropUse* RefPropUse::GetRef(PropTypeEnum type) {
    const RefPropUse* row = cacheMap.Find(type);
    if (!row) engine::Log::Error("error RefPropUse key:" + EnumName(type));
    return row;
}

}  // namespace kerbside
