/*
 * Brings the game up, runs it frame by frame and shuts it down. Boot must succeed before Run,
 * because Run uses the display and each frame uses the level flow that Boot creates. Run hands the
 * frame driver two hooks and a frame function: the event hook decides whether to go on, Frame
 * advances the game, and the present hook draws it. A quit request travels through one shared
 * atomic flag, which the event hook reads, so the frame in progress is completed before Quit runs.
 */
#include "app/game_loop.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/platform/frame_driver.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/store/pref_store.h"
#include "game/base/co_delegator.h"
#include "game/flow/launch.h"
#include "game/base/tool_mgr.h"
#include "game/level/scene/scene_content.h"
#include "game/services/settings_mgr.h"
#include "game/services/sound_mgr.h"
#include "game/ui/ui_root_two_d.h"
#include "engine/input/input.h"
#include "engine/input/tap_dispatcher.h"
#include "engine/ui/ui_system.h"
#include "engine/scene/camera.h"

namespace kerbside {

// Nothing here sets this back to false, so a request made before Run still counts once the event
// hook first reads it.
std::atomic<bool> GameLoop::quitRequested{false};

namespace {

std::string DefaultDataDir() {
    // SDL allocates this string and the caller must release it with SDL_free, hence the copy
    // before the return. It is null when SDL has no usable folder, and the system's temporary
    // folder is used then.
    char* path = SDL_GetPrefPath("Kerbside", "Kerbside");
    if (!path) return (std::filesystem::temp_directory_path() / "kerbside").string();
    std::string out = path;
    SDL_free(path);
    return out;
}

}  // namespace

GameLoop::GameLoop(GameOptions opts) : options(std::move(opts)) {}

void GameLoop::RequestQuit() { quitRequested = true; }

bool GameLoop::Boot() {
    if (!options.headless) display = Display::OpenWindow(options);
    // Reached without a display both when headless was asked for and when the window failed to
    // open; the warning is for the second case alone.
    if (!display) {
        if (!options.headless) engine::Log::Warning("Kerbside: no game window could be opened; running headless");
        display = Display::Headless();
    }

    std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    std::error_code ec;
    // The error_code overload reports a failure instead of throwing. A folder that cannot be
    // created is logged and the start-up goes on.
    std::filesystem::create_directories(dataDir, ec);
    if (ec) engine::Log::ErrorF("Kerbside: cannot create the data folder {}: {}", dataDir, ec.message());
    std::string storePath = (std::filesystem::path(dataDir) / "prefs.sqlite").string();
    engine::SetPrefs(engine::PrefStore::Open(storePath));
    ToolMgr::SetDeveloperDataFolder(dataDir);
    engine::Log::Info("Kerbside: save " + storePath);

    engine::Resources::SetRoots(options.resourceRoots.empty() ? engine::Resources::DefaultRoots()
                                                              : options.resourceRoots);

    // This follows the display that was really obtained, not the headless option, so a run whose
    // window failed to open gets the null audio device too.
    SoundMgr::SetDevice(!display->HasWindow() ? engine::AudioDevice::CreateNull() : engine::AudioDevice::CreateSdl());
    SettingsMgr::SetHaptics(engine::Haptics::CreateDesktop());

    if (options.seed) ToolMgr::Instance().Seed(*options.seed);
    engine::Log::InfoF("Kerbside: random seed {}", ToolMgr::Instance().SeedValue());

    // The interface root and the window manager come before the first window (the loading
    // window opens on the first frame).
    UIRootTwoD::Init(engine::Screen::Width(), engine::Screen::Height());
    UIRootTwoD::UseWindowMgrForGameStates();
    // A tap over the interface belongs to it, never to the lot behind it.
    engine::TapDispatcher::Get().isOverInterface = [](glm::vec2 p) {
        return engine::UiSystem::Get().IsPointerOverUi(p);
    };

    // The game's one scene camera exists before the managers start (the camera fitting reads it).
    EnsureMainCamera();

    engine::Clock().Reset();
    engine::GameObject* root = engine::GameObject::Create("Launch");
    launch = root->AddComponent<Launch>();
    flow = std::make_unique<LevelFlow>(options);
    return launch != nullptr;
}

void GameLoop::LaunchHooks() {
    if (!launch) return;
    // Start has to come before the first Update; the Started test keeps later frames from running
    // it again.
    if (!launch->Started()) launch->Start();
    launch->Update();
}

void GameLoop::UpdateScene() { engine::Scene::Get().Update(); }

void GameLoop::TickRoutines() { CoDelegator::TickAll(engine::Clock()); }

void GameLoop::EndFrame() {
    engine::Scene::Get().EndFrame();
    framesRun++;
}

void GameLoop::OnWindowEvent(const engine::WindowEvent& event) {
    using Kind = engine::WindowEvent::Kind;
    if (!launch) return;
    // A phone may end a backgrounded game without warning: the save is flushed on the way out.
    if (event.kind == Kind::FocusLost || event.kind == Kind::Background) launch->OnApplicationFocus(false);
    if (event.kind == Kind::FocusGained || event.kind == Kind::Foreground) launch->OnApplicationFocus(true);
}

void GameLoop::Quit() {
    if (!options.screenshot.empty()) display->WriteScreenshot(options.screenshot);
    if (launch) launch->OnApplicationQuit();
    engine::Log::InfoF("Kerbside: quit after {} frames", framesRun);
}

int GameLoop::Run() {
    engine::FrameLoopSettings settings;
    // A fixedDt of 0 leaves the step variable. With 0.02, say, the driver is given that as the
    // length of a step.
    settings.fixedStep = options.fixedDt > 0.f;
    if (settings.fixedStep) settings.fixedDt = options.fixedDt;
    settings.maxFrames = options.frames;
    // With a window the swap waits for the display; pacing on top of it would halve the rate.
    if (display->Vsync()) settings.targetFps = 0.f;
    engine::FrameHooks hooks;
    hooks.pumpEvents = [this] {
        // The events are pumped before the quit flag is looked at, so the last batch still reaches
        // OnWindowEvent when a quit is pending.
        bool open = display->PumpEvents([this](const engine::WindowEvent& e) { OnWindowEvent(e); });
        return open && !quitRequested.load();
    };
    hooks.present = [this] { display->DrawFrame(); };
    engine::FrameDriver driver(settings, hooks, engine::Clock());
    driver.SetFrameFunction([this](const engine::FrameClock&) { Frame(); });
    driver.Run();
    // Quit comes after the driver has returned, so the screenshot and the quit hook see the state
    // the last frame left.
    Quit();
    return exitCode;
}

void GameLoop::RoutePointerToInterface() {
    engine::UiSystem& ui = engine::UiSystem::Get();
    // The events are passed on in the order the input holds them, so a press and release within
    // one frame both arrive.
    for (const engine::PointerEvent& e : engine::Input::Get().FrameEvents()) {
        switch (e.kind) {
            case engine::PointerEvent::Kind::Press: ui.PointerDown(e.position); break;
            case engine::PointerEvent::Kind::Move: ui.PointerMove(e.position); break;
            case engine::PointerEvent::Kind::Release: ui.PointerUp(e.position); break;
        }
    }
}

void GameLoop::Frame() {
    // The level flow (and the bot's taps) first, so injected taps are this frame's input.
    flow->Update(engine::Clock().DeltaTime());
    if (flow->Finished()) {
        // The exit code is stored before the quit is requested. The rest of this frame still runs,
        // because the flag is read in the event hook and not here.
        exitCode = flow->ExitCode();
        RequestQuit();
    }
    // This has to follow the flow's update, which may inject taps, and precede the engine systems,
    // where the scene's own taps are handled.
    RoutePointerToInterface();
    LaunchHooks();
    UpdateScene();
    engine::UpdateEngineSystems(engine::Clock());
    UIRootTwoD::Update(engine::Clock().UnscaledDeltaTime());
    TickRoutines();
    EndFrame();
}

}  // namespace kerbside
