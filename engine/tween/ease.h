#pragma once
// Easing curves: f(0) = 0 and f(1) = 1; the back and elastic curves overshoot on the way.
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What a tween uses when nobody sets an ease. Sequences default to Linear on their own timeline.
constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// The eased value of t; t is clamped to [0, 1].
float EvaluateEase(Ease ease, float t);

// "OutQuad" -> Ease::OutQuad; an unknown name gives `fallback` (content may carry ease names).
Ease EaseFromName(std::string_view name, Ease fallback = DEFAULT_EASE);
const char* EaseName(Ease ease);

}  // namespace engine
