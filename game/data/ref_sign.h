#pragma once
// A daily sign-in reward of the framework. The game ships no such table, so lookups find nothing.
#include <string>

#include "game/data/ref_base.h"

namespace kerbside {

class RefSign : public RefBase {
public:
    int day = 0;              // day of the sign-in round
    RewardType rewardType{};  // reward kind
    int rewardNum = 0;        // reward amount

    std::string GetFirstKeyName() const override { return "Day"; }
    void LoadByLine(const RowMap& row, int lineNumber) override;

    // The row under the key, or nullptr (logged).
    static const RefSign* GetRef(int day);

    // Defined after the class: the table's vector of rows needs the row type complete, which it
    // is not inside its own class (one compiler and library lets that pass, another does not).
    static RefTable<int, RefSign> cacheMap;
};

inline RefTable<int, RefSign> RefSign::cacheMap;

}  // namespace kerbside
