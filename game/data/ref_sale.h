#pragma once
// A store product's discounted twin. A missing row is normal: GetRef says nothing.
#include <string>

#include "game/data/ref_base.h"

namespace kerbside {

class RefSale : public RefBase {
public:
    std::string rewardType;  // reward kind of a store product (e.g. "NoAdsPlus")
    std::string originID;    // product identifier of the normal offer
    std::string saleID;      // product identifier of the discounted offer
    int saleVal = 0;         // discount percentage
    bool isOpen = false;     // whether the discounted offer is active

    std::string GetFirstKeyName() const override { return "RewardType"; }
    void LoadByLine(const RowMap& row, int lineNumber) override;

    // The row under the key, or nullptr.
    static const RefSale* GetRef(const std::string& rewardType);

    // Defined after the class: the table's vector of rows needs the row type complete, which it
    // is not inside its own class (one compiler and library lets that pass, another does not).
    static RefTable<std::string, RefSale> cacheMap;
};

inline RefTable<std::string, RefSale> RefSale::cacheMap;

}  // namespace kerbside
