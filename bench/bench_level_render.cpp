// The rendered cost of a frame of a real level: the biggest lot the game ships (the largest
// refjson/LevelMap file) built in its building's own room by the game's managers, with its queue
// of passengers, then drawn from the game's camera at 1080x1920 the way the game's display does
// (BeginFrame, every MeshRenderer and particle of the scene submitted, EndFrame).
//   cmake --build build/<dir> -j 4 --target bench_level_render &&
//   build/<dir>/bench/bench_level_render
// BM_LevelFrameBuild: CPU to walk the scene, submit, cull, batch and sort, through the null
//   renderer (the part of a frame that is ours on every backend).
// BM_LevelFrameGles: the same into the GLES renderer of an offscreen window, time to issue the
//   frame; the GPU's work is waited for outside the timing ("shrink" 10: a tenth of the size, the
//   closer look at the issuing cost on a software rasteriser).
// Counters: "buses" on the lot, "objects" drawn, "draw_calls" (3D), "draw_calls_of_goal" =
// draw calls / 40 (the goal; below 1 is within it), "triangles", "frame_share" = time / 16.7 ms,
// "allocs_per_frame" = heap allocations of a measured frame on average (steady play allocates
// nothing, drawing included: 0).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "bench/alloc_counter.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene.h"
#include "game/base/game_state_mgr.h"
#include "game/data/table_rows.h"
#include "game/flow/game_host.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/room_view_mgr.h"

