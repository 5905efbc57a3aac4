/*
 * Turns the text cells of a table row into typed values. LoadByLine points the shared lineValue at
 * a row, Cell looks a column up in it, and the number and bool readers pass the text to the detail
 * parsers, which report success and leave the logging to their callers. LoadByLine must run before
 * the readers, since without a row each column counts as missing.
 */
#include "game/data/ref_base.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/utf8.h"
#include "game/base/singleton.h"

namespace kerbside {
namespace detail {

bool ParseIntCell(std::string_view text, int& out) {
    text = TrimView(text);
    return ParseDecimalInt(text, out);
}

bool ParseLongCell(std::string_view text, int64_t& out) {
    text = TrimView(text);
    // from_chars takes a leading minus but no plus, so the plus is dropped first and "+15" reads
    // as 15.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end check refuses trailing text: "12a" stops at the a and fails. A number past 64 bits
    // fails through ec.
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseFloatCell(std::string_view text, float& out) {
    text = TrimView(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    return ParseRealText(text, out);
}

bool ParseBoolCell(std::string_view text, bool& out) {
    text = TrimView(text);
    if (EqualsIgnoreCase(text, "true")) {
        out = true;
        return true;
    }
    if (EqualsIgnoreCase(text, "false")) {
        out = false;
        return true;
    }
    return false;
}

void LogParseValueFailed(std::string_view typeName, std::string_view text, std::string_view why) {
    engine::Log::ErrorF("ParseValue type:{0}, value:{1}, failed: {2}", typeName, text, why);
}

}  // namespace detail

void RefBase::LoadByLine(const RowMap& row, int lineNumber) {
    // Only the address is kept, so the row must outlive the reads. Loading another row redirects
    // the readers of all RefBase objects, while `line` stays with this one.
    lineValue = &row;
    line = lineNumber;
}

const std::string* RefBase::Cell(std::string_view column) const {
    return lineValue ? lineValue->Find(column) : nullptr;
}

void RefBase::LogCellError(std::string_view column, std::string_view cell) const {
    engine::Log::ErrorF("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}", ShortTypeName(typeid(*this)),
                        line, column, cell);
}

int RefBase::GetInt(std::string_view column) const {
    const std::string* cell = Cell(column);
    if (!cell) {
        LogCellError(column, "");
        return 0;
    }
    int value = 0;
    return detail::ParseIntCell(*cell, value) ? value : 0;
}

float RefBase::GetFloat(std::string_view column) const {
    const std::string* cell = Cell(column);
    if (!cell) {
        LogCellError(column, "");
        return 0.f;
    }
    float value = 0.f;
    return detail::ParseFloatCell(*cell, value) ? value : 0.f;
}

bool RefBase::GetBool(std::string_view column) const {
    const std::string* cell = Cell(column);
    // An empty cell is a quiet false; a cell holding only blanks goes on to the parser, fails
    // there and is logged.
    if (cell && cell->empty()) return false;
    bool value = false;
    if (cell && detail::ParseBoolCell(*cell, value)) return value;
    LogCellError(column, cell ? *cell : std::string());
    return false;
}

int RefBase::GetIntIn(std::string_view column, int lo, int hi, int fallback) const {
    const std::string* cell = Cell(column);
    if (!cell) {
        LogCellError(column, "");
        return fallback;
    }
    if (TrimView(*cell).empty()) return fallback;
    int value = 0;
    // The value is replaced, not clamped: with bounds 1 to 10 and fallback 5, a cell of "12" is
    // logged and gives 5.
    if (!detail::ParseIntCell(*cell, value) || value < lo || value > hi) {
        LogCellError(column, *cell);
        return fallback;
    }
    return value;
}

float RefBase::GetFloatIn(std::string_view column, float lo, float hi, float fallback) const {
    const std::string* cell = Cell(column);
    if (!cell) {
        LogCellError(column, "");
        return fallback;
    }
    if (TrimView(*cell).empty()) return fallback;
    float value = 0.f;
    if (!detail::ParseFloatCell(*cell, value) || value < lo || value > hi) {
        LogCellError(column, *cell);
        return fallback;
    }
    return value;
}

std::string RefBase::GetStringIn(std::string_view column, int maxBytes) const {
    std::string text = GetString(column);
    // A negative limit is raised to 0 first, because the cast would turn it into a huge size that
    // lets any text through.
    const size_t most = static_cast<size_t>(std::max(0, maxBytes));
    if (text.size() <= most) return text;
    // Logs the first 40 bytes and the full size, to keep the line short, before the text is moved
    // away below.
    LogCellError(column, text.substr(0, 40) + "... (" + std::to_string(text.size()) + " bytes)");
    return engine::CutUtf8(std::move(text), most);
}

std::string RefBase::GetString(std::string_view column) const {
    const std::string* cell = Cell(column);
    if (!cell) {
        LogCellError(column, "");
        return {};
    }
    return *cell;
}

}  // namespace kerbside
