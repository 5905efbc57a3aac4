#include "game/meta/building_info.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"
#include "game/data/local_save.h"

namespace kerbside {

BuildingInfo::BuildingInfo(const RefBuilding& row) : SID(row.buildingId), refBuilding(row) {
    // Never more than the building costs: a finished building holds exactly its cost.
    m_curValue = LocalSave::GetIntIn(StoreKey(), 0, 0, std::max(1, row.buildCost));
    if (m_curValue == 0 && SID == 1)
        m_curValue = FIRST_BUILDING_START;  // stored at the next change
    ShowValue = m_curValue;
}

std::string BuildingInfo::StoreKey() const {
    return fmt::format("BuildingCurValue_{0}", SID);
}

void BuildingInfo::SetCurValue(int value) {
    m_curValue = value;
    LocalSave::SetInt(StoreKey(), value);
}

float BuildingInfo::GetBarVal() const {
    if (refBuilding.buildCost <= 0) return 1.f;
    return static_cast<float>(m_curValue) / static_cast<float>(refBuilding.buildCost);
}

}  // namespace kerbside
