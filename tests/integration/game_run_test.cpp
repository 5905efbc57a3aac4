// The real game process, started headless the way CI and a player's machine start it: start-up to
// the home screen, the save carried from one run to the next, a kill that loses nothing, and
// outside damage (no resources, a ruined save file, unreadable stored lists) met with logged
// errors and defaults instead of a crash; the bot on endless layouts it is given.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/pref_store.h"
#include "game/base/game_enums.h"
#include "tests/integration/game_process.h"
#include "tests/support/log_lines.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kReachedMain = "[info] GameStateMgr: Loading -> Main";

// One run of the game. Its warnings and errors must all be expected: a line the test asserts
// with Has is expected, and ExpectErrorsOf excuses a run whose whole point is broken content
// (and says why). The fixture checks every run when the test ends.
struct GameRun {
    int exitCode = -1;  // -1 when the process did not exit by itself
    std::string log;
    mutable std::set<std::string> expected;
    std::string excused;  // why this run may log warnings and errors no test names

    bool Has(const std::string& line) const {
        if (kerbside::test::IsWarningOrError(line)) expected.insert(line);
        return log.find(line + "\n") != std::string::npos;
    }
    void ExpectErrorsOf(std::string why) { excused = std::move(why); }
    // Warning and error lines nobody expects.
    std::vector<std::string> Unexpected() const {
        return kerbside::test::UnexpectedLogLines(log, expected);
    }
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class GameRunTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kerbside-run-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        data = root / "data";
        save = data / "prefs.sqlite";
    }
    void TearDown() override {
        for (const GameRun& run : runsDone) {
            if (run.excused.empty()) {
                EXPECT_EQ(run.Unexpected(), std::vector<std::string>{}) << run.log;
            }
        }
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The game's argument list for a short headless run on this test's data folder.
    std::vector<std::string> Args(const std::string& frames,
                                  std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {KERBSIDE_BINARY, "--headless",  "--fixed-dt", "0.016",
                                         "--data-dir",    data.string(), "--seed",     "7"};
        if (!frames.empty()) {
            args.push_back("--frames");
            args.push_back(frames);
        }
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    // Starts the game with the device language `lang` (as the desktop reads it from LANG); its
    // whole log goes to a file of its own. Returns the child's id.
    pid_t Spawn(const std::vector<std::string>& args, const std::string& lang,
                const fs::path& logFile) const {
        return kerbside::test::SpawnGame(args, lang, logFile);
    }

    GameRun& RunGame(const std::vector<std::string>& args, const std::string& lang = "C") {
        fs::path logFile = root / ("run" + std::to_string(++runs) + ".log");
        pid_t child = Spawn(args, lang, logFile);
        GameRun& run = runsDone.emplace_back();
        int status = 0;
        if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
        run.log = ReadFile(logFile);
        return run;
    }

    std::unique_ptr<engine::PrefStore> OpenSave() const {
        return engine::PrefStore::Open(save.string());
    }

    fs::path root, data, save;
    int runs = 0;
    std::deque<GameRun> runsDone;  // checked for unexpected warnings and errors at the end
};

int LanguageId(kerbside::SystemLanguage language) {
    return static_cast<int>(language);
}

TEST_F(GameRunTest, AFreshStartReachesTheHomeScreenAndStoresTheFirstStartStamps) {
    GameRun& run = RunGame(Args("120"), "fr_FR.UTF-8");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has(kReachedMain)) << run.log;
    EXPECT_TRUE(run.Has("[info] LanguageMgr: device locale \"fr-FR\" gives French")) << run.log;
    EXPECT_TRUE(run.Has("[info] CurrencyMgr: 120 coins, 0 hammers")) << run.log;
    EXPECT_TRUE(run.Has("[info] Kerbside: quit after 120 frames")) << run.log;
    ASSERT_TRUE(fs::exists(save));
    auto store = OpenSave();
    EXPECT_EQ(store->GetInt("CurLanguage", -1), LanguageId(kerbside::SystemLanguage::French));
    EXPECT_EQ(store->GetInt("IS_NEW_PLAYER", -1), 0);
    EXPECT_FALSE(store->GetString("LAST_DATE_TIME", "").empty());
    // Untouched balances are never written: a fresh save reads the 120 starting coins.
    EXPECT_FALSE(store->HasKey("Gold"));
}

