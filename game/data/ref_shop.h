#pragma once
// An unlockable item of the framework. The game ships no such table, so lookups find nothing.
#include <string>

#include "game/data/ref_base.h"

namespace kerbside {

class RefShop : public RefBase {
public:
    int itemId = 0;           // item identifier
    UnLockType unLockType{};  // how the item unlocks
    int param = 0;            // price or task of the unlock
    std::string desc;         // description

    std::string GetFirstKeyName() const override { return "ItemId"; }
    void LoadByLine(const RowMap& row, int lineNumber) override;

    // The row under the key, or nullptr (logged).
    static const RefShop* GetRef(int itemID);

    // Defined after the class: the table's vector of rows needs the row type complete, which it
    // is not inside its own class (one compiler and library lets that pass, another does not).
    static RefTable<int, RefShop> cacheMap;
};

inline RefTable<int, RefShop> RefShop::cacheMap;

}  // namespace kerbside
