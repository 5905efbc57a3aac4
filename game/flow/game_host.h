#pragma once
// The game host: the one place that starts the game and runs its frames. The executable, the bot,
// the level designer's tools, the benchmarks and the tests all start the game through it, so the
// game they run is the one a player gets.
//
// Boot opens the save, sets the resource folders, the audio output and the random seed, puts up
// the interface root (when the interface is wanted) and the main camera, and creates the Launch
// object; Launch starts the managers in their order on the first frame. Each frame then runs:
//   driver (the level flow or the bot) → pointer to the interface → Launch (model timers, view
//   managers, clocks) → scene components → engine systems (taps, tweens, animation, pieces)
//   → interface layout → routines → end of frame
// and the display draws it (the null renderer when headless). With a fixed frame time the clock
// moves by exactly that much a frame, as fast as the machine allows; otherwise in step with the
// display (about 60 frames a second).
//
// One host at a time. Its destructor forgets every manager, window, table and engine state
// (Launch::ResetAll and the engine's registries), so the next host in the same process starts
// as a fresh game does: tests make a new host for each case.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "game/flow/replay_file.h"
#include "game/level/sim/level_simulator.h"
#include "game/sdk/ad_settings.h"
#include "game/sdk/desktop_ad_network.h"
#include "game/sdk/store_backend.h"

namespace engine {
class FrameDriver;
struct WindowEvent;
}  // namespace engine

namespace kerbside {

class AnalyticsBackend;
class Display;
class Launch;
class ReplaySession;

struct HostOptions {
    // A real window (SDL picks the video driver; "offscreen" renders with no display), or none:
    // the null renderer and no audio device. A window that cannot be opened falls back to none.
    bool window = false;
    int windowWidth = 540;
    int windowHeight = 960;
    // Seconds per frame; 0 follows the real clock.
    float fixedDt = 0.f;
    // Frames Run plays before it quits; -1 runs until asked to quit.
    int64_t maxFrames = -1;
    // The save is dataDir/prefs.sqlite (the platform's folder for the game when empty), or a
    // store in memory that nothing outlives.
    std::string dataDir;
    bool inMemoryStore = false;
    // Where content is looked up, first folder first; the default roots when empty.
    std::vector<std::string> resourceRoots;
    std::optional<uint64_t> seed;
    // A PNG of the last frame, written on Quit (only a window has pixels).
    std::string screenshot;
    // Runs after the tables load and before the managers start (tests and tools put rows in).
    std::function<void()> afterTables;
    // Which scene answers the level: the 3D scene, or the level simulator in this answer mode.
    bool levelSimulator = false;
    AnswerMode simulatorMode = AnswerMode::AtOnce;
    // The store purchases go to: the desktop store (its ledger beside the save, in memory with
    // the store in memory) answering as `storeAnswer` says, or a backend of the caller's (tests
    // keep one store across several games, as a phone keeps its store while the game is closed).
    StoreAnswer storeAnswer = StoreAnswer::Buy;
    std::shared_ptr<StoreBackend> storeBackend;
    // The interface root, the window manager behind the application states, the level presenter
    // (the windows' answers to the level's messages) and the interface's share of each frame.
    // Without it the level's requests of the interface go unanswered (the designer plays the
    // rules alone).
    bool interface = true;
    // The desktop advert service: what its adverts do (default: with a window the player decides,
    // without one every advert plays to its end), whether they take their time (default: with a
    // window only; headless adverts end at once, so the bot and the tests never wait), and the
    // advert settings (default: the resource config/ads).
    std::optional<AdMode> adMode;
    std::optional<bool> adTimings;
    std::optional<AdSettings> adSettings;
    // Replays (game/flow/replay_session.h): the run is recorded into the data folder's replays
    // (a run on a data folder only), or plays this replay back: its header then sets the screen,
    // the step, the seed, the save (in memory), the store's book and answer, the adverts and the
    // clock, and the frames to run; the options given for those are not used.
    bool recordReplay = false;
    std::shared_ptr<const Replay> replay;
    // The audio output and the haptics in place of the machine's (tests listen to what plays and
    // what buzzes); none: the window's device (or the null one) and the desktop haptics.
    std::function<std::unique_ptr<engine::AudioDevice>()> audioDevice;
    std::function<std::unique_ptr<engine::Haptics>()> haptics;
};

class GameHost {
public:
    explicit GameHost(HostOptions options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Everything before the first frame; false when the Launch object could not be made.
    bool Boot();

    // Runs at the start of every frame with the frame's game time: the level flow and the bot
    // play from here, so their taps are this frame's input.
    void SetDriver(std::function<void(float dt)> driver) { this->driver = std::move(driver); }

    // The frame driver loop until maxFrames have run or a quit was asked for, then Quit.
    // Returns the exit code (0, or what was given to Finish).
    int Run();
    // One frame the way Run plays it: input, window events, the clock, Frame, the drawing.
    // False once a quit was asked for (the frame is not run then).
    bool RunFrame();
    // Frames with the fixed step (tests, tools); each returns early when a quit was asked for.
    void RunFrames(int64_t frames);
    void RunSeconds(float seconds);
    // Frames until the condition holds (true) or maxSeconds of game time have passed (false).
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds = 20.f);
    // The frames of the start-up, up to the home screen: the splash's, then the one that loads
    // the game. False when the game did not load.
    bool RunStartUp();

