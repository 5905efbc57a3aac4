// Whole-process start-up: `kerbside --headless --frames 2` from exec to exit (the splash's frame,
// then the one that loads the tables and starts every manager), once with a fresh
// save (no file yet: the first start of a new install) and once with a full save (every stored
// key of the game holding a value, the lists long, as after months of play). The budget is
// 100 ms a start; `of_budget` is the measured wall time as a fraction of it (below 1 is within
// budget).
//
//   cmake --build build/<name> --target bench_startup kerbside && build/<name>/bench/bench_startup
//
// KERBSIDE_BENCH_BINARY=<path> times another build of the game instead (a before-and-after
// comparison on the same machine at the same load).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/store/pref_store.h"
#include "game/data/local_save.h"

namespace {

namespace fs = std::filesystem;
constexpr double kBudgetMs = 100.0;

fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "bench-startup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Runs the game for one frame on `dataDir`; true when it exited with 0.
const char* GameBinary() {
    const char* other = std::getenv("KERBSIDE_BENCH_BINARY");
    return other && *other ? other : KERBSIDE_BINARY;
}

bool StartGameOnce(const fs::path& dataDir) {
    const std::string dir = dataDir.string();
    std::vector<const char*> argv = {GameBinary(), "--headless", "--frames",   "2",
                                     "--fixed-dt", "0.016",      "--data-dir", dir.c_str(),
                                     "--seed",     "1",          nullptr};
    pid_t child = fork();
    if (child == 0) {
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execv(argv[0], const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

std::string JsonList(int count, const std::function<std::string(int)>& element) {
    std::string out = R"({"target":[)";
    for (int i = 0; i < count; i++) {
        if (i) out += ',';
        out += element(i);
    }
    return out + "]}";
}

std::string LevelItemJson(int i) {
    return R"({"Lv":)" + std::to_string(45 + i) + R"(,"SubLv":)" + std::to_string(1 + i % 3) + "}";
}
std::string TextJson(int i) {
    return "\"level_" + std::to_string(i + 1) + "\"";
}
std::string IntJson(int i) {
    return std::to_string(i);
}
std::string ChargeJson(int i) {
    return R"({"IapID":"kerbside_pack_)" + std::to_string(i) +
           R"(","LimitStart":1766400000,"BuyTime":1766400000,"BuyNum":2,"Version":1})";
}

// Every key of the game's save with a value, as a long-played install has them.
void FillSave(engine::PrefStore& store) {
    using kerbside::SaveKind;
    for (const kerbside::SaveKeyInfo& info : kerbside::SaveKeyInventory()) {
        std::string key(info.key);
        if (key == "BuildingCurValue_{0}") {
            for (int b = 1; b <= 8; b++)
                store.SetInt("BuildingCurValue_" + std::to_string(b), 40 * b);
            continue;
        }
        switch (info.kind) {
            case SaveKind::Int:
                store.SetInt(key, 37);
                break;
            case SaveKind::Bool:
                store.SetInt(key, 1);
                break;
            case SaveKind::Text:
                store.SetString(key, "None");
                break;
            case SaveKind::Long:
                store.SetString(key, "1766400000");
                break;
            case SaveKind::Date:
                store.SetString(key, "12/20/2026 8:05:09 PM");
                break;
            case SaveKind::IntList:
                store.SetString(key, JsonList(7, IntJson));
                break;
            case SaveKind::TextList:
                store.SetString(key, JsonList(key == "FIRST_CHARGES" ? 18 : 400, TextJson));
                break;
            case SaveKind::RecordList:
                store.SetString(key, key == "CHARGES_KEY" ? JsonList(18, ChargeJson)
                                                          : JsonList(300, LevelItemJson));
                break;
        }
    }
    store.SetInt("CurLanguage", 10);
    store.SetInt("IS_NEW_PLAYER", 0);
    store.SetString("REMOVE_AD_TYPE", "None");
    store.Flush();
}

void Report(benchmark::State& state, double totalMs) {
    const double perStart = totalMs / static_cast<double>(state.iterations());
    state.counters["ms_per_start"] = perStart;
    state.counters["of_budget"] = perStart / kBudgetMs;
}

void BM_StartUpFreshSave(benchmark::State& state) {
    fs::path dir = MakeTempDir();
    double totalMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(dir / "data", ec);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!StartGameOnce(dir / "data")) state.SkipWithError("the game did not exit cleanly");
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    Report(state, totalMs);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_StartUpFreshSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartUpFullSave(benchmark::State& state) {
    fs::path dir = MakeTempDir();
    fs::create_directories(dir / "data");
    FillSave(*engine::PrefStore::Open((dir / "data" / "prefs.sqlite").string()));
    double totalMs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!StartGameOnce(dir / "data")) state.SkipWithError("the game did not exit cleanly");
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    Report(state, totalMs);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_StartUpFullSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
