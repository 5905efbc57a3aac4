#pragma once
// How many sub-levels an authored level has.
#include <string>

#include "game/data/ref_base.h"

namespace kerbside {

class RefLevel : public RefBase {
public:
    int level = 0;   // level number
    int subNum = 0;  // number of sub-levels of the level

    std::string GetFirstKeyName() const override { return "Level"; }
    void LoadByLine(const RowMap& row, int lineNumber) override;

    // The row under the key, or nullptr (logged).
    static const RefLevel* GetRef(int itemID);

    static inline RefTable<int, RefLevel> cacheMap;
};

}  // namespace kerbside
