/*
 * Turns linear progress into eased progress and maps curves to and from their text names.
 * EvaluateEase settles both ends itself, so the formulas only see values strictly between 0 and 1.
 * Names and curves meet by position alone: a name's place in NAMES is the number of its Ease
 * value, so a new curve needs its name at the same place as in the enum, besides its case in the
 * switch.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float BACK = 1.70158f;
constexpr float BACK_IN_OUT = BACK * 1.525f;

// Four parabolas that meet at 1, because n equals d * d. The second is centred on 1.5 / d and
// reaches 0.5 / d to either side; there n * t * t is 0.25, and 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

constexpr const char* NAMES[] = {
    "Linear",     "InSine",       "OutSine",    "InOutSine", "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic",    "OutCubic",  "InOutCubic",
    "InQuart",    "OutQuart",     "InOutQuart", "InExpo",    "OutExpo",
    "InOutExpo",  "InBack",       "OutBack",    "InOutBack", "InElastic",
    "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce"};
constexpr int NAME_COUNT = static_cast<int>(sizeof(NAMES) / sizeof(NAMES[0]));

}  // namespace

float EvaluateEase(Ease ease, float t) {
    // The negated test also sends NaN here. The exact 0 matters: InExpo's formula would give
    // 2^-10, about 0.001, at t = 0.
    if (!(t > 0.f)) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * PI * 0.5f);
        case Ease::OutSine:
            return std::sin(t * PI * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(PI * t) - 1.f) * 0.5f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) * 0.5f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.f - std::pow(1.f - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) * 0.5f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.f - std::pow(1.f - t, 4.f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.f * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 4.f) * 0.5f;
        case Ease::InExpo:
            return std::pow(2.f, 10.f * t - 10.f);
        case Ease::OutExpo:
            return 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) * 0.5f
                            : (2.f - std::pow(2.f, -20.f * t + 10.f)) * 0.5f;
        case Ease::InBack:
            // Dips below zero first: t = 0.5 gives about -0.088, so callers must cope with results
            // outside 0 to 1.
            return (BACK + 1.f) * t * t * t - BACK * t * t;
        case Ease::OutBack: {
            float u = t - 1.f;
            return 1.f + (BACK + 1.f) * u * u * u + BACK * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f
                       ? (std::pow(2.f * t, 2.f) * ((BACK_IN_OUT + 1.f) * 2.f * t - BACK_IN_OUT)) *
                             0.5f
                       : (std::pow(2.f * t - 2.f, 2.f) *
                              ((BACK_IN_OUT + 1.f) * (t * 2.f - 2.f) + BACK_IN_OUT) +
                          2.f) *
                             0.5f;
        case Ease::InElastic: {
            constexpr float c = (2.f * PI) / 3.f;
            return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * c);
        }
        case Ease::OutElastic: {
            constexpr float c = (2.f * PI) / 3.f;
            return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * c) + 1.f;
        }
        case Ease::InOutElastic: {
            // Both halves meet at 0.5: at t = 0.5 the sine's argument is -1.125 * c, a quarter
            // turn back, so the sine is -1.
            constexpr float c = (2.f * PI) / 4.5f;
            return t < 0.5f
                       ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * c)) *
                             0.5f
                       : (std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * c)) *
                                 0.5f +
                             1.f;
        }
        case Ease::InBounce:
            // The same bounce mirrored in time and value: t = 0.5 gives 1 - 0.765625, about 0.234.
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) * 0.5f
                            : (1.f + OutBounce(2.f * t - 1.f)) * 0.5f;
    }
    // Reached only by a number outside the enum, which then eases as Linear, the name EaseName
    // gives it too.
    return t;
}

Ease EaseFromName(std::string_view name, Ease fallback) {
    // The match is exact, case included; "InQuad" is found at index 4, the number of Ease::InQuad.
    for (int i = 0; i < NAME_COUNT; ++i)
        if (name == NAMES[i]) return static_cast<Ease>(i);
    return fallback;
}

const char* EaseName(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < NAME_COUNT ? NAMES[i] : "Linear";
}

}  // namespace engine
