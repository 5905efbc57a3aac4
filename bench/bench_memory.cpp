// Peak memory of the game in its window, against Android Go's 150 MB for a game and against a bare
// SDL window with a GLES context on the same driver (what any program showing a GLES frame here
// costs; the rest is the game's own share, whose goal is 40 MB).
//
// BM_BareGlesWindow: tools/bareframe (window, context, one program, one triangle, the frame read
// back): its peak resident set, "bare_MB".
// BM_GameResidentMemory/<language>: the real game (`kerbside --level 1 --frames 300`, offscreen
// GLES through Mesa) played in one interface language, so that language's face is loaded and
// drawn; "peak_MB" is the child's peak resident set (the kernel's count at its exit), "of_150MB",
// "share_MB" = peak - bare, "share_of_goal" = share / 40 MB. The arguments are the game's language
// numbers: 30 Russian (Latin and Cyrillic face), 36 Thai (Thai face), 22 Japanese (CJK face).
// Each is a player's very first start (a fresh data folder: every program compiled).
// BM_GameResidentMemoryLaterStart/<language>: the start after that one, on the same folder.
// BM_LanguageListResidentMemory: the game with every face on screen (its language list).
// BM_EveryFontInUse: in this process, every face of the interface (Latin, Thai and the four CJK
// faces, regular and bold, at three sizes) shapes and rasterises a line; "fonts_added_MB" is what
// that adds to the resident set. "every_font_peak_MB" bounds the game with every font in use: its
// largest peak above plus this (a bound: the game's own faces are counted twice), with its
// "of_150MB" and "share_of_goal".
//
//   cmake --build build/<dir> --target bench_memory && build/<dir>/bench/bench_memory
//
// KERBSIDE_BENCH_BINARY=<path> measures another build of the game instead, and
// KERBSIDE_BENCH_RESOURCES=<root>[:<root>...] the fonts of its resource folders in
// BM_EveryFontInUse (for another build: its build folder's resources, then its source tree's).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "engine/resources/resources.h"
#include "engine/store/pref_store.h"
#include "engine/ui/text_renderer.h"

namespace {

namespace fs = std::filesystem;
constexpr double kAndroidGoMb = 150.0;
constexpr double kShareGoalMb = 40.0;

// Measured by the benchmarks before, read by the ones after (they run in this order).
double g_bareMb = 0.0;
double g_gamePeakMb = 0.0;

// A "VmXxx:   1234 kB" line of a status file, in MB (0 when absent).
double StatusMb(const std::string& file, const std::string& field) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0.0;
}

void ReportAgainstReferences(benchmark::State& state, double peak) {
    state.counters["of_150MB"] = peak / kAndroidGoMb;
    if (g_bareMb > 0.0) {
        state.counters["share_MB"] = peak - g_bareMb;
        state.counters["share_of_goal"] = (peak - g_bareMb) / kShareGoalMb;
    }
}

// A child run's peak beside its references, and the benchmark's folder removed.
void ReportPeak(benchmark::State& state, double peak, const fs::path& dir) {
    state.counters["peak_MB"] = peak;
    ReportAgainstReferences(state, peak);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void BM_BareGlesWindow(benchmark::State& state) {
    double peak = 0.0;
    for (auto _ : state) {
        const bench::ChildRun run = bench::RunChild({KERBSIDE_BAREFRAME}, bench::OffscreenEnv());
        if (!run.ok) state.SkipWithError("bareframe drew no frame (no GLES 3.0 window?)");
        peak = std::max(peak, run.peakMb);
    }
    g_bareMb = peak;
    state.counters["bare_MB"] = peak;
}
BENCHMARK(BM_BareGlesWindow)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peak resident MB of one game run, or a negative value when it failed. A fresh data folder
// unless `again`: then the folder of the run before (its save and its kept programs).
double RunGamePeak(const fs::path& dir, int language, bool again = false) {
    std::error_code ec;
    if (!again) {
        fs::remove_all(dir / "data", ec);
        fs::create_directories(dir / "data", ec);
        auto store = engine::PrefStore::Open((dir / "data" / "prefs.sqlite").string());
        store->SetInt("CurLanguage", language);
        store->Flush();
    }
    const bench::ChildRun run =
        bench::RunChild({bench::GameBinary(), "--level", "1", "--frames", "300", "--fixed-dt",
                         "0.02", "--data-dir", (dir / "data").string(), "--seed", "1"},
                        bench::OffscreenEnv());
    return run.ok ? run.peakMb : -1.0;
}

void BM_GameResidentMemory(benchmark::State& state) {
    const fs::path dir = bench::MakeTempDir("bench-memory");
    double peak = 0.0;
    for (auto _ : state) {
        const double mb = RunGamePeak(dir, int(state.range(0)));
        if (mb < 0) state.SkipWithError("the game did not exit cleanly");
        peak = std::max(peak, mb);
    }
    g_gamePeakMb = std::max(g_gamePeakMb, peak);
    ReportPeak(state, peak, dir);
}
BENCHMARK(BM_GameResidentMemory)
    ->Arg(30)
    ->Arg(36)
    ->Arg(22)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A later start of the same game: the driver's programs are read from the data folder instead
// of compiled (the compiler's own tables, about 7 MB on this driver, are never made).
void BM_GameResidentMemoryLaterStart(benchmark::State& state) {
    const fs::path dir = bench::MakeTempDir("bench-memory-later");
    double peak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool first = RunGamePeak(dir, int(state.range(0))) > 0;
        state.ResumeTiming();
        const double mb = first ? RunGamePeak(dir, int(state.range(0)), true) : -1.0;
        if (mb < 0) state.SkipWithError("the game did not exit cleanly");
        peak = std::max(peak, mb);
    }
    ReportPeak(state, peak, dir);
}
BENCHMARK(BM_GameResidentMemoryLaterStart)
    ->Arg(36)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every face in use in the game itself: a tester's script taps the gear over level 1 of a
