#include "app/game_loop.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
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

double NowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool ReadInt(const std::string& text, int64_t& out) {
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0') return false;
    out = v;
    return true;
}

std::string DefaultDataDir() {
    char* path = SDL_GetPrefPath("Kerbside", "Kerbside");
    if (!path) return (std::filesystem::temp_directory_path() / "kerbside").string();
    std::string out = path;
    SDL_free(path);
    return out;
}

}  // namespace

const char* UsageText() {
    return "usage: kerbside [--headless] [--frames N] [--fixed-dt S] [--data-dir DIR] [--resources DIR] [--seed N]\n";
}

std::optional<GameOptions> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    GameOptions o;
    auto fail = [&](const std::string& why) -> std::optional<GameOptions> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            int64_t n = 0;
            if (!value(v) || !ReadInt(v, n) || n < 0) return fail("--frames needs a whole number of frames");
            o.frames = n;
        } else if (a == "--fixed-dt") {
            char* end = nullptr;
            if (!value(v)) return fail("--fixed-dt needs seconds");
            float s = std::strtof(v.c_str(), &end);
            if (*end != '\0' || !(s > 0.f) || s > 10.f) return fail("--fixed-dt needs seconds above 0 (at most 10)");
            o.fixedDt = s;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--resources") {
            if (!value(v) || v.empty()) return fail("--resources needs a folder");
            o.resourceRoots.push_back(v);
        } else if (a == "--seed") {
            int64_t n = 0;
            if (!value(v) || !ReadInt(v, n)) return fail("--seed needs a whole number");
            o.seed = static_cast<uint64_t>(n);
        } else {
            return fail("unknown flag " + a);
        }
    }
    return o;
}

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
    lastFrameSeconds = NowSeconds();
    return launch != nullptr;
}

void GameLoop::BeginFrame() {
    double now = NowSeconds();
    float dt = options.fixedDt > 0.f ? options.fixedDt : static_cast<float>(now - lastFrameSeconds);
    lastFrameSeconds = now;
    if (dt > 0.25f && options.fixedDt <= 0.f) dt = 0.25f;  // a stall does not jump the game ahead
    engine::Clock().Advance(dt);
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
    if (options.fixedDt > 0.f) return;
    constexpr double kFrame = 1.0 / 60.0;
    double spent = NowSeconds() - lastFrameSeconds;
    if (spent < kFrame) std::this_thread::sleep_for(std::chrono::duration<double>(kFrame - spent));
}

void GameLoop::Quit() {
    if (launch) launch->OnApplicationQuit();
    engine::Log::InfoF("Kerbside: quit after {} frames", framesRun);
}

int GameLoop::Run() {
    while (!quitRequested && (options.frames < 0 || framesRun < options.frames)) {
        BeginFrame();
        LaunchHooks();
        UpdateScene();
        TickRoutines();
        EndFrame();
    }
    Quit();
    return 0;
}

}  // namespace kerbside
