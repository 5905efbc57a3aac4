/*
 * Loads the six tables the game needs at start-up and, for tests, empties nine. Each load goes
 * through LoadGeneric, which raises pendings first and lowers it again only if the rows load, so a
 * failed table stays counted.
 */
#include "game/data/ref_data_mgr.h"

#include "game/data/ref_building.h"
#include "game/data/ref_language.h"
#include "game/data/ref_level.h"
#include "game/data/ref_piggy_bank.h"
#include "game/data/ref_prop_use.h"
#include "game/data/ref_sale.h"
#include "game/data/ref_shop.h"
#include "game/data/ref_sign.h"
#include "game/data/ref_task.h"

namespace kerbside {

void RefDataMgr::InitBasic() {
    LoadGeneric(RefLanguage::cacheMap);
    LoadGeneric(RefBuilding::cacheMap);
    LoadGeneric(RefLevel::cacheMap);
    LoadGeneric(RefPiggyBank::cacheMap);
    LoadGeneric(RefSale::cacheMap);
    LoadGeneric(RefPropUse::cacheMap);
}

// Also clears the shop, sign and task tables, which InitBasic does not load. Row pointers fetched
// earlier dangle afterwards, and pendings keeps its value.
void RefDataMgr::ClearAllForTests() {
    RefLanguage::cacheMap.Clear();
    RefBuilding::cacheMap.Clear();
    RefLevel::cacheMap.Clear();
    RefPiggyBank::cacheMap.Clear();
    RefSale::cacheMap.Clear();
    RefPropUse::cacheMap.Clear();
    RefShop::cacheMap.Clear();
    RefSign::cacheMap.Clear();
    RefTask::cacheMap.Clear();
}

}  // namespace kerbside
