// Cost of saving one value the way the game does it: a durable SetInt on the file store (written
// through to the journal before it returns) followed by a GetInt. The budget is 100 µs per pair;
// `of_budget` is the measured cost as a fraction of it (below 1 is within budget), and the
// in-memory store shows what the disk adds.
//
//   cmake --build build/<name> --target bench_prefs && build/<name>/bench/bench_prefs
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"

namespace {

namespace fs = std::filesystem;
constexpr double kBudgetNs = 100'000.0;

fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "bench-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

void RunSetGet(benchmark::State& state, engine::PrefStore& store) {
    // A store the game has used for a while: the values of a real save are already there.
    for (int i = 0; i < 60; i++) store.SetInt("key_" + std::to_string(i), i);
    int value = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        store.SetInt("Gold", ++value);
        benchmark::DoNotOptimize(store.GetInt("Gold", 0));
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double perOp = ns / static_cast<double>(state.iterations());
    state.counters["ns_per_op"] = perOp;
    state.counters["of_budget"] = perOp / kBudgetNs;
}

void BM_DurableSetIntGetInt(benchmark::State& state) {
    fs::path dir = MakeTempDir();
    {
        auto store = engine::PrefStore::Open((dir / "prefs.db").string());
        RunSetGet(state, *store);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_DurableSetIntGetInt);

void BM_MemorySetIntGetInt(benchmark::State& state) {
    auto store = engine::PrefStore::OpenInMemory();
    RunSetGet(state, *store);
}
BENCHMARK(BM_MemorySetIntGetInt);

// A list rewritten whole on every change, as the game stores its lists.
void BM_DurableSetListText(benchmark::State& state) {
    fs::path dir = MakeTempDir();
    {
        auto store = engine::PrefStore::Open((dir / "prefs.db").string());
        std::string list = R"({"target":[)";
        for (int i = 0; i < 40; i++) list += R"({"Lv":)" + std::to_string(i) + R"(,"SubLv":1},)";
        list.back() = ']';
        list += '}';
        // The first level number changes each time, as a real change would.
        const size_t digit = list.find("0,");
        int n = 0;
        for (auto _ : state) {
            list[digit] = static_cast<char>('0' + (++n % 10));
            benchmark::DoNotOptimize(store->SetString("RANDOM_LV", list));
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_DurableSetListText);

}  // namespace

BENCHMARK_MAIN();
