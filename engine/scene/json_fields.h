#pragma once
// Bounded reading of JSON content: templates, windows, materials, animations, level files and
// stored lists all come from outside the program, so every number they hold is read through here.
//
// The traps this avoids: nlohmann's get<int>() of 1e30 or get<int>() of 2.5 is a float-to-int
// conversion that does not fit (undefined behaviour, not an error); get<float>() of 1e300 is inf;
// a file nested a million levels deep overflows the stack of whatever walks it recursively. So:
// - text is parsed only when it is small enough and nests shallowly enough (ParseJsonBounded);
// - a whole number is read only when it is integral and fits (a float with no fraction counts);
// - a real number is read only when it is finite and within ±JSON_MAX_MAGNITUDE, so the products
//   and squares the game makes of it stay finite too.
// The field readers (JsonInt, JsonFloat, ...) log a field that is present but unreadable, naming
// the field and the content being read (JsonSourceScope), and give the fallback; an absent field
// gives the fallback quietly, as every field of a template is optional.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline constexpr size_t JSON_MAX_BYTES = 8u << 20;  // 8 MiB: far beyond any file we ship
inline constexpr int JSON_MAX_DEPTH = 128;          // arrays and objects inside each other
inline constexpr double JSON_MAX_MAGNITUDE = 1e6;   // the largest real number content may hold

// False (with `why`) when `text` is larger than maxBytes or nests deeper than maxDepth. Strings
// and their escapes are skipped, so brackets inside texts do not count.
bool JsonTextWithin(std::string_view text, std::string* why, int maxDepth = JSON_MAX_DEPTH,
                    size_t maxBytes = JSON_MAX_BYTES);

// Parses outside JSON text; a discarded value (is_discarded()) with `why` set when the text is
// not JSON or is outside the bounds above. Never throws.
template <typename Json = nlohmann::json>
Json ParseJsonBounded(std::string_view text, std::string* why, int maxDepth = JSON_MAX_DEPTH,
                      size_t maxBytes = JSON_MAX_BYTES) {
    if (!JsonTextWithin(text, why, maxDepth, maxBytes)) return Json(Json::value_t::discarded);
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() && why) *why = "not valid JSON";
    return j;
}

// A value as a whole number that fits: JSON integers, and reals with no fraction. False for
// anything else (no number, a fraction, out of range); `out` is then unchanged.
bool JsonToInt(const nlohmann::json& value, int& out);
bool JsonToInt64(const nlohmann::json& value, int64_t& out);
// A value as a finite real within ±JSON_MAX_MAGNITUDE. False otherwise; `out` unchanged.
bool JsonToFloat(const nlohmann::json& value, float& out);
// The same for ordered objects (the save's lists).
bool JsonToInt(const nlohmann::ordered_json& value, int& out);
bool JsonToInt64(const nlohmann::ordered_json& value, int64_t& out);

// Field readers: the field's value, or the fallback when it is absent or null; a present field
// that cannot be read (another kind, a fraction, out of range, outside [lo, hi]) is logged and
// gives the fallback too.
int JsonInt(const nlohmann::json& j, const char* key, int fallback);
int JsonIntIn(const nlohmann::json& j, const char* key, int fallback, int lo, int hi);
float JsonFloat(const nlohmann::json& j, const char* key, float fallback);
float JsonFloatIn(const nlohmann::json& j, const char* key, float fallback, float lo, float hi);
bool JsonBool(const nlohmann::json& j, const char* key, bool fallback);
std::string JsonString(const nlohmann::json& j, const char* key, const std::string& fallback);
// An array of exactly `count` numbers (each as JsonToFloat reads it) into out[0..count-1];
// false, with `out` unchanged, otherwise.
bool JsonFloats(const nlohmann::json& value, float* out, size_t count);
// "#RRGGBB" or "#RRGGBBAA" (the '#' may be left out) as a colour in 0..1; false, with `out`
// unchanged, when the text is not one.
bool ParseHexColor(std::string_view text, glm::vec4& out);
// A colour field: a hex text as above, or 3 or 4 numbers (alpha 1 when there are 3). Absent or
// null gives the fallback quietly; any other form is logged and gives the fallback.
glm::vec4 JsonColor(const nlohmann::json& j, const char* key, const glm::vec4& fallback);

// Names the content being read while alive, for the readers' log lines ("ui/Win_MainWindow").
// Scopes nest; the innermost names the content.
class JsonSourceScope {
public:
    explicit JsonSourceScope(std::string_view source);
    ~JsonSourceScope();
    JsonSourceScope(const JsonSourceScope&) = delete;
    JsonSourceScope& operator=(const JsonSourceScope&) = delete;
    // The innermost source, or "content" outside every scope.
    static std::string_view Current();

private:
    std::string_view previous;
};

// Logs a field of the current source that cannot be read: "<source>: field <key> <what>".
void LogBadJsonField(std::string_view key, std::string_view what);

}  // namespace engine
