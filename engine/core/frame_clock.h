#pragma once
// The frame clock: scaled and unscaled time. Everything that moves reads it, so tests step time by
// hand. Game time (scaled) stops while the time scale is 0; interface animations use unscaled time.
#include <cstdint>

namespace engine {

class FrameClock {
public:
    // Starts a new frame that lasted `unscaledSeconds` of real (or fixed-step) time.
    void Advance(float unscaledSeconds);
    void Reset();

    float DeltaTime() const { return deltaTime; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    double Time() const { return time; }
    double UnscaledTime() const { return unscaledTime; }
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale) { timeScale = scale < 0.f ? 0.f : scale; }
    int64_t FrameCount() const { return frameCount; }

private:
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.f;
    int64_t frameCount = 0;
};

// The clock of the running game (one per process, like the engine's global time).
FrameClock& Clock();

}  // namespace engine
