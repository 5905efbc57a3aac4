// Cost of loading the language table, the biggest of the design tables and the first one start-up
// reads: the shipped file through the resource store into RefLanguage's rows, and the parse alone
// on larger generated tables (the table grows with every new interface text). The budget is 5 ms
// for the load; `of_budget` is the measured cost as a fraction of it (below 1 is within budget).
//
//   cmake --build build/<name> --target bench_tables && build/<name>/bench/bench_tables
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "game/data/d2_table_mgr.h"
#include "game/data/ref_data_mgr.h"
#include "game/data/ref_language.h"

namespace {

constexpr double kBudgetMs = 5.0;

void Report(benchmark::State& state, double totalMs) {
    const double perLoad = totalMs / static_cast<double>(state.iterations());
    state.counters["ms_per_load"] = perLoad;
    state.counters["of_budget"] = perLoad / kBudgetMs;
}

// The shipped "refdata/language": read, split, typed, as start-up does it.
void BM_LoadLanguageTable(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    engine::Resources::SetRoots(engine::Resources::DefaultRoots());
    double totalMs = 0.0;
    for (auto _ : state) {
        kerbside::RefLanguage::cacheMap.Clear();
        const auto start = std::chrono::steady_clock::now();
        kerbside::RefDataMgr::LoadGeneric(kerbside::RefLanguage::cacheMap);
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (kerbside::RefLanguage::cacheMap.Empty())
            state.SkipWithError("the language table did not load");
    }
    state.counters["rows"] = static_cast<double>(kerbside::RefLanguage::cacheMap.Count());
    Report(state, totalMs);
}
BENCHMARK(BM_LoadLanguageTable)->Unit(benchmark::kMicrosecond);

// A generated language table of state.range(0) rows, each cell a short sentence in its script.
std::string MakeLanguageText(int rows) {
    std::string text =
        "Interface texts\nKey\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW\n";
    const char* cells[] = {"第{0}关的文本", "Der Text {0}", "El texto {0}", "Le texte {0}",
                           "Teks {0}",      "Il testo {0}", "テキスト{0}",  "텍스트 {0}",
                           "O texto {0}",   "Текст {0}",    "ข้อความ {0}",   "Metin {0}",
                           "Văn bản {0}",   "第{0}關的文字"};
    for (int r = 0; r < rows; r++) {
        text += "Interface text number " + std::to_string(r) + " {0}";
        for (const char* cell : cells) text += std::string("\t") + cell;
        text += "\r\n";
    }
    return text;
}

void BM_ParseLanguageText(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    const std::string text = MakeLanguageText(static_cast<int>(state.range(0)));
    double totalMs = 0.0;
    for (auto _ : state) {
        kerbside::RefLanguage::cacheMap.Clear();
        const auto start = std::chrono::steady_clock::now();
        kerbside::D2Table rows = kerbside::D2TableMgr::LoadTableByText("language", text, 2, 3);
        kerbside::D2TableMgr::LoadByTable(kerbside::RefLanguage::cacheMap, rows);
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    Report(state, totalMs);
}
BENCHMARK(BM_ParseLanguageText)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
