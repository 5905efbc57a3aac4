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

    static inline RefTable<int, RefShop> cacheMap;
};

}  // namespace kerbside
