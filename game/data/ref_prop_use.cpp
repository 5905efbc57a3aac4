#include "game/data/ref_prop_use.h"

namespace kerbside {

void RefPropUse::LoadByLine(const RowMap& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    propType = GetEnum<PropTypeEnum>("PropType");
    name = GetString("Name");
    costNum = GetInt("CostNum");
    adType = GetEnum<AdType>("AdType");
    unlockLv = GetInt("UnlockLv");
    icon = GetString("icon");
    des = GetString("Des");
}

const RefPropUse* RefPropUse::GetRef(PropTypeEnum type) {
    const RefPropUse* row = cacheMap.Find(type);
    if (!row) engine::Log::Error("error RefPropUse key:" + EnumName(type));
    return row;
}

}  // namespace kerbside
