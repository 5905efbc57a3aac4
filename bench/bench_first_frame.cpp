// Start-up to the first drawn frame, against the platform's floor: the wall time of
// `kerbside --frames 1` (exec to exit, a real GLES frame in SDL's offscreen window on Mesa's
// software GLES) beside tools/bareframe (the least a program can do: open the same window with a
// GLES 3.0 context, compile one program, draw one triangle, read the frame back, exit), in paired
// runs taken one right after the other so both see the same load.
//
// BM_FirstFrameAgainstBare/warm: a second start. The game's data folder holds what the first
// start cached (linked shader programs), and Mesa's shader cache is as the machine has it.
// BM_FirstFrameAgainstBare/cold: the very first start. A fresh data folder for every run, and
// MESA_SHADER_CACHE_DISABLE=true for both programs, so neither finds anything compiled.
// Counters: "bare_ms" and "game_ms" (medians), "ratio" (median of the runs' game / bare),
// "goal" (1.5 warm, 2.5 cold) and "of_goal" = ratio / goal (below 1 is within the goal).
//
// BM_FirstFrameLoadingWindow, BM_FirstFrameOfLevel1: the game alone, `--frames 1 --screenshot`
// (the loading window) and `--level 1 --frames 3` (the splash, the start-up, then the level built
// and the HUD drawn), against a budget of 500 ms a start ("of_budget").
//
//   cmake --build build/<dir> --target bench_first_frame && build/<dir>/bench/bench_first_frame
//
// KERBSIDE_BENCH_BINARY=<path> times another build of the game instead.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/child_process.h"

namespace {

namespace fs = std::filesystem;
constexpr double kBudgetMs = 500.0;
constexpr int kPairs = 9;

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

std::vector<std::string> GameArgs(const fs::path& data, int frames) {
    return {bench::GameBinary(), "--frames", std::to_string(frames),
            "--fixed-dt",        "0.016",    "--data-dir",
            data.string(),       "--seed",   "1"};
}

void BM_FirstFrameAgainstBare(benchmark::State& state) {
    const bool cold = state.range(0) == 1;
    const double goal = cold ? 2.5 : 1.5;
    auto env = bench::OffscreenEnv();
    if (cold) env.push_back({"MESA_SHADER_CACHE_DISABLE", "true"});
    const fs::path dir = bench::MakeTempDir("bench-first-frame");
    const std::vector<std::string> bare = {KERBSIDE_BAREFRAME};
    std::vector<double> bareMs, gameMs, ratios;
    for (auto _ : state) {
        // A warm start follows a first one, for both programs.
        if (!cold) {
            bench::RunChild(bare, env);
            bench::RunChild(GameArgs(dir / "data", 1), env);
        }
        for (int pair = 0; pair < kPairs; ++pair) {
            if (cold) fs::remove_all(dir / "data");
            // Which goes first alternates, so neither always meets a machine the other warmed.
            bench::ChildRun a, b;
            if (pair % 2 == 0) {
                a = bench::RunChild(bare, env);
                b = bench::RunChild(GameArgs(dir / "data", 1), env);
            } else {
                b = bench::RunChild(GameArgs(dir / "data", 1), env);
                a = bench::RunChild(bare, env);
            }
            if (!a.ok || !b.ok) {
                state.SkipWithError(a.ok ? "the game did not exit cleanly"
                                         : "bareframe drew no frame (no GLES 3.0 window?)");
                break;
            }
            bareMs.push_back(a.wallMs);
            gameMs.push_back(b.wallMs);
            ratios.push_back(b.wallMs / a.wallMs);
        }
    }
    state.counters["bare_ms"] = Median(bareMs);
    state.counters["game_ms"] = Median(gameMs);
    state.counters["ratio"] = Median(ratios);
    state.counters["goal"] = goal;
    state.counters["of_goal"] = Median(ratios) / goal;
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_FirstFrameAgainstBare)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The game alone from a fresh save: its first frames, the last written as a picture.
void Run(benchmark::State& state, int frames, bool level) {
    const fs::path dir = bench::MakeTempDir("bench-first-frame");
    double totalMs = 0.0;
    for (auto _ : state) {
        std::error_code ec;
        fs::remove_all(dir / "data", ec);
        fs::remove(dir / "frame.png", ec);
        std::vector<std::string> args = GameArgs(dir / "data", frames);
        args.insert(args.end(), {"--screenshot", (dir / "frame.png").string()});
        if (level) args.insert(args.end(), {"--level", "1"});
        const bench::ChildRun run = bench::RunChild(args, bench::OffscreenEnv());
        if (!run.ok || !fs::exists(dir / "frame.png"))
            state.SkipWithError("the game drew no frame or did not exit cleanly");
        totalMs += run.wallMs;
    }
    const double perStart = totalMs / static_cast<double>(state.iterations());
    state.counters["ms_per_start"] = perStart;
    state.counters["of_budget"] = perStart / kBudgetMs;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void BM_FirstFrameLoadingWindow(benchmark::State& state) {
    Run(state, 1, false);
}
BENCHMARK(BM_FirstFrameLoadingWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_FirstFrameOfLevel1(benchmark::State& state) {
    Run(state, 3, true);
}
BENCHMARK(BM_FirstFrameOfLevel1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
