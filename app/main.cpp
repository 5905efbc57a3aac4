// kerbside: the game's executable.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_loop.h"

namespace {

void OnSignal(int) { kerbside::GameLoop::RequestQuit(); }

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(kerbside::UsageText(), stdout);
            return 0;
        }
    std::string error;
    std::optional<kerbside::GameOptions> options = kerbside::ParseOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "kerbside: %s\n%s", error.c_str(), kerbside::UsageText());
        return 2;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    kerbside::GameLoop loop(std::move(*options));
    if (!loop.Boot()) return 1;
    return loop.Run();
}
