/*
 * Turns each frame's real duration into scaled and unscaled deltas and running totals; a negative
 * duration adds no time but still counts a frame.
 */
#include "engine/core/frame_clock.h"

namespace engine {

void FrameClock::Advance(float unscaledSeconds) {
    if (unscaledSeconds < 0.f) unscaledSeconds = 0.f;
    unscaledDeltaTime = unscaledSeconds;
    deltaTime = unscaledSeconds * TimeScale();
    unscaledTime += unscaledSeconds;
    time += deltaTime;
    frameCount++;
}

void FrameClock::Reset() {
    *this = FrameClock{};
}

FrameClock& Clock() {
    static FrameClock clock;
    return clock;
}

}  // namespace engine
