#pragma once
// The bot: plays a range of levels in the running game the way a player does, by tapping screen
// points over buses. Every tap goes the real way: camera ray, collider, the bus's tap handler,
// ClickBus. Like a player it sees only what the screen shows (a hidden bus's colour stays unknown),
// retries a lost level with a new queue, and never uses a prop or a revive.
//
// Between tries it goes through the windows as a player does (bot_windows.h): it takes the free
// prop of the unlock window, closes the garage's introduction, claims each win's coins (the plain
// claim) and goes on from the home screen's Play, and after a loss walks the fail panels to "try
// again". Only the first level of its range, a level given up after its last try, and a try that
// got stuck are entered directly (the developer entry), as no player could.
//
// Each frame (after the game's own update) it reads the board from the model and the scene,
// asks the planner for a bus and taps it, at most one tap per TAP_INTERVAL of game time. It prints
// one line per level and a summary; ExitCode is non-zero when some level was never won, or when
// a bus met no road on its way (the drive's rescue of a lot that stands off its roads: the level
// may still be won, but not as the board shows it).
// KERBSIDE_BOT_TRACE=1 prints the board before each choice (buses, their colour and blockers).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "game/bot/bot_planner.h"
#include "game/level/model/level_item.h"

namespace kerbside {

class RoomView;
class BusView;

struct LevelBotSettings {
    int firstLevel = 1;
    int lastLevel = 1;
    int tries = 5;
    // Endless levels of the range play these pool layouts instead of drawing theirs (empty: they
    // draw as the game does).
    std::vector<LevelItem> layouts;
    // Where the lines go (stdout by default).
    std::function<void(const std::string&)> print;
};

struct LevelBotResult {
    int level = 0;
    bool won = false;
    int tries = 0;
    int taps = 0;
    double seconds = 0.0;  // game time of every try
    int noRoad = 0;        // buses that met no road on their way, in every try
};

class LevelBot {
public:
    static constexpr float TAP_INTERVAL = 0.35f;
    // A try in which nothing changes for this long is stuck: it counts as lost.
    static constexpr float STUCK_TIME = 30.f;
    // A try that takes longer than this is given up.
    static constexpr float TRY_LIMIT = 600.f;
    // A tapped bus still waiting after this long bounced: it is left alone for a while.
    static constexpr float BOUNCE_TIME = 1.0f;

    explicit LevelBot(LevelBotSettings settings);
    ~LevelBot();
    LevelBot(const LevelBot&) = delete;
    LevelBot& operator=(const LevelBot&) = delete;

    // One frame of game time `dt`; call once the game has reached its main state.
    void Update(float dt);
    bool Done() const { return done; }
    int ExitCode() const;
    const std::vector<LevelBotResult>& Results() const { return results; }

    // What the bot sees of the board now (tests): the lot's waiting buses with their blockers,
    // the queue, the spots. Screen points of the buses go to `tapPoints` when given.
    static BotBoard ReadBoard(const RoomView& room, std::unordered_map<int, glm::vec2>* tapPoints);
    // A screen point whose camera ray picks this bus first, or nothing.
    static std::optional<glm::vec2> TapPoint(const BusView& bus);

private:
    enum class Phase { Start, Playing, Leaving, Finished };
    // How the try that ended leaves its screen for the next one.
    enum class Leave { Direct, Claim, TryAgain, GiveUp };
    // The level's generator (and pinned layouts) before the level is built; false when the run
    // cannot go on.
    bool PrepareLevel();
    void StartTry();
    // The next try begins on the lot the game has just built.
    void BeginTry();
    void Play(float dt);
    void LeaveTry(float dt);
    // The home screen in building mode: holds the build button as a player does until the
    // waiting hammers have flown, releases it, then takes the "next" action. False when the home
    // screen is not building.
    bool StepBuilding();
    void EndTry(bool won, const char* why);
    void Print(const std::string& line) const;

    LevelBotSettings settings;
    int level = 0;
    int tryIndex = 0;
    Phase phase = Phase::Start;
    Leave leave = Leave::Direct;
    // Where the bot's finger holds the build button (pointer pixels), while it does.
    std::optional<glm::vec2> buildHold;
    bool claimed = false;
    // Levels the game has built (EnterRoomView), and the count when the last try ended.
    int roomsEntered = 0;
    int roomsAtEnd = 0;
    bool done = false;
    LevelBotResult current;
    std::vector<LevelBotResult> results;
    float sinceTap = 0.f;
    float idle = 0.f;
    float tryTime = 0.f;
    // Buses that bounced: left alone until the board changes.
    std::unordered_map<int, float> bounced;
    int pendingBus = -1;
    float pendingTime = 0.f;
    bool bumping = false;  // the pending tap bumps a barrier on purpose
    uint64_t runSeed = 0;
    // The log sink that counts the buses meeting no road; the run could not start (bad layouts).
    int logSink = 0;
    bool setupFailed = false;
    struct Progress {
        int subLevel = 0;
        int queue = -1;
        int statuses = 0;
        bool operator!=(const Progress& o) const {
            return subLevel != o.subLevel || queue != o.queue || statuses != o.statuses;
        }
    };
    Progress lastProgress;
};

}  // namespace kerbside