TEST_F(GameRunTest, ASecondRunReadsBackWhatTheFirstStored) {
    ASSERT_EQ(RunGame(Args("30"), "fr_FR.UTF-8").exitCode, 0);
    {
        // Coins and hammers as an earlier session of play would have left them.
        auto store = OpenSave();
        ASSERT_TRUE(store->SetInt("Gold", 77));
        ASSERT_TRUE(store->SetInt("HAMMER_KEY", 3));
        ASSERT_TRUE(store->SetInt("OpenMusic", 0));
    }
    // The device language has changed since; the stored choice stays.
    GameRun& second = RunGame(Args("30"), "de_DE.UTF-8");
    EXPECT_EQ(second.exitCode, 0) << second.log;
    EXPECT_TRUE(second.Has(kReachedMain)) << second.log;
    EXPECT_TRUE(second.Has("[info] CurrencyMgr: 77 coins, 3 hammers")) << second.log;
    EXPECT_EQ(second.log.find("LanguageMgr: device locale"), std::string::npos) << second.log;
    auto store = OpenSave();
    EXPECT_EQ(store->GetInt("CurLanguage", -1), LanguageId(kerbside::SystemLanguage::French));
    EXPECT_EQ(store->GetInt("OpenMusic", -1), 0);
    EXPECT_EQ(store->GetInt("Gold", -1), 77);
}

// A game killed on the home screen, with no quit and no flush, still has every value it set.
TEST_F(GameRunTest, AKilledGameLosesNothingItStored) {
    fs::path logFile = root / "killed.log";
    pid_t child = Spawn(Args(""), "it_IT.UTF-8", logFile);
    ASSERT_GT(child, 0);
    bool reachedMain = false;
    for (int i = 0; i < 1000 && !reachedMain; i++) {  // up to 10 s on a busy machine
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        reachedMain = ReadFile(logFile).find(kReachedMain) != std::string::npos;
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(reachedMain) << ReadFile(logFile);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadFile(logFile).find("Launch: quit"), std::string::npos);
    auto store = OpenSave();
    EXPECT_EQ(store->GetInt("CurLanguage", -1), LanguageId(kerbside::SystemLanguage::Italian));
    EXPECT_EQ(store->GetInt("IS_NEW_PLAYER", -1), 0);
    EXPECT_FALSE(store->GetString("LAST_DATE_TIME", "").empty());
}

// SIGTERM and SIGINT stop the game the ordinary way (its quit saves) whatever it is doing: while
// it starts, on the home screen, while the bot plays.
TEST_F(GameRunTest, ASignalStopsTheGameTheOrdinaryWayWhateverItIsDoing) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* after;  // the log line the signal waits for
        int sig;
    } cases[] = {
        {"starting", Args(""), "[info] Kerbside: save ", SIGTERM},
        {"home", Args(""), kReachedMain, SIGINT},
        {"bot", Args("", {"--bot", "--levels", "1-20", "--tries", "3"}), "level 1: win", SIGTERM},
    };
    for (const Case& c : cases) {
        fs::path logFile = root / (std::string(c.name) + ".log");
        pid_t child = Spawn(c.args, "C", logFile);
        ASSERT_GT(child, 0);
        bool ready = false;
        for (int i = 0; i < 2000 && !ready; i++) {  // up to 20 s on a busy machine
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ready = ReadFile(logFile).find(c.after) != std::string::npos;
        }
        kill(child, c.sig);
        int status = 0;
        for (int i = 0; i < 500 && waitpid(child, &status, WNOHANG) != child; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (kill(child, 0) == 0) {  // still running after five seconds
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        GameRun& run = runsDone.emplace_back();
        run.log = ReadFile(logFile);
        ASSERT_TRUE(ready) << c.name << "\n" << run.log;
        ASSERT_TRUE(WIFEXITED(status)) << c.name << "\n" << run.log;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
        EXPECT_TRUE(run.Has("[info] Launch: quit, saving")) << c.name << "\n" << run.log;
        EXPECT_TRUE(run.Has("[info] Kerbside: stopped by signal " + std::to_string(c.sig)))
            << c.name;
        auto store = OpenSave();
        EXPECT_TRUE(store->HasKey("CurLanguage") || std::string(c.name) == "starting") << c.name;
    }
}

TEST_F(GameRunTest, ABadCommandLineIsRefusedWithCodeTwoAndTheBotRunsOnAFixedStep) {
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--fixed-dt", "1e-30"},
                                                {"--frames", "-5"},
                                                {"--seed", "x"},
                                                {"--level", "0"},
                                                {"--nonsense"}}) {
        GameRun& refused = RunGame(Args("", bad));
        EXPECT_EQ(refused.exitCode, 2) << bad[0];
        EXPECT_EQ(refused.log.rfind("kerbside: ", 0), 0u) << refused.log;
        EXPECT_NE(refused.log.find(bad[0]), std::string::npos) << refused.log;
    }
    // No --fixed-dt: the bot still plays on the fixed step, as fast as the machine allows.
    std::vector<std::string> args = {
        KERBSIDE_BINARY, "--headless",  "--bot",  "--levels", "1", "--tries", "1",
        "--data-dir",    data.string(), "--seed", "7"};
    GameRun& bot = RunGame(args);
    EXPECT_EQ(bot.exitCode, 0) << bot.log;
    EXPECT_TRUE(bot.Has("[info] Kerbside: a fixed frame time of 0.02 s")) << bot.log;
}

