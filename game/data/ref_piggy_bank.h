#pragma once
// One step of the piggy bank's win-streak reward ladder.
#include <string>

#include "game/data/ref_base.h"

namespace kerbside {

class RefPiggyBank : public RefBase {
public:
    int id = 0;            // step of the win-streak reward ladder
    int winVal = 0;        // win streak needed for this step
    std::string propType;  // reward kind (a prop or coin name)
    int propNum = 0;       // reward amount
    std::string iconImg;   // sprite name of the reward icon (atlas "UI")

    std::string GetFirstKeyName() const override { return "ID"; }
    void LoadByLine(const RowMap& row, int lineNumber) override;

    // The row under the key, or nullptr (logged).
    static const RefPiggyBank* GetRef(int itemID);

    // Defined after the class: the table's vector of rows needs the row type complete, which it
    // is not inside its own class (one compiler and library lets that pass, another does not).
    static RefTable<int, RefPiggyBank> cacheMap;
};

inline RefTable<int, RefPiggyBank> RefPiggyBank::cacheMap;

}  // namespace kerbside
