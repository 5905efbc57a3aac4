#pragma once
// Running another program from a benchmark: the game, or the bare GLES frame it is measured
// against. One child at a time, its output thrown away, its wall time and its peak resident set
// (the kernel's own count at exit, so a short-lived child's peak is never missed between polls).
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct ChildRun {
    bool ok = false;      // exited with status 0
    double wallMs = 0.0;  // from fork to exit
    double peakMb = 0.0;  // the child's peak resident set
};

// A fresh folder under the temporary directory.
inline std::filesystem::path MakeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// The game binary to measure: KERBSIDE_BENCH_BINARY when set (another build, for a before and
// after on the same machine at the same load), else this build's.
inline std::string GameBinary() {
    const char* other = std::getenv("KERBSIDE_BENCH_BINARY");
    return other && *other ? other : KERBSIDE_BINARY;
}

// Runs `args` (args[0] the program) with the extra environment, e.g. {"SDL_VIDEODRIVER",
// "offscreen"}, and waits for it.
inline ChildRun RunChild(const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env = {}) {
    ChildRun run;
    if (args.empty()) return run;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (child < 0) return run;
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child) return run;
    run.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakMb = double(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The offscreen window of Mesa's software GLES with no sound card: how every window figure here
// is taken.
inline std::vector<std::pair<std::string, std::string>> OffscreenEnv() {
    return {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
}

}  // namespace bench
