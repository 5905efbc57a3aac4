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
#include "game/core/co_delegator.h"
#include "game/core/launch.h"
#include "game/core/tool_mgr.h"
#include "game/ui/settings_mgr.h"
#include "game/ui/sound_mgr.h"

namespace kerbside {

std::atomic<bool> GameLoop::quitRequested{false};

namespace {

std::string DefaultDataDir() {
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
    if (!options.headless) engine::Log::Info("Kerbside: there is no game window yet; running headless");

    std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) engine::Log::ErrorF("Kerbside: cannot create the data folder {}: {}", dataDir, ec.message());
    std::string storePath = (std::filesystem::path(dataDir) / "prefs.sqlite").string();
    engine::SetPrefs(engine::PrefStore::Open(storePath));
    ToolMgr::SetDeveloperDataFolder(dataDir);
    engine::Log::Info("Kerbside: save " + storePath);

    engine::Resources::SetRoots(options.resourceRoots.empty() ? engine::Resources::DefaultRoots()
                                                              : options.resourceRoots);

    SoundMgr::SetDevice(options.headless ? engine::AudioDevice::CreateNull() : engine::AudioDevice::CreateSdl());
    SettingsMgr::SetHaptics(engine::Haptics::CreateDesktop());

    if (options.seed) ToolMgr::Instance().Seed(*options.seed);
    engine::Log::InfoF("Kerbside: random seed {}", ToolMgr::Instance().SeedValue());

    engine::Clock().Reset();
    engine::GameObject* root = engine::GameObject::Create("Launch");
    launch = root->AddComponent<Launch>();
    return launch != nullptr;
}

void GameLoop::LaunchHooks() {
    if (!launch) return;
    if (!launch->Started()) launch->Start();
    launch->Update();
}

void GameLoop::UpdateScene() { engine::Scene::Get().Update(); }

void GameLoop::TickRoutines() { CoDelegator::TickAll(engine::Clock()); }

void GameLoop::EndFrame() {
    engine::Scene::Get().EndFrame();
    framesRun++;
}

void GameLoop::Quit() {
    if (launch) launch->OnApplicationQuit();
    engine::Log::InfoF("Kerbside: quit after {} frames", framesRun);
}

int GameLoop::Run() {
    engine::FrameLoopSettings settings;
    settings.fixedStep = options.fixedDt > 0.f;
    if (settings.fixedStep) settings.fixedDt = options.fixedDt;
    settings.maxFrames = options.frames;
    engine::FrameHooks hooks;
    hooks.pumpEvents = [] { return !quitRequested.load(); };
    engine::FrameDriver driver(settings, hooks, engine::Clock());
    driver.SetFrameFunction([this](const engine::FrameClock&) { Frame(); });
    driver.Run();
    Quit();
    return 0;
}

void GameLoop::Frame() {
    LaunchHooks();
    UpdateScene();
    engine::UpdateEngineSystems(engine::Clock());
    TickRoutines();
    EndFrame();
}

}  // namespace kerbside
