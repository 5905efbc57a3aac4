#pragma once
// The frame clock: scaled and unscaled time. Everything that moves reads it, so tests step time by
// hand. Game time (scaled) stops while the time scale is 0; interface animations use unscaled time.
//
// Holds: whatever covers the game and must stop it (an advert, the store's dialog, the settings)
// takes a hold and gives it back when it goes. While any hold is taken game time stands still,
// whatever the time scale says; holds are counted, so two covers over each other keep it still
// until both are gone, and a release without a hold is ignored.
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
    // The scale game time runs at this frame: 0 while held.
    float TimeScale() const { return holds > 0 ? 0.f : timeScale; }
    void SetTimeScale(float scale) { timeScale = scale < 0.f ? 0.f : scale; }
    void HoldTime() { ++holds; }
    void ReleaseTime() {
        if (holds > 0) --holds;
    }
    int TimeHolds() const { return holds; }
    int64_t FrameCount() const { return frameCount; }

private:
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.f;
    int holds = 0;
    int64_t frameCount = 0;
};

// The clock of the running game (one per process, like the engine's global time).
FrameClock& Clock();

}  // namespace engine
