#pragma once
// Small text helpers shared by the tables, the language table and the interface: trimming,
// splitting, and composite formatting with numbered placeholders ("Level {0}", "{1}/{2}").
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kerbside {

// Without white space (space, tab, CR, LF, VT, FF) at either end.
std::string_view TrimView(std::string_view text);
inline std::string Trim(std::string_view text) {
    return std::string(TrimView(text));
}
// Every piece between separators, empty pieces included ("a,,b" → a, "", b).
std::vector<std::string_view> SplitView(std::string_view text, char separator);
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

// A real number in the "en-US" form ("-12.5", ".5", "3e2"; no white space, no "inf", no hex)
// that is finite as a float. False otherwise, `out` unchanged. The same on every C++ library
// and in every C locale.
bool ParseRealText(std::string_view text, float& out);

// Expands "{0}", "{1}" ... with the arguments; "{{" and "}}" are literal braces, a format part
// after a colon ("{0:N0}") is accepted and ignored. A placeholder with no argument, or a lone
// brace, is logged and left in the text as written.
std::string FormatComposite(std::string_view format, const std::vector<std::string>& args);

// An argument's text for FormatComposite (numbers in the "en-US" form).
template <typename T>
std::string ArgText(const T& value) {
    if constexpr (std::is_same_v<T, bool>)
        return value ? "True" : "False";
    else if constexpr (std::is_enum_v<T>)
        return std::to_string(static_cast<int>(value));
    else
        return fmt::format("{}", value);
}
template <typename... T>
std::vector<std::string> ArgTexts(const T&... values) {
    return {ArgText(values)...};
}

}  // namespace kerbside
