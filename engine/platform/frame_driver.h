#pragma once
// The frame driver: calls the game's frame function once per frame, in one of two modes.
// - Real time (play): each frame lasts as long as it really took, capped (0.1 s by default) so a
//   stall does not make things jump; frames are paced to a target rate unless the present hook
//   already waits for the display.
// - Fixed step (--fixed-dt S: tests, the bot, benchmarks): every frame advances exactly S seconds
//   and the next frame starts at once, so play runs faster than real time.
// - Fixed step kept to real time (play that a replay can repeat): every frame is still exactly S
//   seconds, but the driver runs as many of them before each present as real time has passed
//   (none, one or a few; a stall is capped like a real-time frame). Time owed that lies within an
//   eighth of a step of a whole number of steps is taken as that number, so a display whose
//   refresh jitters around the step still gets one frame per refresh.
// Every mode runs the same steps in the same order:
//   Input::BeginFrame → pumpEvents → clock.Advance(dt) → the frame function → present.
// When real time runs several frames before one present, only the first sees the pumped input;
// when it runs none, the input waits for the next frame that does run.
// The driver knows nothing of the window: the window passes its event pump and present as hooks.
// It stops when asked (RequestStop, or the pump returning false) or after maxFrames frames.
#include <cstdint>
#include <functional>

namespace engine {

class FrameClock;

struct FrameLoopSettings {
    bool fixedStep = false;
    float fixedDt = 1.f / 60.f;  // seconds per frame in fixed-step mode
    float maxDt = 0.1f;          // longest frame in real-time mode
    float targetFps = 60.f;      // real-time pacing; 0: as fast as the present hook allows
    int64_t maxFrames = -1;      // -1: until stopped
    bool keepRealTime = false;   // with fixedStep: as many fixed frames as real time has passed
    // Frames at the very start that are not paced, the frame after each playing at once as if it
    // were the first: a splash frame, after which the frame that loads the game should not wait.
    int unpacedStartFrames = 0;
};

struct FrameHooks {
    // Pumps the window's events into Input; false asks the driver to stop (window closed).
    std::function<bool()> pumpEvents;
    std::function<void()> present;
    // Seconds on a monotonic clock; defaults to the steady clock.
    std::function<double()> now;
    // Sleeps that long; defaults to the thread sleep. Only real-time pacing sleeps.
    std::function<void(double seconds)> sleep;
};

class FrameDriver {
public:
    // Bad settings (a fixed step of 0, a negative cap) are logged and replaced by the defaults.
    FrameDriver(FrameLoopSettings settings, FrameHooks hooks, FrameClock& clock);

    void SetFrameFunction(std::function<void(const FrameClock&)> frame) {
        onFrame = std::move(frame);
    }

    // One frame (kept to real time: one present, and the frames real time asks for); false when
    // the driver should stop (before or after this frame).
    bool RunFrame();
    // Frames until stopped; returns how many ran.
    int64_t Run();
    void RequestStop() { stopRequested = true; }
    bool StopRequested() const { return stopRequested; }
    int64_t FramesRun() const { return framesRun; }
    const FrameLoopSettings& Settings() const { return settings; }

private:
    double Now() const;
    bool Done() const {
        return stopRequested || (settings.maxFrames >= 0 && framesRun >= settings.maxFrames);
    }
    // Advances the clock by dt and runs the frame function.
    void Step(float dt);
    // How many fixed frames real time asks for now.
    int StepsOwed();
    FrameLoopSettings settings;
    FrameHooks hooks;
    FrameClock& clock;
    std::function<void(const FrameClock&)> onFrame;
    bool stopRequested = false;
    int64_t framesRun = 0;
    double lastFrameStart = -1.0;
    int64_t framesPresented = 0;
    // Kept to real time: seconds not yet played, and input pumped while no frame ran.
    double owed = 0.0;
    bool inputWaiting = false;
};

// The engine's own per-frame systems in their order: taps from this frame's input, tweens,
// animators and particle effects, loose rigid pieces. The game's frame function calls it after
// its managers and scene components have run, and ends the frame with Scene::EndFrame.
void UpdateEngineSystems(const FrameClock& clock);

}  // namespace engine