TEST_F(GameRunTest, WithoutResourcesEveryTableIsLoggedAndTheGameGoesOn) {
    GameRun& run = RunGame(Args("10", {"--resources", (root / "no-resources").string()}));
    run.ExpectErrorsOf("a game with no resources at all misses every file it has");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has(kReachedMain)) << run.log;
    for (const char* table : {"language", "building", "level", "piggybank", "sale", "propuse"}) {
        EXPECT_TRUE(run.Has(std::string("[error] Failed Load_RefData from refdata/") + table))
            << table;
        EXPECT_TRUE(run.Has(std::string("[info] LoadTable:<") + table + "> end !!! cnt:0"))
            << table;
    }
    EXPECT_TRUE(run.Has("[error] ContentKey: the setting config/content_key is missing"))
        << run.log;
}

// Damaged content in front of the shipped resources: the damaged files are logged and the game
// still reaches the home screen.
TEST_F(GameRunTest, DamagedContentIsLoggedAndTheGameGoesOn) {
    fs::path damaged = root / "damaged";
    fs::create_directories(damaged / "config");
    fs::create_directories(damaged / "refdata");
    std::ofstream(damaged / "config" / "content_key.json") << "{\"pieces\": [\"only one\"]}";
    // A level table whose one row is short (in a CR-LF file a blank line is a lone CR, so it
    // counts), a language table without its column names.
    std::ofstream(damaged / "refdata" / "level.tsv")
        << "levels\r\nLevel\tSubNum\r\n\r\n1\r\n  \r\n";
    std::ofstream(damaged / "refdata" / "language.tsv") << "only a comment\n";
    GameRun& run =
        RunGame(Args("10", {"--resources", damaged.string(), "--resources",
                            KERBSIDE_BUILT_RESOURCES, "--resources", KERBSIDE_SOURCE_RESOURCES}));
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has(kReachedMain)) << run.log;
    EXPECT_TRUE(run.Has("[error] ContentKey: config/content_key must hold \"pieces\": four texts"))
        << run.log;
    EXPECT_TRUE(run.Has("[warning] 这是一个空行,表:level , 行:4")) << run.log;
    EXPECT_TRUE(run.Has("[info] LoadTable:<level> end !!! cnt:0")) << run.log;
    EXPECT_TRUE(run.Has("[info] LoadTable:<language> end !!! cnt:0")) << run.log;
    // The new player's level 1 has no row left: it is refused once, and the home screen stays.
    EXPECT_TRUE(
        run.Has("[error] RoomInfo: the level table has no levels, so level 1 has no "
                "layout; back to the home screen"))
        << run.log;
    EXPECT_EQ(run.log.find("Main -> Battle", run.log.find("Battle -> Main")), std::string::npos)
        << run.log;
    // The undamaged tables still come from the shipped resources.
    EXPECT_NE(run.log.find("[info] LoadTable:<building> end !!! cnt:"), std::string::npos)
        << run.log;
    EXPECT_FALSE(run.Has("[info] LoadTable:<building> end !!! cnt:0")) << run.log;
}

