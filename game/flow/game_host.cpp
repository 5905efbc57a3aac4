#include "game/flow/game_host.h"

#include <SDL.h>

#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/tap_dispatcher.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/frame_driver.h"
#include "engine/platform/window.h"
#include "engine/resources/resources.h"
#include "engine/scene/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/store/pref_store.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_system.h"
#include "game/base/co_delegator.h"
#include "game/base/tool_mgr.h"
#include "game/base/window_service.h"
#include "game/flow/display.h"
#include "game/flow/launch.h"
#include "game/level/scene/scene_content.h"
#include "game/services/settings_mgr.h"
#include "game/services/sound_mgr.h"
#include "game/ui/ui_root_two_d.h"

namespace kerbside {

std::atomic<bool> GameHost::quitRequested{false};

namespace {

std::string DefaultDataDir() {
    char* path = SDL_GetPrefPath("Kerbside", "Kerbside");
    if (!path) return (std::filesystem::temp_directory_path() / "kerbside").string();
    std::string out = path;
    SDL_free(path);
    return out;
}

}  // namespace

GameHost::GameHost(HostOptions opts) : options(std::move(opts)) {}

GameHost::~GameHost() {
    ResetProcess();
    frameDriver.reset();
    display.reset();
    quitRequested = false;
}

void GameHost::RequestQuit() {
    quitRequested = true;
}

void GameHost::Finish(int code) {
    exitCode = code;
    if (frameDriver) frameDriver->RequestStop();
}

LevelSimulator* GameHost::Simulator() const {
    return launch ? launch->Simulator() : nullptr;
}

void GameHost::OpenStore() {
    if (options.inMemoryStore) {
        engine::SetPrefs(engine::PrefStore::OpenInMemory());
        return;
    }
    std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
        engine::Log::ErrorF("Kerbside: cannot create the data folder {}: {}", dataDir,
                            ec.message());
    std::string storePath = (std::filesystem::path(dataDir) / "prefs.sqlite").string();
    engine::SetPrefs(engine::PrefStore::Open(storePath));
    ToolMgr::SetDeveloperDataFolder(dataDir);
    engine::Log::Info("Kerbside: save " + storePath);
}

void GameHost::InstallInterface() {
    // The interface root and the window manager come before the first window (the loading
    // window opens on the first frame).
    UIRootTwoD::Init(engine::Screen::Width(), engine::Screen::Height());
    UIRootTwoD::UseWindowMgrForGameStates();
    // A tap over the interface belongs to it, never to the lot behind it.
    engine::TapDispatcher::Get().isOverInterface = [](glm::vec2 p) {
        return engine::UiSystem::Get().IsPointerOverUi(p);
    };
}

bool GameHost::Boot() {
    if (options.window)
        display = Display::OpenWindow(options.windowWidth, options.windowHeight, options.interface);
    if (!display) {
        if (options.window)
            engine::Log::Warning("Kerbside: no game window could be opened; running headless");
        display = Display::Headless(options.interface);
    }
    OpenStore();
    engine::Resources::SetRoots(options.resourceRoots.empty() ? engine::Resources::DefaultRoots()
                                                              : options.resourceRoots);

    SoundMgr::SetDevice(!display->HasWindow() ? engine::AudioDevice::CreateNull()
                                              : engine::AudioDevice::CreateSdl());
    SettingsMgr::SetHaptics(engine::Haptics::CreateDesktop());

    if (options.seed) ToolMgr::Instance().Seed(*options.seed);
    engine::Log::InfoF("Kerbside: random seed {}", ToolMgr::Instance().SeedValue());
    if (options.fixedDt > 0.f)
        engine::Log::InfoF("Kerbside: a fixed frame time of {} s", options.fixedDt);
    else
        engine::Log::Info("Kerbside: frames follow the real clock");

    if (options.interface) InstallInterface();
    // The game's one scene camera exists before the managers start (the camera fitting reads it).
    EnsureMainCamera();

    engine::FrameLoopSettings settings;
    settings.fixedStep = options.fixedDt > 0.f;
    if (settings.fixedStep) settings.fixedDt = options.fixedDt;
    settings.maxFrames = options.maxFrames;
    // With a window the swap waits for the display; pacing on top of it would halve the rate.
    if (display->Vsync()) settings.targetFps = 0.f;
    engine::FrameHooks hooks;
    hooks.pumpEvents = [this] {
        bool open = display->PumpEvents([this](const engine::WindowEvent& e) { OnWindowEvent(e); });
        return open && !quitRequested.load();
    };
    hooks.present = [this] { display->DrawFrame(); };
    frameDriver = std::make_unique<engine::FrameDriver>(settings, hooks, engine::Clock());
    frameDriver->SetFrameFunction([this](const engine::FrameClock&) { Frame(); });

    engine::Clock().Reset();
    engine::GameObject* root = engine::GameObject::Create("Launch");
    launch = root->AddComponent<Launch>();
    if (!launch) return false;
    LaunchSettings launchSettings;
    launchSettings.afterTables = options.afterTables;
    launchSettings.levelSimulator = options.levelSimulator;
    launchSettings.simulatorMode = options.simulatorMode;
    launch->Configure(std::move(launchSettings));
    return true;
}

void GameHost::RoutePointerToInterface() {
    // This frame's presses, moves and releases go to the interface first; the scene's taps (in
    // the engine systems) skip what lands on it.
    engine::UiSystem& ui = engine::UiSystem::Get();
    for (const engine::PointerEvent& e : engine::Input::Get().FrameEvents()) {
        switch (e.kind) {
            case engine::PointerEvent::Kind::Press:
                ui.PointerDown(e.position);
                break;
            case engine::PointerEvent::Kind::Move:
                ui.PointerMove(e.position);
                break;
            case engine::PointerEvent::Kind::Release:
                ui.PointerUp(e.position);
                break;
        }
    }
}

void GameHost::Frame() {
    // The driver first, so the taps it injects are this frame's input.
    if (driver) driver(engine::Clock().DeltaTime());
    if (options.interface) RoutePointerToInterface();
    if (launch) {
        if (!launch->Started()) launch->Start();
        launch->Update();
    }
    engine::Scene::Get().Update();
    engine::UpdateEngineSystems(engine::Clock());
    if (options.interface) UIRootTwoD::Update(engine::Clock().UnscaledDeltaTime());
    CoDelegator::TickAll(engine::Clock());
    engine::Scene::Get().EndFrame();
    framesRun++;
}

bool GameHost::RunFrame() {
    return frameDriver && frameDriver->RunFrame();
}

int GameHost::Run() {
    if (frameDriver) frameDriver->Run();
    Quit();
    return exitCode;
}

void GameHost::RunFrames(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i)
        if (!RunFrame()) return;
}

