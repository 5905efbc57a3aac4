/*
 * Trims, splits, replaces, parses and fills in text without altering the caller's string. Trimming
 * and splitting return views into the text they are given, so that text must outlive the result.
 * Number parsing checks the grammar by hand before a stream converts the value, and placeholder
 * filling makes one pass from left to right, so braces inside an inserted argument are never
 * expanded again.
 */
#include "game/base/text_format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "engine/core/log.h"

namespace kerbside {

std::string_view TrimView(std::string_view text) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    size_t b = 0, e = text.size();
    while (b < e && space(text[b])) b++;
    while (e > b && space(text[e - 1])) e--;
    return text.substr(b, e - b);
}

bool ParseRealText(std::string_view text, float& out) {
    // The grammar first: [-] digits [. digits] [e [+|-] digits], with digits on at least one
    // side of the point. The stream below reads only what passed.
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    size_t i = 0;
    if (i < text.size() && text[i] == '-') i++;
    size_t digits = 0;
    while (i < text.size() && digit(text[i])) i++, digits++;
    if (i < text.size() && text[i] == '.') {
        i++;
        while (i < text.size() && digit(text[i])) i++, digits++;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        i++;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) i++;
        size_t exponent = 0;
        while (i < text.size() && digit(text[i])) i++, exponent++;
        if (exponent == 0) return false;
    }
    // Text left over fails the whole parse: "12px" stops with i = 2.
    if (i != text.size()) return false;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    // The range is checked while the value is still a double: "1e39" fits a double but not a
    // float.
    if (in.fail() || !std::isfinite(value) ||
        std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(value);
    return true;
}

std::vector<std::string_view> SplitView(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        // After a trailing separator start equals the text's length, which substr accepts, so "a,"
        // gives "a" and "", and empty text gives one empty piece.
        start = at + 1;
    }
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty pattern matches at every position, so the loop below would never end.
    if (from.empty()) return text;
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Skips the inserted text, so replacing "a" with "aa" does not match its own output.
        at += to.size();
    }
    return text;
}

std::string FormatComposite(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i++;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            i++;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        size_t close = format.find('}', i);
        std::string_view inner = close == std::string_view::npos
                                     ? std::string_view{}
                                     : format.substr(i + 1, close - i - 1);
        // For "{0:N0}" inner is "0:N0" and number is "0"; without a comma or colon the whole of
        // inner is taken.
        std::string_view number = inner.substr(0, inner.find_first_of(",:"));
        size_t index = 0;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
        if (close == std::string_view::npos || number.empty() || ec != std::errc() ||
            end != number.data() + number.size() || index >= args.size()) {
            engine::Log::ErrorF("Text: cannot fill \"{}\" with {} argument(s)", format,
                                args.size());
            // Only the brace is copied; the characters after it go through the loop as ordinary
            // text.
            out += c;
            continue;
        }
        out += args[index];
        i = close;
    }
    return out;
}

}  // namespace kerbside
