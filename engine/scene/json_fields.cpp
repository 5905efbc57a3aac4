/*
 * Reads typed values out of parsed JSON and reports bad ones without stopping the load. The named
 * getters look a key up through Field, convert it with the JsonTo functions and return the
 * caller's fallback if that fails. A missing or null field falls back silently, while a present
 * but unusable one is logged with the source named by the innermost JsonSourceScope.
 * JsonTextWithin works on raw text instead and limits its size and nesting.
 */
#include "engine/scene/json_fields.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace engine {
namespace {

// Kept per thread, so loads on different threads do not mix up their names. It is a view and owns
// no text.
thread_local std::string_view currentSource;

// Any whole number that fits 64 bits: integers, and reals with no fraction. The real's bounds
// are compared as doubles before any conversion (2^63 is exact in a double; int64's top is not).
template <typename Json>
bool WholeNumber(const Json& v, int64_t& out) {
    // Unsigned must be tested first: the library's is_number_integer is also true for unsigned
    // values, and one above the int64 maximum would then wrap to a negative number.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.template get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        out = v.template get<int64_t>();
        return true;
    }
    if (v.is_number_float()) {
        constexpr double TWO_63 = 9223372036854775808.0;
        const double d = v.template get<double>();
        // So 3.0 and 1e3 are accepted as 3 and 1000, while 2.5 is refused. The lower bound itself
        // is allowed because -2^63 is a valid int64.
        if (!std::isfinite(d) || d != std::floor(d) || d < -TWO_63 || d >= TWO_63) return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

template <typename Json>
bool ToInt(const Json& value, int& out) {
    int64_t n = 0;
    // 3000000000 is a whole number but too large for a 32-bit int, so it is refused instead of cut
    // down. On failure out keeps its old value.
    if (!WholeNumber(value, n) || n < std::numeric_limits<int>::min() ||
        n > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(n);
    return true;
}

template <typename Json>
bool ToInt64(const Json& value, int64_t& out) {
    return WholeNumber(value, out);
}

// A value as the log shows it: its JSON text, cut short.
std::string Shown(const nlohmann::json& v) {
    // Texts of the file may hold broken UTF-8; replaced, they cannot make the dump throw.
    std::string text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return text;
}

// Gives nullptr alike for a missing key, a null value and a j that is not an object, which the
// getters treat as not set. The pointer leads into j and lasts only as long as that value stays in
// place.
const nlohmann::json* Field(const nlohmann::json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return nullptr;
    return &*it;
}

}  // namespace

// A single scan without recursion, so deep nesting costs no stack here. It counts brackets but
// does not check that they match or that the text is valid JSON. With maxDepth 2, "[[1]]" passes
// and "[[[1]]]" stops at the third bracket.
bool JsonTextWithin(std::string_view text, std::string* why, int maxDepth, size_t maxBytes) {
    if (text.size() > maxBytes) {
        if (why) *why = "larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                if (why) *why = "nested deeper than " + std::to_string(maxDepth) + " levels";
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

bool JsonToInt(const nlohmann::json& value, int& out) {
    return ToInt(value, out);
}
bool JsonToInt(const nlohmann::ordered_json& value, int& out) {
    return ToInt(value, out);
}
bool JsonToInt64(const nlohmann::json& value, int64_t& out) {
    return ToInt64(value, out);
}
bool JsonToInt64(const nlohmann::ordered_json& value, int64_t& out) {
    return ToInt64(value, out);
}

bool JsonToFloat(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return false;
    const double d = value.get<double>();
    // The limit is checked on the double, before narrowing, so the conversion cannot overflow to
    // infinity. On failure out is left alone.
    if (!std::isfinite(d) || std::fabs(d) > JSON_MAX_MAGNITUDE) return false;
    out = static_cast<float>(d);
    return true;
}

bool JsonFloats(const nlohmann::json& value, float* out, size_t count) {
    if (!value.is_array() || value.size() != count) return false;
    // The first pass only checks, so out is either filled completely or not touched: [1, 2, "x"]
    // writes nothing.
    for (size_t i = 0; i < count; ++i) {
        float f = 0.f;
        if (!JsonToFloat(value[i], f)) return false;
    }
    for (size_t i = 0; i < count; ++i) JsonToFloat(value[i], out[i]);
    return true;
}

bool ParseHexColor(std::string_view text, glm::vec4& out) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // At most 8 digits of 4 bits each remain, so the shifts below never push a digit out of the 32
    // bits.
    if (text.size() != 6 && text.size() != 8) return false;
    uint32_t v = 0;
    for (char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return false;
        v = (v << 4) | static_cast<uint32_t>(digit);
    }
    // Six digits get a full alpha: "#FF8000" becomes FF8000FF and so about (1, 0.502, 0, 1).
    if (text.size() == 6) v = (v << 8) | 0xFFu;
    out = glm::vec4(float((v >> 24) & 0xFF), float((v >> 16) & 0xFF), float((v >> 8) & 0xFF),
                    float(v & 0xFF)) /
          255.f;
    return true;
}

glm::vec4 JsonColor(const nlohmann::json& j, const char* key, const glm::vec4& fallback) {
    const nlohmann::json* v = Field(j, key);
    if (!v) return fallback;
    // The alpha of 1 set here is what a three-number array ends up with, since only its first
    // three channels are written.
    glm::vec4 c(1.f);
    if (v->is_string() && ParseHexColor(v->get_ref<const std::string&>(), c)) return c;
    if (v->is_array() && (v->size() == 3 || v->size() == 4) && JsonFloats(*v, &c[0], v->size()))
        return c;
    LogBadJsonField(
        key,
        "should be \"#RRGGBB\", \"#RRGGBBAA\" or 3 or 4 numbers within ±1e6, not " + Shown(*v));
    return fallback;
}

int JsonInt(const nlohmann::json& j, const char* key, int fallback) {
    // The full int range is passed, so only the whole-number test can fail here.
    return JsonIntIn(j, key, fallback, std::numeric_limits<int>::min(),
                     std::numeric_limits<int>::max());
}

int JsonIntIn(const nlohmann::json& j, const char* key, int fallback, int lo, int hi) {
    const nlohmann::json* v = Field(j, key);
    if (!v) return fallback;
    int n = 0;
    if (!JsonToInt(*v, n)) {
        LogBadJsonField(key, "should be a whole number, not " + Shown(*v));
        return fallback;
    }
    // Both ends are allowed. A value outside gives the fallback, not the nearest bound: 12 in
    // 0..10 with fallback 5 returns 5. The fallback itself is not checked against the range.
    if (n < lo || n > hi) {
        LogBadJsonField(key, "is " + std::to_string(n) + ", outside " + std::to_string(lo) + ".." +
                                 std::to_string(hi));
        return fallback;
    }
    return n;
}

float JsonFloat(const nlohmann::json& j, const char* key, float fallback) {
    const float m = static_cast<float>(JSON_MAX_MAGNITUDE);
    return JsonFloatIn(j, key, fallback, -m, m);
}

float JsonFloatIn(const nlohmann::json& j, const char* key, float fallback, float lo, float hi) {
    const nlohmann::json* v = Field(j, key);
    if (!v) return fallback;
    float f = 0.f;
    if (!JsonToFloat(*v, f)) {
        LogBadJsonField(key, "should be a number within ±1e6, not " + Shown(*v));
        return fallback;
    }
    // As in JsonIntIn, a value out of range is replaced by the fallback and not clamped.
    if (f < lo || f > hi) {
        LogBadJsonField(key, fmt::format("is {}, outside {}..{}", f, lo, hi));
        return fallback;
    }
    return f;
}

bool JsonBool(const nlohmann::json& j, const char* key, bool fallback) {
    const nlohmann::json* v = Field(j, key);
    if (!v) return fallback;
    // There is no conversion from other kinds: 1 and "true" are logged and give the fallback.
    if (!v->is_boolean()) {
        LogBadJsonField(key, "should be true or false, not " + Shown(*v));
        return fallback;
    }
    return v->get<bool>();
}

std::string JsonString(const nlohmann::json& j, const char* key, const std::string& fallback) {
    const nlohmann::json* v = Field(j, key);
    if (!v) return fallback;
    if (!v->is_string()) {
        LogBadJsonField(key, "should be a text, not " + Shown(*v));
        return fallback;
    }
    return v->get<std::string>();
}

// Only a view is stored, so the text passed in must outlive the scope. Keeping the previous view
// lets scopes nest: when a file loaded within another is done, messages name the outer one again.
// Scopes must end in reverse order, on the thread that opened them, as local variables do.
JsonSourceScope::JsonSourceScope(std::string_view source) : previous(currentSource) {
    currentSource = source;
}

JsonSourceScope::~JsonSourceScope() {
    currentSource = previous;
}

std::string_view JsonSourceScope::Current() {
    // Outside any scope, or in one with an empty name, messages begin with "content".
    return currentSource.empty() ? std::string_view("content") : currentSource;
}

void LogBadJsonField(std::string_view key, std::string_view what) {
    Log::ErrorF("{}: field {} {}", JsonSourceScope::Current(), key, what);
}

}  // namespace engine
