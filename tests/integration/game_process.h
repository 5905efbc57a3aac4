#pragma once
// Starting the real game binary as a child process for the integration tests.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace kerbside::test {

// Starts `args` (the binary first) with the device language `lang` (as the desktop reads it from
// LANG) and no audio device; its whole log goes to `logFile`. Returns the child's id.
inline pid_t SpawnGame(const std::vector<std::string>& args, const std::string& lang,
                       const std::filesystem::path& logFile) {
    pid_t child = fork();
    if (child != 0) return child;
    FILE* out = std::fopen(logFile.c_str(), "w");
    if (!out) _exit(126);
    dup2(fileno(out), STDOUT_FILENO);
    dup2(fileno(out), STDERR_FILENO);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANGUAGE");
    setenv("LANG", lang.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

}  // namespace kerbside::test