TEST_F(GameRunTest, ARuinedSaveFileIsSetAsideAndTheGameStartsFresh) {
    fs::create_directories(data);
    const std::string garbage(4096, '\x5a');
    {
        std::ofstream out(save, std::ios::binary);
        out << garbage;
    }
    GameRun& run = RunGame(Args("10"), "ja_JP.UTF-8");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has(kReachedMain)) << run.log;
    EXPECT_TRUE(run.Has("[info] CurrencyMgr: 120 coins, 0 hammers")) << run.log;
    EXPECT_TRUE(run.Has("[info] LanguageMgr: device locale \"ja-JP\" gives Japanese")) << run.log;
    EXPECT_TRUE(
        run.Has("[error] Prefs: could not prepare " + save.string() + ": file is not a database"))
        << run.log;
    EXPECT_TRUE(run.Has("[error] Prefs: the store " + save.string() +
                        " could not be read; kept 0 values, moved "
                        "the file to " +
                        save.string() + ".corrupt-1 and started a new one"))
        << run.log;
    // The damaged file is kept beside the new one, byte for byte.
    EXPECT_EQ(ReadFile(data / "prefs.sqlite.corrupt-1"), garbage);
    EXPECT_EQ(OpenSave()->GetInt("CurLanguage", -1),
              LanguageId(kerbside::SystemLanguage::Japanese));
}

TEST_F(GameRunTest, UnreadableStoredValuesAreLoggedAndReadAsDefaults) {
    fs::create_directories(data);
    {
        auto store = OpenSave();
        for (const char* key :
             {"RANDOM_LV", "RANDOM_USE_LV", "REWARD_GETS", "GuideList", "FIRST_CHARGES",
              "CHARGES_KEY", "EVENT_LEVEL_ENTER", "EVENT_LEVEL_SUCCESS"})
            ASSERT_TRUE(store->SetString(key, "{\"target\":[1,"));
        ASSERT_TRUE(store->SetString("Gold", "lots"));
        ASSERT_TRUE(store->SetString("CurLanguage", "French"));
        ASSERT_TRUE(store->SetInt("REMOVE_AD_TYPE", 2));
    }
    GameRun& run = RunGame(Args("10"));
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has(kReachedMain)) << run.log;
    EXPECT_TRUE(run.Has("[info] CurrencyMgr: 120 coins, 0 hammers")) << run.log;
    // Every list read at start-up (a level's success events are read only when one is won).
    for (const char* key : {"RANDOM_LV", "RANDOM_USE_LV", "REWARD_GETS", "GuideList",
                            "FIRST_CHARGES", "CHARGES_KEY", "EVENT_LEVEL_ENTER"})
        EXPECT_TRUE(run.Has(std::string("[error] LocalSave: the list under \"") + key +
                            "\" cannot be read: {\"target\":[1,; using an empty list"))
            << key << run.log;
    for (const char* key : {"Gold", "CurLanguage"})
        EXPECT_TRUE(run.Has(std::string("[error] LocalSave: the value under \"") + key +
                            "\" is not an integer; using the default"))
            << key;
    EXPECT_TRUE(run.Has(
        "[error] LocalSave: the value under \"REMOVE_AD_TYPE\" is not a text; using the default"));
    EXPECT_EQ(run.log.find("LanguageMgr: device locale"), std::string::npos) << run.log;
    EXPECT_EQ(OpenSave()->GetInt("CurLanguage", -1), LanguageId(kerbside::SystemLanguage::English));
}

