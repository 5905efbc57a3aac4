// The payload: what a player downloads, as `cmake --install <build> --strip` lays it out (the
// binary without its symbol table, the resources, the fonts), against Android Go's 40 MB install
// and the game's goal of 15 MB.
// Counters in MB (1024 x 1024 bytes, the files' own sizes): "binary", "resources" (all but the
// fonts), "fonts", "payload" (their sum), "of_40MB" and "of_goal" (payload / 15 MB; below 1 is
// within the goal).
//
//   cmake --build build/<dir> --target bench_payload kerbside && build/<dir>/bench/bench_payload
//
// KERBSIDE_BENCH_PAYLOAD=<folder> measures that tree instead of installing this build (a tree
// laid out by hand from another build: a bin/ and a resources folder).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/child_process.h"

namespace {

namespace fs = std::filesystem;
constexpr double MB = 1024.0 * 1024.0;
constexpr double kAndroidGoMb = 40.0;
constexpr double kGoalMb = 15.0;

struct Payload {
    double binary = 0, resources = 0, fonts = 0;
};

Payload Measure(const fs::path& tree) {
    Payload p;
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
        if (!entry.is_regular_file()) continue;
        const double mb = double(entry.file_size()) / MB;
        const std::string path = fs::relative(entry.path(), tree).generic_string();
        if (path.rfind("bin/", 0) == 0)
            p.binary += mb;
        else if (path.find("/fonts/") != std::string::npos || path.rfind("fonts/", 0) == 0)
            p.fonts += mb;
        else
            p.resources += mb;
    }
    return p;
}

void BM_InstalledPayload(benchmark::State& state) {
    const char* other = std::getenv("KERBSIDE_BENCH_PAYLOAD");
    const fs::path dir = bench::MakeTempDir("bench-payload");
    Payload p;
    for (auto _ : state) {
        fs::path tree = other && *other ? fs::path(other) : dir / "kerbside";
        if (!(other && *other)) {
            const bench::ChildRun install =
                bench::RunChild({KERBSIDE_CMAKE, "--install", KERBSIDE_BUILD_DIR, "--prefix",
                                 tree.string(), "--strip"});
            if (!install.ok) {
                state.SkipWithError("cmake --install failed");
                break;
            }
        }
        p = Measure(tree);
    }
    const double total = p.binary + p.resources + p.fonts;
    state.counters["binary"] = p.binary;
    state.counters["resources"] = p.resources;
    state.counters["fonts"] = p.fonts;
    state.counters["payload"] = total;
    state.counters["of_40MB"] = total / kAndroidGoMb;
    state.counters["of_goal"] = total / kGoalMb;
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_InstalledPayload)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
