// Start-up to the first drawn frame: `kerbside --frames 1 --screenshot F.png` with SDL's offscreen
// video driver, so the frame is a real GLES frame (Mesa llvmpipe) with the loading window drawn,
// from exec to exit. Also the first frame of level 1 (the level built and the HUD drawn over it,
// `--level 1 --frames 2`). The budget is 500 ms a start; `of_budget` is the measured wall time as
// a fraction of it (below 1 is within budget). Software GL makes these figures pessimistic.
//
//   cmake --build build/<name> --target bench_first_frame kerbside &&
//   build/<name>/bench/bench_first_frame
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr double kBudgetMs = 500.0;

fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "bench-first-frame-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Runs the game on a fresh save until `frames` frames are drawn; true when it exited with 0 and
// wrote the picture of its last frame.
bool DrawFirstFrames(const fs::path& dir, int frames, bool level) {
    std::error_code ec;
    fs::remove_all(dir / "data", ec);
    fs::remove(dir / "frame.png", ec);
    const std::string data = (dir / "data").string(), shot = (dir / "frame.png").string();
    const std::string count = std::to_string(frames);
    std::vector<const char*> argv = {
        KERBSIDE_BINARY, "--frames", count.c_str(), "--fixed-dt",   "0.016",     "--data-dir",
        data.c_str(),    "--seed",   "1",           "--screenshot", shot.c_str()};
    if (level) {
        argv.push_back("--level");
        argv.push_back("1");
    }
    argv.push_back(nullptr);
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
    int status = 0;
    const bool ok = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                    WEXITSTATUS(status) == 0;
    return ok && fs::exists(dir / "frame.png");
}

void Run(benchmark::State& state, int frames, bool level) {
    fs::path dir = MakeTempDir();
    double totalMs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!DrawFirstFrames(dir, frames, level))
            state.SkipWithError("the game drew no frame or did not exit cleanly");
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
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
    Run(state, 2, true);
}
BENCHMARK(BM_FirstFrameOfLevel1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