TEST_F(GameRunTest, ImpossibleStoredValuesAreLoggedAndBroughtWithinTheirBounds) {
    fs::create_directories(data);
    {
        auto store = OpenSave();
        ASSERT_TRUE(store->SetInt("Gold", -50));
        ASSERT_TRUE(store->SetInt("HAMMER_KEY", -3));
        ASSERT_TRUE(store->SetInt("LEVEL_KEY", 999999999));
        ASSERT_TRUE(store->SetInt("WIN_STREAK", 2147483647));
        ASSERT_TRUE(store->SetInt("PROP_VIP", -8));
        ASSERT_TRUE(store->SetInt("PLAYER_AD_COUNT", 2147483647));
        ASSERT_TRUE(store->SetInt("UnlockLimit", -1));
        ASSERT_TRUE(store->SetString("Remove_AD_Time", "-9223372036854775808"));
    }
    GameRun& run = RunGame(Args("10"));
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has(kReachedMain)) << run.log;
    EXPECT_TRUE(run.Has("[info] CurrencyMgr: 0 coins, 0 hammers")) << run.log;
    for (const char* line :
         {"[error] LocalSave: the value -50 under \"Gold\" is outside 0..1000000000; using 0",
          "[error] LocalSave: the value -3 under \"HAMMER_KEY\" is outside 0..1000000000; using 0",
          "[error] LocalSave: the value 999999999 under \"LEVEL_KEY\" is outside 1..100000; using "
          "100000",
          "[error] LocalSave: the value 2147483647 under \"WIN_STREAK\" is outside 0..1000000; "
          "using 1000000",
          "[error] LocalSave: the value -8 under \"PROP_VIP\" is outside 0..1000000; using 0",
          "[error] LocalSave: the value 2147483647 under \"PLAYER_AD_COUNT\" is outside "
          "0..1000000000; using 1000000000",
          "[error] LocalSave: the value -1 under \"UnlockLimit\" is outside 0..1000000000; using 0",
          "[error] LocalSave: the value -9223372036854775808 under \"Remove_AD_Time\" is outside "
          "0..253402300799; using 0"})
        EXPECT_TRUE(run.Has(line)) << line << "\n" << run.log;
    // Read within bounds, nothing is written back until the game changes a value itself.
    EXPECT_EQ(OpenSave()->GetInt("Gold", 0), -50);
}

// A pool layout of the test's own in front of the game's resources: bus 1 stands past the top
// road, where a lot turned about the wrong point put buses, so its trip meets no road; bus 2 can
// leave. Both take the queue's one colour.
fs::path LayoutPastTheTopRoad(const fs::path& root) {
    const fs::path dir = root / "lot";
    fs::create_directories(dir / "refjson");
    const std::string bus =
        R"({"Pos":{"x":%X%,"y":0,"z":%Z%},"RotationY":90,"Color":1,"Type":4,"IsHide":false,)"
        R"("Guide":-1,"Round":0,"GuideBomb":0})";
    auto at = [&bus](const char* x, const char* z) {
        std::string b = bus;
        b.replace(b.find("%X%"), 3, x);
        b.replace(b.find("%Z%"), 3, z);
        return b;
    };
    std::ofstream(dir / "refjson" / "LevelMap_45_1.txt")
        << R"({"LevelID":45,"LevelSubID":1,"LevelType":0,"BlockNum":0,"Normal":[)"
        << at("-4.4", "6.05") << "," << at("0", "-2")
        << R"(],"Conveyor":[],"Cheku":[],"Barrier":[]})";
    std::ofstream(dir / "refjson" / "LevelColor_45_1.txt")
        << R"({"LevelID":45,"LevelSubID":1,"ColorStage":[{"ColorList":[1],"WeightList":[8]}]})";
    return dir;
}

TEST_F(GameRunTest, TheBotPlaysTheEndlessLayoutsItIsGivenAndFailsTheRunWhenABusMetNoRoad) {
    // Level 266 begins the fourth pass, which stands the lot straight: the layout as it is.
    const fs::path lot = LayoutPastTheTopRoad(root);
    GameRun& run =
        RunGame(Args("", {"--bot", "--levels", "266", "--tries", "1", "--layouts", "45:1,45:1,45:1",
                          "--resources", lot.string(), "--resources", KERBSIDE_BUILT_RESOURCES,
                          "--resources", KERBSIDE_SOURCE_RESOURCES}));
    EXPECT_NE(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has(
        "[error] BusView: bus 1 met no road ahead at (-4.40, 6.05) heading 90.0 in stage Start; "
        "it drives straight on to its spot"))
        << run.log;
    // Every sub-level played the layout given, and the rescued trips still won the level.
    EXPECT_TRUE(
        std::regex_search(run.log, std::regex("\nlevel 266: win, tries 1, taps \\d+, [0-9.]+ s, "
                                              "3 buses met no road\n")))
        << run.log;
    EXPECT_TRUE(std::regex_search(
        run.log, std::regex("\nbot: 1 of 1 levels won, \\d+ taps, [0-9.]+ s of play; "
                            "3 buses met no road, a fault of the lot\n")))
        << run.log;
}

