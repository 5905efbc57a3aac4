// Resident memory of the running game, against a budget of 200 MB.
//
// BM_GameResidentMemory/<language>: the real game (`kerbside --level 1 --frames 300`, offscreen
// GLES through Mesa) played in one interface language, so that language's face is loaded and
// drawn; the figure is the child's peak resident set (VmHWM of /proc/<pid>/status, polled while
// it runs). The arguments are the game's language numbers: 30 Russian (Latin and Cyrillic face),
// 36 Thai (Thai face), 22 Japanese (the CJK collection, the biggest font).
//
// BM_EveryFontInUse: in this process, every face of the interface (Latin, Thai and the four CJK
// faces, regular and bold, at three sizes) shapes and rasterises a line; the counter is what that
// adds to the resident set. The game's figure with every font in use is at most the biggest game
// figure plus this one.
//
//   cmake --build build/<name> --target bench_memory kerbside && build/<name>/bench/bench_memory
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/resources/resources.h"
#include "engine/store/pref_store.h"
#include "engine/ui/text_renderer.h"

namespace {

namespace fs = std::filesystem;
constexpr double kBudgetMb = 200.0;

fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "bench-memory-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// A "VmXxx:   1234 kB" line of a status file, in MB (0 when absent).
double StatusMb(const std::string& file, const std::string& field) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0.0;
}

// Peak resident MB of one game run, or a negative value when it failed.
double RunGamePeak(const fs::path& dir, int language) {
    std::error_code ec;
    fs::remove_all(dir / "data", ec);
    fs::create_directories(dir / "data", ec);
    {
        auto store = engine::PrefStore::Open((dir / "data" / "prefs.sqlite").string());
        store->SetInt("CurLanguage", language);
        store->Flush();
    }
    const std::string data = (dir / "data").string();
    std::vector<const char*> argv = {KERBSIDE_BINARY, "--level",    "1",    "--frames",
                                     "300",           "--fixed-dt", "0.02", "--data-dir",
                                     data.c_str(),    "--seed",     "1",    nullptr};
    pid_t child = fork();
    if (child == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execv(argv[0], const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    if (child <= 0) return -1.0;
    const std::string status = "/proc/" + std::to_string(child) + "/status";
    double peak = 0.0;
    int result = 0;
    while (waitpid(child, &result, WNOHANG) == 0) {
        peak = std::max(peak, StatusMb(status, "VmHWM"));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(result) && WEXITSTATUS(result) == 0 ? peak : -1.0;
}

void BM_GameResidentMemory(benchmark::State& state) {
    fs::path dir = MakeTempDir();
    double peak = 0.0;
    for (auto _ : state) {
        const double mb = RunGamePeak(dir, int(state.range(0)));
        if (mb < 0) state.SkipWithError("the game did not exit cleanly");
        peak = std::max(peak, mb);
    }
    state.counters["peak_MB"] = peak;
    state.counters["of_budget"] = peak / kBudgetMb;
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_GameResidentMemory)
    ->Arg(30)
    ->Arg(36)
    ->Arg(22)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_EveryFontInUse(benchmark::State& state) {
    engine::Resources::SetRoots(engine::Resources::DefaultRoots());
    engine::TextRenderer& text = engine::TextRenderer::Get();
    const double before = StatusMb("/proc/self/status", "VmRSS");
    // One line per face; the language hint picks the CJK face for Han characters.
    const std::vector<std::pair<const char*, const char*>> lines{
        {"en", "Parking full. Уровень 12 Màn chơi"},
        {"th", "ที่จอดรถเต็มแล้ว ด่าน 12"},
        {"ja", "レベル 12 駐車場がいっぱい"},
        {"ko", "레벨 12 주차장이 가득 찼습니다"},
        {"zh-CN", "第12关 停车场已满"},
        {"zh-TW", "第12關 停車場已滿"}};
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
                    if (r.image) pixels += size_t(r.image->width) * size_t(r.image->height);
                }
        }
    }
    benchmark::DoNotOptimize(pixels);
    const double added = StatusMb("/proc/self/status", "VmRSS") - before;
    state.counters["fonts_added_MB"] = added;
    state.counters["open_fonts"] = double(text.OpenFontCount());
    state.counters["of_budget"] = added / kBudgetMb;
}
BENCHMARK(BM_EveryFontInUse)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
