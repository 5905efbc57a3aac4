// Building a sub-level of 60 buses in the real room: the scene clears the finished lot (views
// to their wait lists, the level object destroyed) and sets up the next one (level object,
// 60 bus views from the wait lists, their model records, the queue of 240 passengers with the
// first 25 drawn, bombs, spots), as the sub-level transition does.
//   BM_SubLevelBuild   one clear and set-up (the model's reset and queue included), then the
//                      end-of-frame sweep of the old level object.
// Target: under 10 ms, so the transition never stutters. Counter "budget_share" = time / 10 ms.
//   cmake --build build/<dir> -j 4 --target bench_room_build && build/<dir>/bench/bench_room_build
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "game/base/game_global_mgr.h"
#include "game/data/level_color.h"
#include "game/data/level_map.h"
#include "game/data/table_rows.h"
#include "game/flow/game_host.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/room_view_mgr.h"
#include "game/sdk/sdk_bundle.h"

namespace kerbside {
namespace {
namespace fs = std::filesystem;

constexpr int LEVEL = 9;
constexpr int BUSES = 60;

// Six columns of ten rows of buses across the lot, in all twelve colours and the three sizes.
void WriteLayout(const fs::path& dir) {
    fs::create_directories(dir / "refjson");
    fs::create_directories(dir / "Level");
    LevelMap map;
    map.LevelID = LEVEL;
    map.LevelSubID = 1;
    LevelColor color;
    color.LevelID = LEVEL;
    color.LevelSubID = 1;
    ColorStage stage;
    const BusType types[] = {BusType::Small, BusType::Medium, BusType::Small, BusType::Large};
    for (int i = 0; i < BUSES; ++i) {
        BusAttr a;
        a.Pos = {-5.f + 2.f * static_cast<float>(i % 6), 0.f,
                 -6.9f + 1.15f * static_cast<float>(i / 6)};
        a.RotationY = (i % 3 == 0) ? 0.f : 180.f;
        a.Type = types[i % 4];
        a.Color = static_cast<ColorEnum>(i % 12);
        map.Normal.push_back(a);
        bool found = false;
        for (size_t c = 0; c < stage.ColorList.size(); ++c)
            if (stage.ColorList[c] == a.Color) {
                stage.WeightList[c] += static_cast<int>(a.Type);
                found = true;
            }
        if (!found) {
            stage.ColorList.push_back(a.Color);
            stage.WeightList.push_back(static_cast<int>(a.Type));
        }
    }
    color.ColorStage.push_back(stage);
    std::ofstream(dir / "refjson" / "LevelMap_9_1.txt") << WriteJson(map).dump();
    std::ofstream(dir / "refjson" / "LevelColor_9_1.txt") << WriteJson(color).dump();
    std::ofstream(dir / "Level" / "Level_9_1.json")
        << R"({"name":"Level_9_1","children":[{"name":"Bus"}]})";
}

// The game started headless on the room's content, with the level's table preset, and the
// 60-bus sub-level entered.
std::unique_ptr<GameHost> StartScene() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    SDKBundle::SetBackend(std::make_shared<MemoryAnalyticsBackend>());
    std::string pattern = (fs::temp_directory_path() / "bench-room-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
    WriteLayout(dir);
    HostOptions options;
    options.inMemoryStore = true;
    options.resourceRoots = {dir.string(), KERBSIDE_SOURCE_RESOURCES};
    options.fixedDt = 1.f / 60.f;
    options.seed = 20261222;
    options.interface = false;
    options.afterTables = [] {
        SetLevelRows(LEVEL + 1, 3);
        SetBuildingRows({{1, 1 << 30, 1 << 30, 10, 50}});
    };
    auto host = std::make_unique<GameHost>(std::move(options));
    host->Boot();
    host->RunStartUp();
    GameGlobalMgr::Instance().NoHintWin = true;  // the next sub-level is built at once
    RoomMgr::Instance().InitRomByLevel(LEVEL);
    return host;
}

void BM_SubLevelBuild(benchmark::State& state) {
    std::unique_ptr<GameHost> host = StartScene();
    RoomInfo* room = RoomMgr::Instance().GetCurRoom();
    RoomView* view = RoomViewMgr::Instance().currentRoomView;
    if (!room || !view || view->busViewDic.size() != BUSES) {
        state.SkipWithError("the 60-bus sub-level was not built");
        return;
    }
    double seconds = 0.0;
    for (auto _ : state) {
        room->SubLv = 0;  // the pass below rebuilds sub-level 1 again
        auto t0 = std::chrono::steady_clock::now();
        room->SubLevelPass();
        engine::Scene::Get().EndFrame();
        auto t1 = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(t1 - t0).count();
        // A frame of the game between two transitions (walks and the reveal routine move on).
        state.PauseTiming();
        host->RunFrames(1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(view->busViewDic.size());
    }
    state.counters["budget_share"] =
        benchmark::Counter(seconds / static_cast<double>(state.iterations()) / 0.010);
    state.counters["buses"] = static_cast<double>(view->busViewDic.size());
    state.counters["bus_views_made"] = static_cast<double>(view->busViewStore.size());
}
BENCHMARK(BM_SubLevelBuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kerbside

BENCHMARK_MAIN();
