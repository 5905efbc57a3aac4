#pragma once
// The start-up load of the reference tables. Each table is read from "refdata/" + its row
// class's name without "Ref", in lower case, parsed and kept for the whole run.
#include <string>

#include "engine/core/log.h"
#include "game/base/local_asset_mgr.h"
#include "game/base/singleton.h"
#include "game/data/d2_table_mgr.h"
#include "game/data/ref_base.h"

namespace kerbside {

template <typename T>
class BaseRefDataMgr {
public:
    // Loads one table into `table` (synchronously: the table is filled when this returns). A table
    // loaded before is replaced whole, never added to.
    template <typename K, typename V>
    static void LoadGeneric(RefTable<K, V>& table) {
        pendings++;
        table.Clear();
        const std::string name = TableNameOf(ShortTypeName(typeid(V)));
        engine::Log::InfoF("LoadTable:<{0}> start ...", name);
        LocalAssetMgr::Instance().Load_RefData(name, [&table](const TextAsset* asset) {
            D2Table rows = D2TableMgr::LoadTable(asset, 2, 3);
            if (D2TableMgr::LoadByTable(table, rows)) pendings--;
        });
    }

    template <typename V>
    static std::optional<V> ParseValue(std::string_view text) {
        return kerbside::ParseValue<V>(text);
    }

    // Tables asked for and not yet loaded.
    static inline int pendings = 0;
};

class RefDataMgr : public BaseRefDataMgr<RefDataMgr>, public Singleton<RefDataMgr> {
public:
    // The six tables of the game, in this order: language, building, level, piggybank, sale,
    // propuse.
    void InitBasic();
    // Tests: empties every table.
    static void ClearAllForTests();
};

}  // namespace kerbside
