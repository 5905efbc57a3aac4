#include "game/meta/building_info.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/data/local_save.h"

namespace kerbside {

BuildingInfo::BuildingInfo(const RefBuilding& row) : SID(row.buildingId), refBuilding(row) {
    m_curValue = LocalSave::GetInt(StoreKey(), 0);
    if (m_curValue < 0) {
        engine::Log::ErrorF("BuildingInfo: stored {} {} is negative, read as 0", StoreKey(),
                            m_curValue);
        m_curValue = 0;
    }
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
