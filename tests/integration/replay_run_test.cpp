// Replays of the real game: bot runs of several levels recorded one after another on one data
// folder (each starting from the save and the store's book the last one left), each played back
// headless to the same outcome, the same taps and the same save; a replay that no longer matches
// its run, and a file that is not a replay, are told apart by their exit codes.
#include <gtest/gtest.h>

#include <regex>

#include "game/flow/replay_file.h"
#include "tests/integration/purchase_runs.h"

namespace kerbside::test {
namespace {

class ReplayRunTest : public PurchaseRunTest {
protected:
    fs::path ReplayFile(int number) const {
        char name[32];
        std::snprintf(name, sizeof name, "replay-%06d.txt", number);
        return data / "replays" / name;
    }
    ProcessRun Play(const fs::path& file) {
        return Run({KERBSIDE_BINARY, "--headless", "--replay", file.string()});
    }
    static std::string Text(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
};

TEST_F(ReplayRunTest, RecordedBotRunsPlayBackToTheSameOutcomeTapsAndSave) {
    const struct {
        const char* what;
        std::vector<std::string> args;
    } runs[] = {
        {"the first levels on a fresh save", {"--bot", "--levels", "1-3", "--tries", "3"}},
        {"levels bought in", {"--bot", "--levels", "4-5", "--buy", "busgold1,busunlock"}},
        {"a payment left pending",
         {"--bot", "--levels", "6", "--store=later", "--buy", "busgold3"}},
        {"endless layouts, the pending payment delivered",
         {"--bot", "--levels", "266", "--tries", "1", "--layouts", "45:1,46:2,47:3"}},
    };
    int number = 0;
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        const ProcessRun recorded = Run(Args(r.args, {}, 1000000));
        ASSERT_FALSE(recorded.killed) << recorded.log;
        const fs::path file = ReplayFile(++number);
        ASSERT_TRUE(fs::exists(file)) << recorded.log;
        std::string error;
        const std::optional<Replay> replay = ReadReplayFile(file.string(), &error);
        ASSERT_TRUE(replay) << error;
        ASSERT_TRUE(replay->end);
        EXPECT_EQ(replay->end->exitCode, recorded.exitCode);

        // The replay holds the taps the bot made and the save the run left in its folder.
        std::smatch taps;
        ASSERT_TRUE(std::regex_search(recorded.log, taps, std::regex(R"(levels won, (\d+) taps)")))
            << recorded.log;
        const auto tapNotes =
            std::count_if(replay->events.begin(), replay->events.end(),
                          [](const ReplayEvent& e) { return e.kind == ReplayEvent::Kind::Tap; });
        EXPECT_EQ(tapNotes, std::stoi(taps[1])) << recorded.log;
        EXPECT_EQ(replay->end->saveDigest, SaveDigest(Save()->Entries()));
        EXPECT_EQ(replay->header.save.empty(), number == 1);

        const ProcessRun played = Play(file);
        EXPECT_EQ(played.exitCode, recorded.exitCode) << played.log;
        EXPECT_TRUE(played.Has("[info] Replay: repeated its recording: " +
                               std::to_string(replay->end->frames) + " frames"))
            << played.log;
        EXPECT_FALSE(played.Has("[error]")) << played.log;
    }
    // The book the endless run started from held the pending payment.
    const std::optional<Replay> endless = ReadReplayFile(ReplayFile(4).string(), nullptr);
    ASSERT_TRUE(endless && endless->header.ledger);
    EXPECT_TRUE(
        std::any_of(endless->header.ledger->rows.begin(), endless->header.ledger->rows.end(),
                    [](const LedgerRow& row) { return row.state == LedgerState::Pending; }));

    // The folder keeps the newest five.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(Run(Args({}, {}, 5)).exitCode, 0);
    EXPECT_FALSE(fs::exists(ReplayFile(1)));
    for (int n = 2; n <= 6; ++n) EXPECT_TRUE(fs::exists(ReplayFile(n))) << n;
}

TEST_F(ReplayRunTest, AReplayThatNoLongerMatchesOrIsNoReplayIsRefused) {
    ASSERT_EQ(Run(Args({"--bot", "--levels", "1", "--tries", "2"}, {}, 1000000)).exitCode, 0);
    const std::string text = Text(ReplayFile(1));
    const size_t tap = text.find(" tap ");
    const size_t end = text.rfind(" end 0 ");
    ASSERT_NE(tap, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    std::string otherBus = text;
    otherBus.insert(tap + 5, "9");
    std::string otherSave = text;
    otherSave[end + 7] = otherSave[end + 7] == '0' ? '1' : '0';
    const struct {
        const char* what;
        std::string text;
        int exitCode;
        const char* logged;
    } cases[] = {
        {"the recording itself", text, 0, "[info] Replay: repeated its recording"},
        {"another bus tapped", otherBus, 3, "[error] Replay: the run differs from its recording"},
        {"another save at the end", otherSave, 3, "the save ends as"},
        {"frames that go back", text + "3 press 1 1\n", 2, "line "},
        {"not a replay", "hello\n", 2, "does not start with \"kerbside-replay 1\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = root / "case.txt";
        Write(file, c.text);
        const ProcessRun played = Play(file);
        EXPECT_EQ(played.exitCode, c.exitCode) << played.log;
        EXPECT_TRUE(played.Has(c.logged)) << played.log;
    }
    // The flags a replay cannot honour are refused.
    EXPECT_EQ(Run({KERBSIDE_BINARY, "--replay", ReplayFile(1).string(), "--seed", "3"}).exitCode,
              2);
}

// A tester's hand-written replay drives the interface: headless it taps the top bar's gear and
// then the settings' sound switch, which only the open settings window has there, and the save
// ends with the sound off; played in a window (when the machine can open one) it ends the same.
TEST_F(ReplayRunTest, AHandWrittenTapOnTheGearOpensTheSettingsHeadlessAsInAWindow) {
    const std::string gear = "100 press 498 915\n101 release 498 915\n";  // 540x960, y from below
    const std::string sound = "150 press 120 590\n151 release 120 590\n";
    const auto endSave = [this](const std::string& events, bool window) {
        const fs::path file = root / "script.txt";
        Write(file, "kerbside-replay 1\nwindow 540 960\n" + events + "200 end 0\n");
        if (window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const ProcessRun played =
            window ? Run({KERBSIDE_BINARY, "--replay", file.string()}) : Play(file);
        if (window) unsetenv("SDL_VIDEODRIVER");
        EXPECT_EQ(played.exitCode, 0) << played.log;
        std::smatch save;
        EXPECT_TRUE(
            std::regex_search(played.log, save, std::regex(R"(frames, save ([0-9a-f]{16}))")))
            << played.log;
        const bool headless = played.Has("running headless");
        return std::make_pair(save.size() > 1 ? save[1].str() : std::string(), headless);
    };
    const std::string untouched = endSave("", false).first;
    const std::string soundAlone = endSave(sound, false).first;
    const std::string settings = endSave(gear + sound, false).first;
    EXPECT_EQ(soundAlone, untouched) << "the switch's place on the lot changes nothing";
    EXPECT_NE(settings, untouched) << "the gear's tap opened no settings window";
    const auto [inWindow, fellBack] = endSave(gear + sound, true);
    if (!fellBack) {
        EXPECT_EQ(inWindow, settings) << "a window plays the replay otherwise";
    }
}

}  // namespace
}  // namespace kerbside::test