TEST_F(GameRunTest, LayoutsOutsideTheEndlessPoolAreRefused) {
    GameRun& run = RunGame(Args("", {"--bot", "--levels", "101", "--layouts", "100:1"}));
    EXPECT_NE(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has(
        "[error] PinEndlessLayouts: layout 100:1 is not in the endless pool (45:1 to 99:3)"))
        << run.log;
    EXPECT_TRUE(run.Has("bot: level 101 cannot play the layouts asked for; the run stops"))
        << run.log;
    for (const char* bad : {"45:4", "45", "45:1,,46:1", "45:1,46:1,47:1,48:1"}) {
        GameRun& refused = RunGame(Args("", {"--bot", "--levels", "101", "--layouts", bad}));
        EXPECT_EQ(refused.exitCode, 2) << bad;
        EXPECT_NE(refused.log.find("--layouts needs one to three L:S items, comma separated"),
                  std::string::npos)
            << bad;
    }
}

// The advert and analytics services of a real run: the events of the levels played, in order,
// in the data folder's event log; the opening countdown of the first run and of later ones; a
// time-limited ad removal that ends at the first start after its thirty days while a permanent
// one stays; and the advert modes of the command line.
TEST_F(GameRunTest, AHeadlessRunLeavesTheEventsOfItsLevelsInOrderInTheDataFolder) {
    auto levelEvents = [this] {
        std::vector<std::string> ids;
        std::istringstream in(ReadFile(data / "analytics_events.jsonl"));
        const std::regex id("\"id\":\"([^\"]*)\"");
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, id)) {
                ADD_FAILURE() << "no id in " << line;
                continue;
            }
            const std::string e = m[1].str();
            if (e.rfind("Game", 0) == 0 || e.rfind("v3Level", 0) == 0 || e.rfind("level_", 0) == 0)
                ids.push_back(e);
        }
        return ids;
    };
    GameRun& run = RunGame(Args("", {"--bot", "--levels", "1-2", "--tries", "2"}));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has("[info] Kerbside: analytics " + (data / "analytics_events.jsonl").string()))
        << run.log;
    const std::vector<std::string> played{
        "GameStarted:1-1", "v3LevelEnter:1-1", "v3LevelEnterFirst:1-1", "level_1",
        "GameSuccess:1-1:0", "v3LevelSuccess:1-1", "v3LevelSuccessFirst:1-1",
        // the plain claim is counted as the result screen's
        // advert reward, as it always has been
        "v3LevelADReward:1-1:DoubleCoin", "GameStarted:2-1", "v3LevelEnter:2-1",
        "v3LevelEnterFirst:2-1", "GameSuccess:2-1:0", "v3LevelSuccess:2-1",
        "v3LevelSuccessFirst:2-1", "v3LevelADReward:2-1:DoubleCoin"};
    EXPECT_EQ(levelEvents(), played);
    // The next run adds its own after them; nothing of the first is lost.
    ASSERT_EQ(RunGame(Args("", {"--bot", "--levels", "3", "--tries", "2"})).exitCode, 0);
    const std::vector<std::string> both = levelEvents();
    ASSERT_GT(both.size(), played.size());
    EXPECT_TRUE(std::equal(played.begin(), played.end(), both.begin()));
    EXPECT_EQ(both[played.size()], "GameStarted:3-1");
}

TEST_F(GameRunTest, TheFirstRunWaitsLongerForItsFirstInterstitialThanLaterRuns) {
    GameRun& first = RunGame(Args("5"));
    EXPECT_TRUE(
        first.Has("[info] Ads: no interstitial for the first 90 s of this run (the first "
                  "run)"))
        << first.log;
    EXPECT_TRUE(first.Has("[info] Ads: the desktop advert service starts (watch)")) << first.log;
    EXPECT_EQ(OpenSave()->GetInt("AD_IS_FIRST_OPEN", 0), -1);
    GameRun& later = RunGame(Args("5", {"--ads=skip"}));
    EXPECT_TRUE(
        later.Has("[info] Ads: no interstitial for the first 30 s of this run (a later "
                  "run)"))
        << later.log;
    EXPECT_TRUE(later.Has("[info] Ads: the desktop advert service starts (skip)")) << later.log;
}