namespace {

using namespace kerbside;
namespace fs = std::filesystem;
constexpr float STEP = 1.f / 60.f;
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int WIDTH = 1080, HEIGHT = 1920;
constexpr double DRAW_CALL_GOAL = 40.0;
// The buildings' last levels, as the city's table has them.
constexpr int LEVEL_ENDS[] = {8, 18, 30, 44, 58, 72, 86, 100};

struct BiggestLevel {
    int level = 0, sub = 0;
    uintmax_t bytes = 0;
};

BiggestLevel FindBiggestLevel() {
    BiggestLevel best;
    const std::regex name(R"(LevelMap_(\d+)_(\d+)\.txt)");
    for (const auto& e : fs::directory_iterator(fs::path(KERBSIDE_SOURCE_RESOURCES) / "refjson")) {
        std::smatch m;
        const std::string file = e.path().filename().string();
        if (std::regex_match(file, m, name) && e.file_size() > best.bytes)
            best = {std::stoi(m[1]), std::stoi(m[2]), e.file_size()};
    }
    return best;
}

// Starts the game headless on the real content (no interface: only the 3D frame is measured) and
// enters the biggest lot as the first sub-level of its level (its files copied in under that
// name), in its building's room. The game is never torn down: the measured frames read it.
const BiggestLevel& EnterBiggestLevel() {
    static BiggestLevel level;
    static GameHost* host = nullptr;
    if (level.level) return level;
    level = FindBiggestLevel();
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    std::string pattern = (fs::temp_directory_path() / "bench-level-render-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
    fs::create_directories(dir / "refjson");
    const fs::path source = fs::path(KERBSIDE_SOURCE_RESOURCES) / "refjson";
    for (const char* kind : {"LevelMap", "LevelColor"}) {
        std::error_code ec;
        fs::copy_file(
            source / (std::string(kind) + "_" + std::to_string(level.level) + "_" +
                      std::to_string(level.sub) + ".txt"),
            dir / "refjson" / (std::string(kind) + "_" + std::to_string(level.level) + "_1.txt"),
            fs::copy_options::overwrite_existing, ec);
    }
    HostOptions options;
    options.inMemoryStore = true;
    options.resourceRoots = {dir.string(), KERBSIDE_SOURCE_RESOURCES};
    options.fixedDt = STEP;
    options.seed = 20261222;
    options.interface = false;
    const int biggest = level.level;
    options.afterTables = [biggest] {
        SetLevelRows(biggest, 1);
        std::vector<BuildingRow> buildings;
        for (int id = 1; id <= 8; ++id)
            buildings.push_back({id, 1 << 30, LEVEL_ENDS[id - 1], 10, 50});
        SetBuildingRows(buildings);
    };
    engine::Screen::SetSize(WIDTH, HEIGHT);
    host = new GameHost(std::move(options));
    host->Boot();
    host->RunStartUp();
    GameStateMgr::Instance().curState = GameState::Battle;
    RoomMgr::Instance().InitRomByLevel(level.level);
    // Let the lot slide in and the queue walk up.
    host->RunFrames(240);
    return level;
}

engine::FrameSettings CameraFrame(const engine::Renderer& r) {
    engine::FrameSettings frame;
    frame.viewport = {0, 0, r.TargetWidth(), r.TargetHeight()};
    if (engine::Camera* camera = engine::Camera::Main()) {
        frame.view = camera->ViewMatrix();
        frame.projection = camera->ProjectionMatrix();
        frame.background = camera->clearColor;
    }
    return frame;
}

void Report(benchmark::State& state, const BiggestLevel& level, const engine::FrameStats& stats,
            double seconds, long long allocs) {
    if (state.iterations() > 0)
        state.counters["allocs_per_frame"] = double(allocs) / double(state.iterations());
    state.SetLabel("level " + std::to_string(level.level) + ":" + std::to_string(level.sub));
    if (const RoomView* view = RoomViewMgr::Instance().currentRoomView)
        state.counters["buses"] = double(view->busViewDic.size());
    state.counters["objects"] = stats.instances;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["draw_calls_of_goal"] = double(stats.drawCalls) / DRAW_CALL_GOAL;
    state.counters["culled"] = stats.culled;
    state.counters["triangles"] = double(stats.triangles);
    if (state.iterations() > 0)
        state.counters["frame_share"] = seconds / double(state.iterations()) / FRAME_SECONDS;
}

void BM_LevelFrameBuild(benchmark::State& state) {
    auto renderer = engine::CreateNullRenderer();
    renderer->SetTargetSize(WIDTH, HEIGHT);
    const BiggestLevel& level = EnterBiggestLevel();
    engine::FrameStats stats;
    double seconds = 0.0;
    // A first frame outside the count: buffers grow to the frame's size once.
    renderer->BeginFrame(CameraFrame(*renderer));
    engine::SubmitScene(engine::Scene::Get(), *renderer);
    renderer->EndFrame();
    const long long allocsBefore = g_allocs.load();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        renderer->BeginFrame(CameraFrame(*renderer));
        engine::SubmitScene(engine::Scene::Get(), *renderer);
        stats = renderer->EndFrame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Report(state, level, stats, seconds, g_allocs.load() - allocsBefore);
}
BENCHMARK(BM_LevelFrameBuild)->Unit(benchmark::kMicrosecond);

struct GlTarget {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    GlTarget() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowSettings settings;
        settings.width = WIDTH;
        settings.height = HEIGHT;
        settings.hidden = true;
        settings.vsync = false;
        window = engine::Window::Open(settings);
        if (window) renderer = engine::CreateGlesRenderer();
    }
    ~GlTarget() { renderer.reset(); }
};

void BM_LevelFrameGles(benchmark::State& state) {
    static GlTarget gl;
    if (!gl.renderer) {
        state.SkipWithError("no GLES 3.0 context");
        return;
    }
    gl.renderer->SetTargetSize(WIDTH / int(state.range(0)), HEIGHT / int(state.range(0)));
    const BiggestLevel& level = EnterBiggestLevel();
    engine::FrameStats stats;
    double seconds = 0.0;
    gl.renderer->BeginFrame(CameraFrame(*gl.renderer));
    engine::SubmitScene(engine::Scene::Get(), *gl.renderer);
    gl.renderer->EndFrame();
    glFinish();
    const long long allocsBefore = g_allocs.load();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        gl.renderer->BeginFrame(CameraFrame(*gl.renderer));
        engine::SubmitScene(engine::Scene::Get(), *gl.renderer);
        stats = gl.renderer->EndFrame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    Report(state, level, stats, seconds, g_allocs.load() - allocsBefore);
}
BENCHMARK(BM_LevelFrameGles)->ArgName("shrink")->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
