#pragma once
// Reference tables, stage one and two: a TAB-separated text becomes an intermediate table of
// named cells (LoadTableByText), which then fills a row class's typed table (LoadByTable).
//
// The text: line 1 a comment for the designers, line 2 the column names, rows after. Lines are
// split at LF and empty pieces dropped before counting; a line of white space alone is skipped
// but counts. Cells are trimmed (so CR-LF files read as LF files). A row is identified in the
// intermediate table by its first cell as written; a repeated first cell is logged and skipped.
//
// Tables are outside input. A table reads at most limits::MAX_TABLE_COLUMNS columns and
// MAX_TABLE_ROWS rows (the rest is logged and left out). In the typed table a row whose key does
// not parse, or that its row class rejects (RefBase::Reject), is logged and skipped, and a second
// row with a key seen before is logged and the first one kept: a mistyped key can never stand in
// for another row.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "game/base/game_enums.h"
#include "game/base/local_asset_mgr.h"
#include "game/base/singleton.h"
#include "game/data/ref_table.h"

namespace kerbside {

// One data row: column name → trimmed cell text, in column order.
class RowMap {
public:
    // nullptr when the row has no such column.
    const std::string* Find(std::string_view column) const {
        for (const auto& [name, value] : cells)
            if (name == column) return &value;
        return nullptr;
    }
    void Set(std::string column, std::string value) {
        cells.emplace_back(std::move(column), std::move(value));
    }
    size_t Size() const { return cells.size(); }
    const std::vector<std::pair<std::string, std::string>>& Cells() const { return cells; }

private:
    std::vector<std::pair<std::string, std::string>> cells;
};

// Rows in file order, each under its first cell.
struct D2Table {
    std::vector<std::pair<std::string, RowMap>> rows;
    bool Empty() const { return rows.empty(); }
    size_t Count() const { return rows.size(); }
    const RowMap* Find(std::string_view firstCell) const {
        for (const auto& [key, row] : rows)
            if (key == firstCell) return &row;
        return nullptr;
    }
};

// "RefLevel" → "level": the table's file name and its name in the log.
std::string TableNameOf(const std::string& rowClassName);

class D2TableMgr {
public:
    static D2Table LoadTable(const TextAsset* asset, int fieldLine, int contentLine);
    static D2Table LoadTableByText(std::string_view tableName, std::string_view text, int fieldLine,
                                   int contentLine);

    // Fills `table` from the intermediate rows, numbering them from 3. A row that cannot be read
    // is logged and skipped. Always true.
    template <typename K, typename V>
    static bool LoadByTable(RefTable<K, V>& table, const D2Table& rows) {
        const std::string name = TableNameOf(ShortTypeName(typeid(V)));
        int line = 3;
        for (const auto& [firstCell, row] : rows.rows) {
            std::string error;
            if (!LoadGenericLineBySelf(table, row, line, &error)) {
                engine::Log::Error(error);
                engine::Log::ErrorF("{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行",
                                    name, line);
            }
            line++;
        }
        engine::Log::InfoF("LoadTable:<{0}> end !!! cnt:{1}", name, table.Count());
        return true;
    }

    // One row: reads its key from the key column, loads the row object and stores it. False with
    // `error` set when the key cannot be made or the row class rejects the row. A key seen before
    // is logged and the row left out (true: the row was read, the first one stays).
    template <typename K, typename V>
    static bool LoadGenericLineBySelf(RefTable<K, V>& table, const RowMap& row, int line,
                                      std::string* error) {
        V value;
        const std::string keyName = value.GetFirstKeyName();
        const std::string* cell = row.Find(keyName);
        K key{};
        if constexpr (std::is_same_v<K, int>) {
            int parsed = 0;
            if (!cell || !detail::ParseDecimalInt(*cell, parsed)) {
                if (error)
                    *error = "Key \"" + (cell ? *cell : std::string()) + "\" in column " + keyName +
                             " is not a whole number; the row is left out";
                return false;
            }
            key = parsed;
        } else if constexpr (std::is_same_v<K, std::string>) {
            if (!cell) {
                if (error) *error = "Key column \"" + keyName + "\" is missing from the row";
                return false;
            }
            if (cell->empty()) {
                if (error) *error = "Key column \"" + keyName + "\" is empty; the row is left out";
                return false;
            }
            key = *cell;
        } else {
            static_assert(std::is_enum_v<K>, "table keys are int, text or an enumeration");
            if (!TryParseEnum<K>(cell ? std::string_view(*cell) : std::string_view{}, key)) {
                if (error)
                    *error = "Requested value '" + (cell ? *cell : std::string()) +
                             "' was not found in " + std::string(EnumTypeName<K>());
                return false;
            }
        }
        value.LoadByLine(row, line);
        V::ClearData();
        if (value.rejected) {
            if (error) *error = value.rejectReason + "; the row is left out";
            return false;
        }
        if (table.Contains(key)) {
            engine::Log::ErrorF(
                "{0}表第{1}行: key {2} was given by an earlier row; the first is kept",
                TableNameOf(ShortTypeName(typeid(V))), line, cell ? *cell : std::string());
            return true;
        }
        table.Set(key, std::move(value));
        return true;
    }
};

}  // namespace kerbside
