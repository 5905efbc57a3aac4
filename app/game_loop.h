#pragma once
// The game's main loop, one function per step so the window, the renderer and the input can be
// wired in between later:
//   LaunchHooks → UpdateScene → engine systems (taps, tweens, animation, pieces) → TickRoutines
//   → EndFrame
// The frame driver advances the clock: with a fixed frame time as fast as the machine allows,
// otherwise at about 60 frames a second of real time.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    void LaunchHooks();
    void UpdateScene();
    void TickRoutines();
    void EndFrame();
    // The quit hook (the store is flushed) and the end of the scene.
    void Quit();

    // Safe from a signal handler: the loop quits after the current frame.
    static void RequestQuit();
    int64_t FramesRun() const { return framesRun; }

private:
    GameOptions options;
    Launch* launch = nullptr;
    int64_t framesRun = 0;
    static std::atomic<bool> quitRequested;
};

}  // namespace kerbside
