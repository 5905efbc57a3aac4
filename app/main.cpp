// kerbside: the game's executable.
#include <cstdio>
#include <string>
#include <vector>

#include "app/level_flow.h"
#include "app/options.h"
#include "app/purchase_script.h"
#include "engine/core/log.h"
#include "engine/platform/quit_watchdog.h"
#include "game/base/date_time.h"
#include "game/flow/game_host.h"
#include "game/flow/replay_file.h"
#include "game/sdk/halt_point.h"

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
    // From here on SIGINT and SIGTERM stop the game within a second, whatever it is doing.
    engine::QuitWatchdog::Install(&kerbside::GameHost::RequestQuit);
    if (!options->replay.empty()) {
        // A replay file is outside input: one that breaks its format is refused before anything
        // starts.
        std::optional<kerbside::Replay> replay = kerbside::ReadReplayFile(options->replay, &error);
        if (!replay) {
            engine::Log::ErrorF("Replay: {} is not a replay the game can play: {}", options->replay,
                                error);
            return 2;
        }
        kerbside::HostOptions hostOptions = kerbside::HostOptionsOf(*options);
        hostOptions.replay = std::make_shared<const kerbside::Replay>(std::move(*replay));
        kerbside::GameHost host(std::move(hostOptions));
        if (!host.Boot()) return 1;
        return host.Run();
    }
    if (options->now) kerbside::WallClock::StartAt(*options->now);
    if (!options->haltAt.empty()) kerbside::ArmHaltPoint(options->haltAt, options->haltCount);
    kerbside::GameHost host(kerbside::HostOptionsOf(*options));
    if (!host.Boot()) return 1;
    // The level flow (or the bot) plays at the start of every frame; the bot's verdict ends the
    // run. Purchases of --buy follow one another once the game has started.
    kerbside::LevelFlow flow(*options);
    kerbside::PurchaseScript purchases(options->buy);
    host.SetDriver([&](float dt) {
        flow.Update(dt);
        purchases.Update();
        if (flow.Finished()) host.Finish(flow.ExitCode());
    });
    const int code = host.Run();
    engine::QuitWatchdog::Disarm();
    if (const int sig = engine::QuitWatchdog::Signal())
        engine::Log::InfoF("Kerbside: stopped by signal {}", sig);
    return code;
}