void GameHost::RunSeconds(float seconds) {
    const double end = engine::Clock().Time() + seconds - 1e-6;
    // Real time bounds it too, should the game's clock stand still.
    const double realEnd = engine::Clock().UnscaledTime() + seconds - 1e-6;
    while (engine::Clock().Time() < end && engine::Clock().UnscaledTime() < realEnd)
        if (!RunFrame()) return;
}

bool GameHost::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
    const double end = engine::Clock().Time() + maxSeconds;
    const double realEnd = engine::Clock().UnscaledTime() + maxSeconds;
    while (!condition()) {
        if (engine::Clock().Time() >= end || engine::Clock().UnscaledTime() >= realEnd)
            return false;
        if (!RunFrame()) return condition();
    }
    return true;
}

void GameHost::OnWindowEvent(const engine::WindowEvent& event) {
    using Kind = engine::WindowEvent::Kind;
    if (!launch) return;
    // A phone may end a backgrounded game without warning: the save is flushed on the way out.
    if (event.kind == Kind::FocusLost || event.kind == Kind::Background)
        launch->OnApplicationFocus(false);
    if (event.kind == Kind::FocusGained || event.kind == Kind::Foreground)
        launch->OnApplicationFocus(true);
}

void GameHost::Quit() {
    if (quitDone) return;
    quitDone = true;
    if (!options.screenshot.empty() && display) display->WriteScreenshot(options.screenshot);
    if (launch) launch->OnApplicationQuit();
    engine::Log::InfoF("Kerbside: quit after {} frames", framesRun);
}

void GameHost::ResetProcess() {
    Launch::ResetAll();
    engine::TweenManager::Get().Clear();
    engine::UiSystem::Get().Reset();
    engine::TapDispatcher::Get().Reset();
    engine::Input::Get().Reset();
    engine::RigidbodyWorld::Get().ResetForTests();
    engine::Clock().Reset();
    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    SetWindowService(nullptr);
}

}  // namespace kerbside
