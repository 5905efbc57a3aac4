#pragma once
// The command line of the game binary.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/game_host.h"
#include "game/level/model/level_item.h"
#include "game/sdk/store_backend.h"

namespace kerbside {

// Command-line bounds: a value outside is refused (exit code 2) with a message naming the flag.
inline constexpr int64_t MAX_FRAMES = 1000000000;
inline constexpr float MIN_FIXED_DT = 0.001f;
inline constexpr float MAX_FIXED_DT = 0.1f;
// The bot's frame time when none is given: the step the bot's CTest runs use.
inline constexpr float BOT_FIXED_DT = 0.02f;

struct GameOptions {
    bool headless = false;  // no window, no audio device, the null renderer
    int64_t frames = -1;    // frames to run before quitting; -1 runs until asked to quit
    float fixedDt = 0.f;    // seconds per frame; 0 follows the real clock
    std::string dataDir;    // the save lives in dataDir/prefs.sqlite
    std::vector<std::string> resourceRoots;
    std::optional<uint64_t> seed;
    std::string screenshot;  // PNG of the last frame, written before quitting
    int windowWidth = 540;
    int windowHeight = 960;
    // Developer entry: open this level's scene directly (sub-level 0: the level's first).
    int level = 0;
    int subLevel = 0;
    // The bot plays levels [botFirst, botLast], each up to botTries times.
    bool bot = false;
    bool realTime = false;  // the bot at play speed (with a window, to watch it)
    int botFirst = 1;
    int botLast = 1;
    int botTries = 5;
    // Endless levels (of --level or the bot's range) play these pool layouts instead of drawing.
    std::vector<LevelItem> layouts;
    // What the desktop's adverts do (--ads=watch|skip|unloaded|failshow, or ask); none chosen: the
    // player decides at the advert window, and headless runs watch every advert to its end.
    std::optional<AdMode> ads;
    // How the desktop store answers purchases (default: ask in a window, buy when headless).
    std::optional<StoreAnswer> store;
    // Products bought one after another once the game has started (--buy).
    std::vector<std::string> buy;
    // The process kills itself at this point of a purchase (--halt-at NAME[:N]).
    std::string haltAt;
    int haltCount = 1;
    // The run starts its clock at this Unix time (--now).
    std::optional<int64_t> now;
    // Plays this replay back instead (--replay FILE; only --headless, --resources and
    // --screenshot go with it). Any other run is recorded into the data folder's replays.
    std::string replay;
    // Developer view of the city: the building under construction on its own (no home screen
    // over it). With hammers, that many are won first and the build button is held until every
    // one of them has flown in.
    // --building N shows building N instead, as browsing to it does.
    // --piggy shows the piggy bank's pig in the building's place; --smash smashes it a second on.
    bool city = false;
    int hammers = 0;
    int building = 0;
    bool piggy = false;
    bool smash = false;
    // --noads shows the advert television in the building's place.
    bool noAds = false;
};

// Reads the command line. Nothing, with `error` set, for an unknown flag or a bad value.
std::optional<GameOptions> ParseOptions(const std::vector<std::string>& args, std::string* error);
// How the game host starts the game these options ask for.
HostOptions HostOptionsOf(const GameOptions& options);
const char* UsageText();

}  // namespace kerbside
