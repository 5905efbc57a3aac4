#include "game/data/d2_table_mgr.h"

#include <cctype>
#include <unordered_set>

#include "game/base/text_format.h"
#include "game/data/content_limits.h"

namespace kerbside {

std::string TableNameOf(const std::string& rowClassName) {
    std::string name = rowClassName.size() > 3 ? rowClassName.substr(3) : std::string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

D2Table D2TableMgr::LoadTable(const TextAsset* asset, int fieldLine, int contentLine) {
    if (!asset) return {};
    return LoadTableByText(asset->name, asset->text, fieldLine, contentLine);
}

D2Table D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view text,
                                    int fieldLine, int contentLine) {
    D2Table table;
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);  // a UTF-8 mark
    std::vector<std::string> columns;
    size_t headerCells = 0;  // the column names as written, any past the bound included
    bool haveColumns = false;
    std::unordered_set<std::string_view> seen;
    int n = 0;
    for (std::string_view line : SplitView(text, '\n')) {
        if (line.empty()) continue;  // empty pieces are not lines at all
        n++;
        if (TrimView(line).empty()) continue;  // white space alone: skipped, but counted
        if (n == fieldLine) {
            const std::vector<std::string_view> names = SplitView(line, '\t');
            headerCells = names.size();
            for (std::string_view cell : names) {
                if (columns.size() == limits::MAX_TABLE_COLUMNS) {
                    engine::Log::ErrorF(
                        "ParseTable {0} has more than {1} columns; the rest are "
                        "left out",
                        tableName, limits::MAX_TABLE_COLUMNS);
                    break;
                }
                columns.push_back(Trim(cell));
            }
            if (columns.empty()) {
                engine::Log::ErrorF("ParseTable fieldCnt <= 0, name:{0}", tableName);
                return table;
            }
            haveColumns = true;
            continue;
        }
        if (n < contentLine) continue;
        if (!haveColumns) {
            engine::Log::ErrorF("ParseTable fieldCnt null(fieldLine: {0}), name: {1}", fieldLine,
                                tableName);
            return table;
        }
        if (table.rows.size() == limits::MAX_TABLE_ROWS) {
            engine::Log::ErrorF("ParseTable {0} has more than {1} rows; the rest are left out",
                                tableName, limits::MAX_TABLE_ROWS);
            return table;
        }
        std::vector<std::string_view> cells = SplitView(line, '\t');
        if (cells.size() < 2 && cells.size() < columns.size()) {
            engine::Log::WarningF("这是一个空行,表:{0} , 行:{1}", tableName, n);
            continue;
        }
        std::string_view firstCell = cells.front();
        if (seen.count(firstCell)) {
            engine::Log::ErrorF(
                "An item with the same key has already been added. 表:{0} 键:{1} 行:{2}", tableName,
                firstCell, n);
            continue;
        }
        seen.insert(firstCell);
        // A row with more cells than the table has columns has a cell too many somewhere, and
        // every cell after it sits under the wrong column (a language shifted by one). It is
        // read as before, the cells past the last column left out, but not quietly. Empty cells
        // at the end (a spreadsheet's trailing tabs) hold nothing and pass.
        size_t filled = cells.size();
        while (filled > headerCells && TrimView(cells[filled - 1]).empty()) --filled;
        if (filled > headerCells)
            engine::Log::ErrorF(
                "ParseTable {0} line {1} has {2} cells but {3} columns; the cells past the last "
                "column are left out",
                tableName, n, filled, headerCells);
        RowMap row;
        for (size_t c = 0; c < columns.size(); ++c)
            row.Set(columns[c], c < cells.size() ? Trim(cells[c]) : std::string());
        table.rows.emplace_back(std::string(firstCell), std::move(row));
    }
    return table;
}

}  // namespace kerbside
