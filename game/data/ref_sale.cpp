/*
 * Reads one sale row and finds it again by reward type in the shared cacheMap.
 */
#include "game/data/ref_sale.h"

#include "game/data/content_limits.h"

namespace kerbside {

void RefSale::LoadByLine(const RowMap& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    rewardType = GetStringIn("RewardType", limits::MAX_TEXT_BYTES);
    originID = GetStringIn("OriginID", limits::MAX_TEXT_BYTES);
    saleID = GetStringIn("SaleID", limits::MAX_TEXT_BYTES);
    saleVal = GetIntIn("SaleVal", 0, 100, 0);
    isOpen = GetBool("IsOpen");
}

// A row comes back whether or not its offer is active, so callers must check isOpen as well as
// nullptr.
const RefSale* RefSale::GetRef(const std::string& rewardType) {
    return cacheMap.Find(rewardType);
}

}  // namespace kerbside
