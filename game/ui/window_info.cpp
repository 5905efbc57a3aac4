/*
 * Fills a window's settings from a JSON block, passing each field's current value as the fallback.
 * A missing enum or vector field therefore keeps its value silently, while a malformed one is
 * logged and keeps it too, and reading goes on with the next field.
 */
#include "game/ui/window_info.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene_template.h"

namespace kerbside {
namespace {

// The position of a name in these arrays is cast straight to the enum, so their order must follow
// the enum values.
const char* const WINDOW_TYPES[] = {"Normal", "Modal", "Tips", "System"};
const char* const ANIM_TYPES[] = {"None", "Position", "Scale", "Alpha", "ScaleAndAlpha", "Custom"};

// An enum field as its name or its number; anything else logs and keeps the fallback.
template <typename E, size_t N>
E ReadEnum(const nlohmann::json& block, const char* key, E fallback,
           const char* const (&names)[N]) {
    auto it = block.find(key);
    if (it == block.end()) return fallback;
    // A number is tried first, then a name: 2 and "Scale" both give the Scale animation. With six
    // animation names 6 is out of range, so it reaches the error below, as does an unknown name.
    if (int v = -1; engine::JsonToInt(*it, v)) {
        if (v >= 0 && size_t(v) < N) return E(v);
    } else if (it->is_string()) {
        std::string s = it->get<std::string>();
        for (size_t i = 0; i < N; ++i)
            if (s == names[i]) return E(int(i));
    }
    engine::Log::ErrorF("[ui] WindowInfo: bad value in field {}", key);
    return fallback;
}

glm::vec3 ReadVec3(const nlohmann::json& block, const char* key, const glm::vec3& fallback) {
    auto it = block.find(key);
    if (it == block.end()) return fallback;
    if (float v[3]; engine::JsonFloats(*it, v, 3)) return {v[0], v[1], v[2]};
    engine::Log::ErrorF("[ui] WindowInfo: bad vector in field {}", key);
    return fallback;
}

}  // namespace

void WindowInfo::Read(const nlohmann::json& b) {
    windowType = ReadEnum(b, "windowType", windowType, WINDOW_TYPES);
    openAnimType = ReadEnum(b, "openAnimType", openAnimType, ANIM_TYPES);
    closeAnimType = ReadEnum(b, "closeAnimType", closeAnimType, ANIM_TYPES);
    animTime = engine::JsonFloat(b, "animTime", animTime);
    // Written as a negated test so that NaN, which fails every comparison, is caught along with
    // negative values. Zero passes.
    if (!(animTime >= 0.f)) {
        engine::Log::Error("[ui] WindowInfo: negative animTime, using 0.3");
        animTime = 0.3f;
    }
    closeOnEmpty = engine::JsonBool(b, "closeOnEmpty", closeOnEmpty);
    mask = engine::JsonBool(b, "mask", mask);
    // Out-of-range opacity is pulled to the nearest limit without a log, so 1.5 becomes 1.
    maskAlpha = glm::clamp(engine::JsonFloat(b, "maskAlpha", maskAlpha), 0.f, 1.f);
    defaultPos = ReadVec3(b, "defaultPos", defaultPos);
    openPos = ReadVec3(b, "openPos", openPos);
    // Each state switch closes the groups of the five states; a window of another group would
    // stay open over every screen after it.
    group = engine::JsonIntIn(b, "group", group, 0, MAX_GROUP);
    coversScreen = engine::JsonBool(b, "coversScreen", coversScreen);
}

}  // namespace kerbside
