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

    // Defined after the class: the table's vector of rows needs the row type complete, which it
    // is not inside its own class (one compiler and library lets that pass, another does not).
    static RefTable<int, RefLevel> cacheMap;
};

inline RefTable<int, RefLevel> RefLevel::cacheMap;

}  // namespace kerbside
