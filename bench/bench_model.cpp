// Cost of the level model on the main thread, headless:
//   BM_QueueGeneration500  the passenger queue of a sub-level of 500 passengers (75 buses, twelve
//                          colour stages), colour file read included, as a sub-level start runs it.
//                          Budget 0.5 ms.
//   BM_SubLevel60Buses     one whole sub-level of 60 buses (430 passengers) from its layout and
//                          colour files: built, played tap by tap through the level simulator
//                          (answers at once, no animation time) and won. Budget 5 ms of CPU.
// `cpu_us` is the thread's CPU time per iteration of the measured part, `of_budget` that time as a
// fraction of the budget (below 1 is within budget).
//
//   cmake --build build/<name> -j 4 --target bench_model && build/<name>/bench/bench_model
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "game/base/game_state_mgr.h"
#include "game/data/level_color.h"
#include "game/data/level_map.h"
#include "game/data/table_rows.h"
#include "game/flow/game_host.h"
#include "game/level/model/room_mgr.h"
#include "game/level/sim/level_simulator.h"

namespace {

namespace fs = std::filesystem;
using namespace kerbside;

constexpr int QUEUE_LEVEL = 70;  // the generated 500-passenger sub-level
constexpr int BIG_LEVEL = 60;    // the 60-bus layout of the test content

fs::path ContentDir() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "bench-model-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return fs::path{};
        return fs::path(pattern);
    }();
    return dir;
}

// 75 buses of 4, 6 and 10 seats in turn (500 seats), colours 0..11 in turn; the colour file
// gives each run of buses its own stage, so twelve stages, the later ones merged by the layers.
LevelMap QueueLayout() {
    LevelMap map;
    for (int i = 0; i < 75; ++i) {
        BusAttr bus;
        bus.Color = static_cast<ColorEnum>(i % 12);
        bus.Type = i % 3 == 0 ? BusType::Small : i % 3 == 1 ? BusType::Medium : BusType::Large;
        bus.Pos = {static_cast<float>(i % 10), 0.f, static_cast<float>(i / 10)};
        map.Normal.push_back(bus);
    }
    return map;
}

LevelColor QueueColours(const LevelMap& map) {
    LevelColor color;
    color.ColorStage.resize(12);
    for (size_t i = 0; i < map.Normal.size(); ++i) {
        kerbside::ColorStage& stage = color.ColorStage[i * 12 / map.Normal.size()];
        const BusAttr& bus = map.Normal[i];
        auto it = std::find(stage.ColorList.begin(), stage.ColorList.end(), bus.Color);
        if (it == stage.ColorList.end()) {
            stage.ColorList.push_back(bus.Color);
            stage.WeightList.push_back(static_cast<int>(bus.Type));
        } else {
            stage.WeightList[static_cast<size_t>(it - stage.ColorList.begin())] +=
                static_cast<int>(bus.Type);
        }
    }
    return color;
}

void WriteQueueContent() {
    const fs::path dir = ContentDir() / "refjson";
    fs::create_directories(dir);
    const LevelMap map = QueueLayout();
    const std::string name = std::to_string(QUEUE_LEVEL) + "_1.txt";
    std::ofstream(dir / ("LevelMap_" + name)) << WriteJson(map).dump(1);
    std::ofstream(dir / ("LevelColor_" + name)) << WriteJson(QueueColours(map)).dump(1);
}

// A fresh game as start-up leaves it: an in-memory store, the level and building tables, the
// managers in start-up order, and the level simulator answering for the scene at once (no 3D and
// no interface: the model's own cost is measured).
GameHost* StartGame() {
    static GameHost* host = nullptr;
    delete host;
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    WriteQueueContent();
    HostOptions options;
    options.inMemoryStore = true;
    options.resourceRoots = {ContentDir().string(),
                             std::string(KERBSIDE_SOURCE_RESOURCES) + "/../tests/fixtures/levels",
                             KERBSIDE_SOURCE_RESOURCES};
    options.fixedDt = 1.f / 60.f;
    options.seed = 20261222;
    options.levelSimulator = true;
    options.simulatorMode = AnswerMode::AtOnce;
    options.interface = false;
    options.afterTables = [] {
        SetLevelRows(QUEUE_LEVEL, 1);
        SetBuildingRows({{1, 1 << 30, 1 << 30, 10, 50}});
    };
    host = new GameHost(std::move(options));
    host->Boot();
    host->RunStartUp();
    return host;
}

