#pragma once
// One step of the city: a building, its hammer cost and the levels played while it stands.
#include <string>

#include "game/data/ref_base.h"

namespace kerbside {

class RefBuilding : public RefBase {
public:
    int buildingId = 0;  // building step identifier
    int buildCost = 0;   // hammers needed to finish this building
    int levelEnd = 0;    // last level number that belongs to this building step
    int buildNum = 0;    // hammers earned per won level while this row is current
    int coinNum = 0;     // coins earned per won level while this row is current

    std::string GetFirstKeyName() const override { return "BuildingId"; }
    void LoadByLine(const RowMap& row, int lineNumber) override;

    // The row under the key, or nullptr (logged).
    static const RefBuilding* GetRef(int itemID);

    // Defined after the class: the table's vector of rows needs the row type complete, which it
    // is not inside its own class (one compiler and library lets that pass, another does not).
    static RefTable<int, RefBuilding> cacheMap;
};

inline RefTable<int, RefBuilding> RefBuilding::cacheMap;

}  // namespace kerbside
