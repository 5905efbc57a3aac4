#pragma once
// A prop: its price, its advert placement and the level that unlocks it.
#include <string>

#include "game/data/ref_base.h"

namespace kerbside {

class RefPropUse : public RefBase {
public:
    PropTypeEnum propType{};  // which prop
    std::string name;         // display name (a language key)
    int costNum = 0;          // coin price of one use bought in a level
    AdType adType{};          // rewarded-advert placement that grants one use
    int unlockLv = 0;         // level from which the prop's button is available
    std::string icon;         // sprite name (atlas "UI")
    std::string des;          // description (a language key)

    std::string GetFirstKeyName() const override { return "PropType"; }
    void LoadByLine(const RowMap& row, int lineNumber) override;

    // The row under the key, or nullptr (logged).
    static const RefPropUse* GetRef(PropTypeEnum type);

    // Defined after the class: the table's vector of rows needs the row type complete, which it
    // is not inside its own class (one compiler and library lets that pass, another does not).
    static RefTable<PropTypeEnum, RefPropUse> cacheMap;
};

inline RefTable<PropTypeEnum, RefPropUse> RefPropUse::cacheMap;

}  // namespace kerbside