// CPU time of this thread, in nanoseconds.
double CpuNowNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

void ReportBudget(benchmark::State& state, double cpuNs, double budgetNs) {
    const double perIteration =
        cpuNs / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["cpu_us"] = perIteration / 1e3;
    state.counters["of_budget"] = perIteration / budgetNs;
}

void BM_QueueGeneration500(benchmark::State& state) {
    StartGame();
    // The simulator builds the sub-level from its files (buses, then the queue) as the scene does.
    RoomMgr::Instance().InitRomByLevel(QUEUE_LEVEL);
    RoomInfo* room = RoomMgr::Instance().GetCurRoom();
    double cpuNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        room->PeopleList.clear();
        room->PeopleDic.clear();
        state.ResumeTiming();
        const double start = CpuNowNs();
        room->CreatePeoples();
        cpuNs += CpuNowNs() - start;
        benchmark::DoNotOptimize(room->PeopleList.size());
    }
    if (room->PeopleList.size() != 500) state.SkipWithError("the queue should hold 500 passengers");
    state.counters["passengers"] = static_cast<double>(room->PeopleList.size());
    ReportBudget(state, cpuNs, 0.5e6);
}
BENCHMARK(BM_QueueGeneration500)->Unit(benchmark::kMicrosecond);

// One move of a sensible player: the free bus whose colour comes soonest in the queue.
bool TapBestBus(LevelSimulator& scene, RoomInfo* room) {
    std::vector<BusInfo*> free = scene.FreeBuses();
    if (free.empty()) return false;
    BusInfo* best = free.front();
    size_t bestAt = SIZE_MAX;
    for (BusInfo* bus : free) {
        size_t at = 0;
        while (at < room->PeopleList.size() && room->PeopleList[at]->Color != bus->Color) ++at;
        if (at < bestAt) {
            bestAt = at;
            best = bus;
        }
    }
    return scene.Tap(best);
}

void BM_SubLevel60Buses(benchmark::State& state) {
    LevelSimulator& scene = *StartGame()->Simulator();
    RoomMgr& mgr = RoomMgr::Instance();
    int won = 0, taps = 0, revives = 0, buses = 0;
    const double start = CpuNowNs();
    for (auto _ : state) {
        GameStateMgr::Instance().curState = GameState::Battle;  // as the level screen leaves it
        mgr.InitRomByLevel(BIG_LEVEL);
        scene.Settle();
        RoomInfo* room = mgr.GetCurRoom();
        buses = static_cast<int>(room->BusDic.size());
        for (int move = 0; move < 1000 && room->LevelGameState != LevelGameState::Pass; ++move) {
            if (room->LevelGameState == LevelGameState::Fail) {
                scene.Revive(ReviveType::Noraml, PropTypeEnum::Unlock);
                ++revives;
                if (room->LevelGameState == LevelGameState::Fail) break;
                continue;
            }
            if (!TapBestBus(scene, room)) break;
            ++taps;
        }
        won += room->LevelGameState == LevelGameState::Pass;
    }
    const double cpuNs = CpuNowNs() - start;
    if (buses != 60) state.SkipWithError("the layout should have 60 buses");
    if (won != static_cast<int>(state.iterations()))
        state.SkipWithError("every sub-level should be won");
    state.counters["buses"] = buses;
    state.counters["taps"] = benchmark::Counter(taps, benchmark::Counter::kAvgIterations);
    state.counters["revives"] = benchmark::Counter(revives, benchmark::Counter::kAvgIterations);
    ReportBudget(state, cpuNs, 5e6);
}
BENCHMARK(BM_SubLevel60Buses)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
