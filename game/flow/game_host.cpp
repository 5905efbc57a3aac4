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
#include "game/base/date_time.h"
#include "game/base/tool_mgr.h"
#include "game/base/window_service.h"
#include "game/flow/display.h"
#include "game/flow/launch.h"
#include "game/flow/replay_session.h"
#include "game/level/scene/scene_content.h"
#include "game/sdk/ad_manager.h"
#include "game/sdk/desktop_analytics_backend.h"
#include "game/sdk/desktop_store_backend.h"
#include "game/sdk/kestro_iap_manager.h"
#include "game/sdk/sdk_bundle.h"
#include "game/sdk/store_ledger.h"
#include "game/services/settings_mgr.h"
#include "game/services/sound_mgr.h"
#include "game/ui/ad_window.h"
#include "game/ui/store_dialog_window.h"
#include "game/ui/ui_root_two_d.h"

namespace kerbside {

std::atomic<bool> GameHost::quitRequested{false};

namespace {

#ifndef KERBSIDE_BUILD_NAME
#define KERBSIDE_BUILD_NAME "kerbside"
#endif

// The step of a run that follows the real clock while it is recorded or played in a window.
constexpr float REAL_TIME_STEP = 1.f / 60.f;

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

GameHost::GameHost(HostOptions opts) : options(std::move(opts)) {
    if (!options.replay) return;
    // A replay runs from what its header says, in memory, never on a data folder or a real store.
    const ReplayHeader& h = options.replay->header;
    options.windowWidth = h.screenWidth;
    options.windowHeight = h.screenHeight;
    options.fixedDt = h.step;
    options.inMemoryStore = true;
    options.dataDir.clear();
    options.seed = h.seed;
    options.storeAnswer = h.store;
    options.storeBackend.reset();
    options.adMode = h.ads;
    options.adTimings = h.adTimings;
    options.recordReplay = false;
}

GameHost::~GameHost() {
    replaySession.reset();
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
    engine::Log::Info("Kerbside: analytics " + backend->Path());
    // A recorded run notes its level starts and results as the analytics see them.
    analyticsBackend = options.recordReplay ? ReplaySession::NotingAnalytics(backend) : backend;
    SDKBundle::SetBackend(analyticsBackend);
}

void GameHost::InstallAdverts() {
    const bool window = display->HasWindow();
    const AdSettings settings = options.adSettings ? *options.adSettings : AdSettings::Load();
    const AdMode mode = options.adMode.value_or(window ? AdMode::Ask : AdMode::Watch);
    const bool timed = options.adTimings.value_or(window);
    adMode = mode;
    adTimings = timed;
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
    storeAnswer = options.storeAnswer;
    if (options.storeBackend) {
        KestroIAPManager::SetBackend(options.storeBackend);
        return;
    }
    const std::string ledger =
        options.inMemoryStore ? std::string()
                              : (std::filesystem::path(dataDir) / StoreLedger::FILE_NAME).string();
    auto backend = std::make_shared<DesktopStoreBackend>(ledger, options.storeAnswer, options.seed);
    if (options.replay || options.recordReplay) {
        // The book a replay starts from is the one its recording found: the recording opens it
        // here to copy it, and the playback's book in memory becomes that copy.
        std::string error;
        std::unique_ptr<StoreLedger> book = StoreLedger::Open(ledger, options.seed, &error);
        const std::optional<ReplayLedger>& given =
            options.replay ? options.replay->header.ledger : std::nullopt;
        if (book && given && !book->Restore(given->tag, given->nextSequence, given->rows))
            book.reset();
        if (book) {
            startLedger = ReplayLedger{book->Tag(), book->NextSequence(), book->AllRows()};
            backend->UseLedger(std::move(book));
        } else {
            // The backend reports the book it cannot open; its replay has no store either.
            storeAnswer = StoreAnswer::Unavailable;
        }
    }
    KestroIAPManager::SetBackend(backend);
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
    if (options.replay) {
        // The clock stands still at the replay's start from the first thing the game reads; a
        // headless screen has the recorded size (a window gets it when it opens).
        replaySession = ReplaySession::Play(*options.replay);
        engine::Screen::SetSize(options.windowWidth, options.windowHeight);
        const std::string& build = options.replay->header.build;
        if (!build.empty() && build != KERBSIDE_BUILD_NAME)
            engine::Log::InfoF("Replay: recorded by {}; this is {}", build, KERBSIDE_BUILD_NAME);
    }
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
    if (options.replay && (engine::Screen::Width() != options.windowWidth ||
                           engine::Screen::Height() != options.windowHeight))
        engine::Log::ErrorF(
            "Replay: the screen is {}x{}, the recording's {}x{}: its taps land "
            "elsewhere",
            engine::Screen::Width(), engine::Screen::Height(), options.windowWidth,
            options.windowHeight);
    OpenStore();
    if (options.replay) LoadReplaySave();
    InstallPurchaseStore();
    engine::Resources::SetRoots(options.resourceRoots.empty() ? engine::Resources::DefaultRoots()
                                                              : options.resourceRoots);
    for (const std::string& root : engine::Resources::Roots())
        engine::Log::Info("Kerbside: resources from " + root);
#ifdef KERBSIDE_SYSTEM_FONT_FOLDERS
    // A development build draws what its fonts lack from the system's full fonts.
    engine::TextRenderer::Get().SetFallbackFontFolders({KERBSIDE_SYSTEM_FONT_FOLDERS});
#endif

    if (options.audioDevice) {
        SoundMgr::SetDevice(options.audioDevice());
    } else {
        SoundMgr::SetDevice(engine::AudioDevice::CreateNull());
        soundDeviceDue = display->HasWindow();
    }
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

    // A run that is recorded, or a replay in a window, plays whole fixed frames kept to real
    // time: a replay can only repeat frames of a known length.
    const bool recording = options.recordReplay && !options.inMemoryStore;
    if (recording && options.fixedDt <= 0.f) {
        options.fixedDt = REAL_TIME_STEP;
        keepRealTime = true;
    }
    if (options.replay && display->HasWindow()) keepRealTime = true;
    if (options.replay) options.maxFrames = replaySession->FramesToPlay();
    engine::FrameLoopSettings settings;
    settings.fixedStep = options.fixedDt > 0.f;
    if (settings.fixedStep) settings.fixedDt = options.fixedDt;
    settings.keepRealTime = settings.fixedStep && keepRealTime;
    settings.maxFrames = options.maxFrames;
    // With a window the swap waits for the display; pacing on top of it would halve the rate.
    if (display->Vsync()) settings.targetFps = 0.f;
    // The first frame is the splash and the second loads the game: waiting between them would
    // only keep the player from the home screen longer.
    settings.unpacedStartFrames = 1;
    engine::FrameHooks hooks;
    hooks.pumpEvents = [this] {
        bool open = display->PumpEvents([this](const engine::WindowEvent& e) { OnWindowEvent(e); });
        return open && !quitRequested.load();
    };
    hooks.present = [this] { display->DrawFrame(); };
    frameDriver = std::make_unique<engine::FrameDriver>(settings, hooks, engine::Clock());
    frameDriver->SetFrameFunction([this](const engine::FrameClock&) { Frame(); });

    engine::Clock().Reset();
    if (recording) StartReplay();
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

void GameHost::StartReplay() {
    ReplayHeader h;
    h.build = KERBSIDE_BUILD_NAME;
    h.seed = ToolMgr::Instance().SeedValue();
    h.screenWidth = engine::Screen::Width();
    h.screenHeight = engine::Screen::Height();
    h.step = options.fixedDt;
    h.now = WallClock::UnixSeconds();
    h.zone = WallClock::ZoneOffset(h.now);
    h.store = storeAnswer;
    h.ads = adMode;
    h.adTimings = adTimings;
    h.ledger = startLedger;
    h.save = engine::Prefs().Entries();
    replaySession = ReplaySession::Record(
        (std::filesystem::path(dataDir) / ReplaySession::FOLDER).string(), std::move(h));
}

void GameHost::LoadReplaySave() {
    engine::PrefStore& prefs = engine::Prefs();
    for (const engine::PrefEntry& e : options.replay->header.save) {
        switch (e.kind) {
            case engine::PrefEntry::Kind::Int:
                prefs.SetInt(e.key, e.intValue);
                break;
            case engine::PrefEntry::Kind::Float:
                prefs.SetFloat(e.key, e.floatValue);
                break;
            case engine::PrefEntry::Kind::String:
                prefs.SetString(e.key, e.text);
                break;
        }
    }
    // The notes of the level's results come from the analytics, which a store in memory has none.
    if (!SDKBundle::Backend()) {
        analyticsBackend = ReplaySession::NotingAnalytics(nullptr);
        SDKBundle::SetBackend(analyticsBackend);
    }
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
    if (soundDeviceDue && framesRun > 0) {
        soundDeviceDue = false;
        SoundMgr::SetDevice(engine::AudioDevice::CreateSdl());
    }
    // The replay's events and the driver first, so the taps they inject are this frame's input.
    if (replaySession) replaySession->BeginFrame(framesRun, launch);
    if (driver) driver(engine::Clock().DeltaTime());
    if (replaySession) replaySession->AfterDriver();
    if (options.interface) RoutePointerToInterface();
    if (launch) {
        // The first frame only opens the splash (and draws it); the game loads on the next.
        if (!launch->Started())
            launch->Start();
        else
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

bool GameHost::RunStartUp() {
    for (int frame = 0; frame < 2; ++frame)
        if (!RunFrame()) break;
    return launch && launch->Loaded();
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
    // A replay plays its recorded focus changes, not the window's.
    const bool playing = replaySession && replaySession->Playing();
    if (playing && event.kind != Kind::Resized) return;
    // The window's events arrive before the frame they belong to.
    if (event.kind == Kind::Resized) {
        ReplayEvent resize;
        resize.kind = ReplayEvent::Kind::Resize;
        resize.width = event.width;
        resize.height = event.height;
        ReplaySession::TellAt(framesRun, resize);
    }
    ReplayEvent focus;
    focus.kind = ReplayEvent::Kind::Focus;
    focus.focused = event.kind == Kind::FocusGained || event.kind == Kind::Foreground;
    if (focus.focused || event.kind == Kind::FocusLost || event.kind == Kind::Background)
        ReplaySession::TellAt(framesRun, focus);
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
    if (replaySession) exitCode = replaySession->End(framesRun, exitCode);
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
