// The reference table loader: any text as each of the game's tables, through both stages (named
// cells, then the typed rows with their bounds), and the lookups the game makes of them.
#include "fuzz/fuzz_input.h"
#include "game/data/d2_table_mgr.h"
#include "game/data/ref_building.h"
#include "game/data/ref_level.h"
#include "game/data/ref_piggy_bank.h"
#include "game/data/ref_prop_use.h"
#include "game/data/ref_sale.h"

namespace {

template <typename K, typename V>
void Load(const kerbside::D2Table& rows) {
    kerbside::RefTable<K, V> table;
    kerbside::D2TableMgr::LoadByTable(table, rows);
    for (const auto& [key, row] : table) (void)table.Find(key);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kerbside::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kerbside;
    const D2Table rows = D2TableMgr::LoadTableByText("fuzz", fuzz::AsText(data, size), 2, 3);
    Load<int, RefBuilding>(rows);
    Load<int, RefLevel>(rows);
    Load<int, RefPiggyBank>(rows);
    Load<PropTypeEnum, RefPropUse>(rows);
    Load<std::string, RefSale>(rows);
    return 0;
}
