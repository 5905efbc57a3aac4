#pragma once
// The persisted progress of one city building: hammers applied so far (CurValue, stored under
// "BuildingCurValue_{id}") and how many of them the city view has started to animate (ShowValue).
#include <string>

#include "game/data/ref_building.h"

namespace kerbside {

class BuildingInfo {
public:
    static constexpr const char* BUILDING_CUR_VALUE_KEY = "BuildingCurValue_{0}";
    // A fresh install shows the first building already part-built.
    static constexpr int FIRST_BUILDING_START = 200;

    explicit BuildingInfo(const RefBuilding& row);

    int CurValue() const { return m_curValue; }
    // Stores the value at once.
    void SetCurValue(int value);
    bool CheckIsFinish() const { return m_curValue >= refBuilding.buildCost; }
    float GetBarVal() const;
    int GetLastValue() const { return refBuilding.buildCost - m_curValue; }
    int GetLastVal() const { return refBuilding.buildCost - ShowValue; }
    void AddBarVal(int n) { SetCurValue(m_curValue + n); }
    std::string StoreKey() const;

    int SID;
    int ShowValue = 0;
    RefBuilding refBuilding;

private:
    int m_curValue = 0;
};

}  // namespace kerbside