// fresh save, then the settings' language button, and the language list shows each language's
// name in its own script (the Latin, Thai and four CJK faces at once) for two seconds. A script
// plays from memory, so the driver compiles every program: a very first start.
void BM_LanguageListResidentMemory(benchmark::State& state) {
    const fs::path dir = bench::MakeTempDir("bench-memory-languages");
    const fs::path script = dir / "languages.txt";
    {
        std::ofstream out(script);
        // 540x960 window pixels, y from the bottom: the top bar's gear, the Language button.
        out << "kerbside-replay 1\nwindow 540 960\n100 press 498 915\n101 release 498 915\n"
               "170 press 357 442\n171 release 357 442\n300 end 0\n";
    }
    double peak = 0.0;
    for (auto _ : state) {
        const bench::ChildRun run = bench::RunChild(
            {bench::GameBinary(), "--replay", script.string()}, bench::OffscreenEnv());
        if (!run.ok) state.SkipWithError("the script did not play to its end");
        peak = std::max(peak, run.peakMb);
    }
    ReportPeak(state, peak, dir);
}
BENCHMARK(BM_LanguageListResidentMemory)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The resource folders whose fonts BM_EveryFontInUse opens.
std::vector<std::string> FontRoots() {
    const char* other = std::getenv("KERBSIDE_BENCH_RESOURCES");
    if (!other || !*other) return engine::Resources::DefaultRoots();
    std::vector<std::string> roots;
    std::string list = other;
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(':', start), list.size());
        if (end > start) roots.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return roots;
}

void BM_EveryFontInUse(benchmark::State& state) {
    engine::Resources::SetRoots(FontRoots());
    engine::TextRenderer& text = engine::TextRenderer::Get();
    const double before = StatusMb("/proc/self/status", "VmRSS");
    // One line of the game's own texts per face; the language hint picks the CJK face for Han
    // characters.
    const std::vector<std::pair<const char*, const char*>> lines{
        {"en", "Parking full. Уровень 12 Màn 12 Bãi đỗ xe đã đầy."},
        {"th", "ที่จอดรถเต็มแล้ว ด่าน 12"},
        {"ja", "レベル12 駐車場が満車です。"},
        {"ko", "레벨 12 주차장이 꽉 찼어요."},
        {"zh-CN", "第12关 停车位已满。"},
        {"zh-TW", "第12關 停車位已滿。"}};
    size_t pixels = 0;
    for (auto _ : state) {
        for (const auto& [language, line] : lines) {
            text.SetLanguageHint(language);
            for (int size : {28, 48, 96})
                for (bool bold : {false, true}) {
                    engine::TextStyle style;
                    style.pixelSize = size;
                    style.bold = bold;
                    engine::RenderedText r = text.Render(line, style);
                    if (r.image) pixels += r.image->Pixels().size();
                }
        }
    }
    benchmark::DoNotOptimize(pixels);
    const double added = StatusMb("/proc/self/status", "VmRSS") - before;
    state.counters["fonts_added_MB"] = added;
    state.counters["open_fonts"] = double(text.OpenFontCount());
    if (g_gamePeakMb > 0.0) {
        state.counters["every_font_peak_MB"] = g_gamePeakMb + added;
        ReportAgainstReferences(state, g_gamePeakMb + added);
    }
}
BENCHMARK(BM_EveryFontInUse)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
