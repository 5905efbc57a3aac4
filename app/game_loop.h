#pragma once
// The game's main loop, one function per step:
//   window events → LaunchHooks → UpdateScene → engine systems (taps, tweens, animation, pieces)
//   → TickRoutines → EndFrame → draw and present
// The frame driver advances the clock: with a fixed frame time as fast as the machine allows,
// otherwise in step with the display (about 60 frames a second).
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/level_flow.h"
#include "app/options.h"

namespace kerbside {

class Launch;

class GameLoop {
public:
    explicit GameLoop(GameOptions options);

    // Opens the save, sets the resource folders, the audio output and the random seed, and
    // creates the Launch object (its creation hook runs here).
    bool Boot();
    // The loop until the frame budget is spent or a quit was requested; then Quit. 0 on a normal quit.
    int Run();

    // One frame of the game after the clock has advanced.
    void Frame();
    // This frame's presses, moves and releases go to the interface first; the scene's taps
    // (in the engine systems) skip what lands on it.
    void RoutePointerToInterface();
    void LaunchHooks();
    void UpdateScene();
    void TickRoutines();
    void EndFrame();
    // The quit hook (the store is flushed) and the end of the scene; the screenshot first.
    void Quit();
    void OnWindowEvent(const engine::WindowEvent& event);

    // Safe from a signal handler: the loop quits after the current frame.
    static void RequestQuit();
    int64_t FramesRun() const { return framesRun; }

private:
    GameOptions options;
    Launch* launch = nullptr;
    std::unique_ptr<Display> display;
    std::unique_ptr<LevelFlow> flow;
    int exitCode = 0;
    int64_t framesRun = 0;
    static std::atomic<bool> quitRequested;
};

}  // namespace kerbside
