#include "game/data/ref_sale.h"

namespace kerbside {

void RefSale::LoadByLine(const RowMap& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    rewardType = GetString("RewardType");
    originID = GetString("OriginID");
    saleID = GetString("SaleID");
    saleVal = GetInt("SaleVal");
    isOpen = GetBool("IsOpen");
}

const RefSale* RefSale::GetRef(const std::string& rewardType) {
    return cacheMap.Find(rewardType);
}

}  // namespace kerbside
