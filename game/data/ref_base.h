#pragma once
// The base of every reference table row. LoadByLine reads one row's cells with the typed readers
// below; each reader answers a bad cell with its default and says so in the log (a table error
// never stops the game). The row being read is shared by all row classes in `lineValue` and is
// only valid during one row's load.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "game/base/game_enums.h"
#include "game/base/text_format.h"
#include "game/data/d2_table_mgr.h"

namespace kerbside {

namespace detail {
bool ParseIntCell(std::string_view text, int& out);
bool ParseLongCell(std::string_view text, int64_t& out);
bool ParseFloatCell(std::string_view text, float& out);
bool ParseBoolCell(std::string_view text, bool& out);
void LogParseValueFailed(std::string_view typeName, std::string_view text, std::string_view why);

template <typename T>
std::string ValueTypeName() {
    if constexpr (std::is_same_v<T, int>)
        return "int";
    else if constexpr (std::is_same_v<T, int64_t>)
        return "long";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_enum_v<T>)
        return std::string(EnumTypeName<T>());
    else
        return "unknown";
}
}  // namespace detail

// A cell's text as T (int, long, float, bool, text or an enumeration); nothing, with the line
// "ParseValue type:..., value:..., failed: ..." in the log, when it cannot be read.
template <typename T>
std::optional<T> ParseValue(std::string_view text) {
    if (text.empty()) return T{};
    std::string_view t = TrimView(text);
    const char* why = nullptr;
    T out{};
    if constexpr (std::is_same_v<T, std::string>) {
        return std::string(t);
    } else if constexpr (std::is_enum_v<T>) {
        if (!TryParseEnum<T>(t, out)) why = "no such member";
    } else if constexpr (std::is_same_v<T, float>) {
        if (t.empty() || t == "0") return 0.f;
        if (!detail::ParseFloatCell(t, out)) why = "not a number";
    } else if constexpr (std::is_same_v<T, int>) {
        if (t.empty()) return 0;
        if (!detail::ParseIntCell(t, out)) why = "not a whole number";
    } else if constexpr (std::is_same_v<T, int64_t>) {
        if (!detail::ParseLongCell(t, out)) why = "not a whole number";
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!detail::ParseBoolCell(t, out)) why = "neither True nor False";
    } else {
        static_assert(!sizeof(T), "ParseValue reads int, long, float, bool, text and enumerations");
    }
    if (why) {
        detail::LogParseValueFailed(detail::ValueTypeName<T>(), text, why);
        return std::nullopt;
    }
    return out;
}

class RefBase {
public:
    virtual ~RefBase() = default;
    // The name of the key column.
    virtual std::string GetFirstKeyName() const { return "refbase"; }
    // Keeps the row and its number for the readers; subclasses call this first.
    virtual void LoadByLine(const RowMap& row, int lineNumber);
    static void ClearData() { lineValue = nullptr; }

    // The row number this row was loaded with (3 for the first data row).
    int line = 0;
    // Set by LoadByLine when the row cannot be used at all (its key is out of bounds); the loader
    // then logs `rejectReason` and leaves the row out.
    bool rejected = false;
    std::string rejectReason;

    // Splits `text` at `separator` and reads each piece as T. An empty text is logged
    // ("原字符串...：为空") and gives an empty list; a piece that cannot be read is logged with the
    // whole text and left out.
    template <typename T>
    static std::vector<T> GetList(std::string_view text, char separator) {
        std::vector<T> out;
        if (text.empty()) {
            engine::Log::ErrorF("原字符串{0}：为空", text);
            return out;
        }
        for (std::string_view piece : SplitView(text, separator)) {
            std::optional<T> value = ParseValue<T>(piece);
            if (value)
                out.push_back(std::move(*value));
            else
                engine::Log::ErrorF("字符串转换失败,原字符串为{0}", text);
        }
        return out;
    }

protected:
    RefBase() = default;
    RefBase(const RefBase&) = default;
    RefBase& operator=(const RefBase&) = default;
    RefBase(RefBase&&) = default;
    RefBase& operator=(RefBase&&) = default;

    // The readers; see the table of defaults in each one's comment.
    int GetInt(std::string_view column) const;      // empty or unreadable 0; missing column logged
    float GetFloat(std::string_view column) const;  // the same
    bool GetBool(std::string_view column) const;    // "True"/"False" any case; else logged, false
    std::string GetString(std::string_view column) const;  // missing column logged, empty

    // Bounded readers: the cell as a whole number (or real) within [lo, hi], or as a text of at
    // most maxBytes bytes. An empty cell gives `fallback` quietly; a cell that is not a number, is
    // a fraction, does not fit or lies outside the bounds is logged with the cell error (naming
    // the table, row and column) and gives `fallback`; a longer text is logged and cut at a
    // character boundary.
    int GetIntIn(std::string_view column, int lo, int hi, int fallback) const;
    float GetFloatIn(std::string_view column, float lo, float hi, float fallback) const;
    std::string GetStringIn(std::string_view column, int maxBytes) const;
    // Marks the row as unusable (see `rejected`).
    void Reject(std::string reason) {
        rejected = true;
        rejectReason = std::move(reason);
    }
    template <typename E>
    E GetEnum(std::string_view column) const {  // by name or value; else logged, zero value
        const std::string* cell = Cell(column);
        if (!cell) LogCellError(column, "");
        if (cell && cell->empty()) return E{};
        E value{};
        if (cell && TryParseEnum<E>(*cell, value)) return value;
        engine::Log::ErrorF("字段名{0}:填写错误 {1}枚举不存在{2}这个值, 将返回一个默认值", column,
                            EnumTypeName<E>(), cell ? *cell : std::string());
        return E{};
    }

    const std::string* Cell(std::string_view column) const;
    void LogCellError(std::string_view column, std::string_view cell) const;

    static inline const RowMap* lineValue = nullptr;
};

}  // namespace kerbside