    // The game's own frame, on the clock as it stands (RunFrame advances it first).
    void Frame();

    // The quit hook (the store is flushed); the screenshot first.
    void Quit();
    // The run ends after this frame with this exit code (the bot's verdict).
    void Finish(int exitCode);
    // Safe from a signal handler: the running host quits after the current frame.
    static void RequestQuit();
    // Forgets every manager, window, table and engine state, as a host's teardown does. For a
    // process that ran pieces of the game without a host before it starts one (tests).
    static void ResetProcess();

    Launch* GetLaunch() const { return launch; }
    Display& GetDisplay() const { return *display; }
    // The level simulator when it answers the level, else nullptr.
    LevelSimulator* Simulator() const;
    const HostOptions& Options() const { return options; }
    int64_t FramesRun() const { return framesRun; }
    // The replay being recorded or played, or nullptr.
    ReplaySession* Replays() const { return replaySession.get(); }

private:
    void OpenStore();
    void InstallPurchaseStore();
    // The folder of the save (options.dataDir, or the platform's folder for the game).
    std::string DataDir() const;
    void InstallInterface();
    void InstallAdverts();
    void InstallAnalytics();
    void RoutePointerToInterface();
    void OnWindowEvent(const engine::WindowEvent& event);
    void StartReplay();
    void LoadReplaySave();

    HostOptions options;
    std::string dataDir;
    Launch* launch = nullptr;
    std::unique_ptr<Display> display;
    std::unique_ptr<engine::FrameDriver> frameDriver;
    std::function<void(float)> driver;
    int exitCode = 0;
    int64_t framesRun = 0;
    bool quitDone = false;
    // The window's sound device opens as the second frame begins: the first frame (the splash)
    // shows sooner, and its music moves over to the device then.
    bool soundDeviceDue = false;
    // The analytics backend this host installed (removed again at teardown).
    std::shared_ptr<AnalyticsBackend> analyticsBackend;
    std::unique_ptr<ReplaySession> replaySession;
    // What a recording's header takes from the start-up: the store's book as it was found, how
    // the store and the adverts answer.
    std::optional<ReplayLedger> startLedger;
    StoreAnswer storeAnswer = StoreAnswer::Buy;
    AdMode adMode = AdMode::Watch;
    bool adTimings = false;
    bool keepRealTime = false;
    static std::atomic<bool> quitRequested;
};

}  // namespace kerbside