TEST_F(GameRunTest, ATimedAdRemovalEndsAtTheFirstStartAfterItsDaysAndAPermanentOneStays) {
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    constexpr int64_t DAY = 86400;
    struct Case {
        const char* what;
        const char* kind;
        int64_t endsIn;
        const char* kindAfter;
        int limitAfter;
    };
    const Case cases[] = {
        {"ended while the game was closed", "NoAds", -DAY, "None", 0},
        {"still running", "NoAds", 10 * DAY, "NoAds", 1},
        {"a permanent removal over an ended timed one", "Plus", -DAY, "Plus", 0},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        fs::remove_all(data, ec);
        ASSERT_EQ(RunGame(Args("2")).exitCode, 0);
        {
            auto store = OpenSave();
            ASSERT_TRUE(store->SetString("REMOVE_AD_TYPE", c.kind));
            ASSERT_TRUE(store->SetInt("LIMIT_NOT_ADS", 1));
            ASSERT_TRUE(store->SetString("Last_Remove_AD_Time", std::to_string(now - 30 * DAY)));
            ASSERT_TRUE(store->SetString("Remove_AD_Time", std::to_string(now + c.endsIn)));
        }
        GameRun& run = RunGame(Args("30"));
        EXPECT_EQ(run.exitCode, 0) << c.what << run.log;
        const bool reset = std::string(c.kindAfter) == "None";
        EXPECT_EQ(run.Has("[error] Reset"), reset) << c.what;
        auto store = OpenSave();
        EXPECT_EQ(store->GetString("REMOVE_AD_TYPE", ""), c.kindAfter) << c.what;
        EXPECT_EQ(store->GetInt("LIMIT_NOT_ADS", -1), c.limitAfter) << c.what;
    }
}

TEST_F(GameRunTest, AnUnknownAdvertModeIsRefused) {
    for (const char* bad : {"--ads=maybe", "--ads=", "--ads"}) {
        GameRun& run = RunGame(Args("5", {bad}));
        EXPECT_EQ(run.exitCode, 2) << bad;
        EXPECT_NE(run.log.find("kerbside: --ads needs watch, skip, unloaded, failshow or ask"),
                  std::string::npos)
            << bad << run.log;
    }
    GameRun& spaced = RunGame(Args("5", {"--ads", "failshow"}));
    EXPECT_EQ(spaced.exitCode, 0) << spaced.log;
    EXPECT_TRUE(spaced.Has("[info] Ads: the desktop advert service starts (failshow)"));
}

// From a fresh save the bot meets levels 1 to 20 as a player does, in four languages: it takes
// each new prop's free use, closes the garage's introduction, claims every win (the plain claim)
// and goes on from the home screen's Play. The run ends at level 21 with exactly the coins the
// levels paid, no claim left pending, and the four free props in stock.
class TwentyLevelsTest : public GameRunTest, public testing::WithParamInterface<const char*> {};

TEST_P(TwentyLevelsTest, EndAtLevelTwentyOneWithTheCoinsTheLevelsPaid) {
    GameRun& run = RunGame(Args("", {"--bot", "--levels", "1-20", "--tries", "20"}), GetParam());
    ASSERT_EQ(run.exitCode, 0) << run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0);
    auto store = OpenSave();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("LEVEL_KEY", 0), 21);
    EXPECT_FALSE(store->HasKey("PENDING_CLAIM"));
    // 120 to start with; 20 coins a level in the first building (1-9), 25 in the second (10-19),
    // 30 in the third.
    EXPECT_EQ(store->GetInt("Gold", 0), 120 + 9 * 20 + 10 * 25 + 30);
    for (const char* prop : {"PROP_REFESH", "PROP_SORT", "PROP_VIP", "PROP_TURBO"})
        EXPECT_EQ(store->GetInt(prop, 0), 1) << prop << ": the unlock window's free use";
}

INSTANTIATE_TEST_SUITE_P(Languages, TwentyLevelsTest,
                         testing::Values("en_US.UTF-8", "th_TH.UTF-8", "ja_JP.UTF-8",
                                         "ru_RU.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, 2);
                         });

// The bot meets the tutorial as a player does (its hand and spotlights take no tap) and leaves
// the save a player would: the levels passed and the tutorials it saw finished.
TEST_F(GameRunTest, TheBotPlaysThroughTheTutorialsAndLeavesAPlayersSave) {
    GameRun& run = RunGame(Args("", {"--bot", "--levels", "1-3", "--tries", "5"}));
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("bot: 3 of 3 levels won"), std::string::npos) << run.log;
    auto store = OpenSave();
    EXPECT_EQ(store->GetInt("LEVEL_KEY", -1), 4);
    EXPECT_EQ(store->GetString("GuideList", ""), "{\"target\":[101,102]}");
}

}  // namespace
