#pragma once
// The root of the running game: the one scene object "Launch". Its five hooks are the engine's
// calls into the game:
//   created      (Awake)              fixes the culture, keeps the screen awake, attaches the
//                                     routine host and the sound manager
//   first frame  (Start)              the state goes to Loading: the splash opens, and is drawn
//                                     before anything else is made
//   second frame (Update)             the tables load, every manager starts in its fixed order,
//                                     the state goes to Main
//   every frame  (Update)             the level's timers, then the view managers and the clocks
//   quit         (OnApplicationQuit)  the preference store is flushed
//   focus        (OnApplicationFocus) losing focus flushes the store; gaining it does nothing
// The manager order matters: the content key is put together piece by piece along it.
//
// Launch is the one list of the game's managers: the order they start in (InitLogic, InitView),
// the order they run in each frame (Update), and ResetAll, which forgets every one of them so a
// test or a tool can start a fresh game in the same process. A manager added to the game goes into
// both lists. The game host (game_host.h) creates Launch and calls its hooks.
#include <functional>
#include <memory>

#include "game/base/singleton.h"
#include "game/level/sim/level_simulator.h"

namespace kerbside {

// How a launch differs from the shipped game's; set before the first frame.
struct LaunchSettings {
    // Runs after the tables have loaded and before the first manager starts: tests and tools put
    // their own rows into the tables here.
    std::function<void()> afterTables;
    // The level simulator answers the level's messages in the 3D scene's place (no room, no bus
    // views are built): the level designer's playtest and fast model play.
    bool levelSimulator = false;
    AnswerMode simulatorMode = AnswerMode::AtOnce;
};

class Launch : public SingletonComponent<Launch> {
public:
    ~Launch() override;

    void Configure(LaunchSettings settings);
    void Start();
    void Update() override;
    void OnApplicationQuit();
    void OnApplicationFocus(bool hasFocus);

    bool Started() const { return started; }
    // The tables are in and every manager has started (from the second frame on).
    bool Loaded() const { return loaded; }
    // The renderer presents with this swap interval (every frame).
    int VSyncCount() const { return vSyncCount; }
    // The level simulator when it answers the level (LaunchSettings::levelSimulator), made when
    // the view managers start; otherwise nullptr.
    LevelSimulator* Simulator() const { return simulator.get(); }

    // Forgets every manager, window and table of the game, so the next launch in this process
    // starts as a fresh game does. The scene is torn down first (its views call their managers).
    static void ResetAll();

protected:
    void OnSingletonAwake() override;

private:
    void InitClient();
    void InitLogic();
    void InitView();
    void UpdateView();

    bool started = false;
    bool loaded = false;
    int vSyncCount = 0;
    LaunchSettings settings;
    std::unique_ptr<LevelSimulator> simulator;
};

}  // namespace kerbside
