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
#include "engine/ui/text_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/base/co_delegator.h"
#include "game/base/tool_mgr.h"
#include "game/base/window_service.h"
#include "game/flow/display.h"
#include "game/flow/launch.h"
#include "game/level/scene/scene_content.h"
#include "game/sdk/ad_manager.h"
#include "game/sdk/desktop_analytics_backend.h"
#include "game/sdk/desktop_store_backend.h"
#include "game/sdk/kestro_iap_manager.h"
#include "game/sdk/sdk_bundle.h"
#include "game/services/settings_mgr.h"
#include "game/services/sound_mgr.h"
#include "game/ui/ad_window.h"
#include "game/ui/store_dialog_window.h"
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

// The pointer and the camera count screen pixels from the bottom-left; the interface lays out in
// pixels from the top-left. A tap goes to the interface in the interface's own terms.
glm::vec2 InterfacePoint(glm::vec2 pointer) {
    return {pointer.x, static_cast<float>(engine::Screen::Height()) - pointer.y};
}

}  // namespace

GameHost::GameHost(HostOptions opts) : options(std::move(opts)) {}

GameHost::~GameHost() {
    ResetProcess();
    if (analyticsBackend && SDKBundle::Backend() == analyticsBackend.get())
        SDKBundle::SetBackend(nullptr);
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

std::string GameHost::DataDir() const {
    return options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
}

void GameHost::OpenStore() {
    if (options.inMemoryStore) {
        engine::SetPrefs(engine::PrefStore::OpenInMemory());
        return;
    }
    dataDir = DataDir();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
        engine::Log::ErrorF("Kerbside: cannot create the data folder {}: {}", dataDir,
                            ec.message());
    std::string storePath = (std::filesystem::path(dataDir) / "prefs.sqlite").string();
    engine::SetPrefs(engine::PrefStore::Open(storePath));
    ToolMgr::SetDeveloperDataFolder(dataDir);
    engine::Log::Info("Kerbside: save " + storePath);
    InstallAnalytics();
}

void GameHost::InstallAnalytics() {
    // A run on a data folder records its analytics there; a backend a test installed stays.
    if (SDKBundle::Backend()) return;
    auto backend = std::make_shared<DesktopAnalyticsBackend>(
        (std::filesystem::path(dataDir) / DesktopAnalyticsBackend::EVENT_LOG_NAME).string());
    SDKBundle::SetBackend(backend);
    analyticsBackend = backend;
    engine::Log::Info("Kerbside: analytics " + backend->Path());
}

void GameHost::InstallAdverts() {
    const bool window = display->HasWindow();
    const AdSettings settings = options.adSettings ? *options.adSettings : AdSettings::Load();
    const AdMode mode = options.adMode.value_or(window ? AdMode::Ask : AdMode::Watch);
    const bool timed = options.adTimings.value_or(window);
    auto network = std::make_unique<DesktopAdNetwork>(
        mode, timed ? settings.desktop : DesktopAdTimings::Instant());
    // With an interface the adverts show in the advert window; without one they play by
    // themselves.
    if (options.interface) network->SetScreen(std::make_unique<AdWindowScreen>());
    AdManager& ads = AdManager::Instance();
    ads.SetSettings(settings);
    ads.SetNetwork(std::move(network));
}

void GameHost::InstallPurchaseStore() {
    if (options.storeBackend) {
        KestroIAPManager::SetBackend(options.storeBackend);
        return;
    }
    const std::string ledger =
        options.inMemoryStore ? std::string()
                              : (std::filesystem::path(dataDir) / StoreLedger::FILE_NAME).string();
    KestroIAPManager::SetBackend(
        std::make_shared<DesktopStoreBackend>(ledger, options.storeAnswer, options.seed));
}

void GameHost::InstallInterface() {
    // The interface root and the window manager come before the first window (the loading
    // window opens on the first frame).
    UIRootTwoD::Init(engine::Screen::Width(), engine::Screen::Height());
    UIRootTwoD::UseWindowMgrForGameStates();
    // The desktop store asks the player in its own window.
    StoreDialogWindow::Install();
    // A tap over the interface belongs to it, never to the lot behind it.
    engine::TapDispatcher::Get().isOverInterface = [](glm::vec2 p) {
        return engine::UiSystem::Get().IsPointerOverUi(InterfacePoint(p));
    };
}

bool GameHost::Boot() {
    if (options.window) {
        // Linked shader programs are kept beside the save for the next start (a store in memory
        // keeps nothing on disk, programs included).
        const std::string programs = options.inMemoryStore
                                         ? std::string()
                                         : (std::filesystem::path(DataDir()) / "shaders").string();
        display = Display::OpenWindow(options.windowWidth, options.windowHeight, options.interface,
                                      programs);
    }
    if (!display) {
        if (options.window)
            engine::Log::Warning("Kerbside: no game window could be opened; running headless");
        display = Display::Headless(options.interface);
    }
    OpenStore();
    InstallPurchaseStore();
    engine::Resources::SetRoots(options.resourceRoots.empty() ? engine::Resources::DefaultRoots()
                                                              : options.resourceRoots);
    for (const std::string& root : engine::Resources::Roots())
        engine::Log::Info("Kerbside: resources from " + root);
#ifdef KERBSIDE_SYSTEM_FONT_FOLDERS
    // A development build draws what its fonts lack from the system's full fonts.
    engine::TextRenderer::Get().SetFallbackFontFolders({KERBSIDE_SYSTEM_FONT_FOLDERS});
#endif

    if (options.audioDevice)
        SoundMgr::SetDevice(options.audioDevice());
    else
        SoundMgr::SetDevice(!display->HasWindow() ? engine::AudioDevice::CreateNull()
                                                  : engine::AudioDevice::CreateSdl());
    SettingsMgr::SetHaptics(options.haptics ? options.haptics() : engine::Haptics::CreateDesktop());

    if (options.seed) ToolMgr::Instance().Seed(*options.seed);
    engine::Log::InfoF("Kerbside: random seed {}", ToolMgr::Instance().SeedValue());
    if (options.fixedDt > 0.f)
        engine::Log::InfoF("Kerbside: a fixed frame time of {} s", options.fixedDt);
    else
        engine::Log::Info("Kerbside: frames follow the real clock");

    if (options.interface) InstallInterface();
    InstallAdverts();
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
        const glm::vec2 p = InterfacePoint(e.position);
        switch (e.kind) {
            case engine::PointerEvent::Kind::Press:
                ui.PointerDown(p);
                break;
            case engine::PointerEvent::Kind::Move:
                ui.PointerMove(p);
                break;
            case engine::PointerEvent::Kind::Release:
                ui.PointerUp(p);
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
    StoreDialogWindow::Uninstall();
    KestroIAPManager::SetBackend(nullptr);
}

}  // namespace kerbside
