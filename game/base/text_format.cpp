#include "game/base/text_format.h"

#include <charconv>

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
        start = at + 1;
    }
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) return text;
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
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
        std::string_view number = inner.substr(0, inner.find_first_of(",:"));
        size_t index = 0;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
        if (close == std::string_view::npos || number.empty() || ec != std::errc() ||
            end != number.data() + number.size() || index >= args.size()) {
            engine::Log::ErrorF("Text: cannot fill \"{}\" with {} argument(s)", format,
                                args.size());
            out += c;
            continue;
        }
        out += args[index];
        i = close;
    }
    return out;
}

}  // namespace kerbside
