// The real game killed (SIGKILL) at random moments, again and again on one data folder, and
// started again each time: first during its very first start, then while the bot plays its way up
// the levels and buys now and then, every other run in the middle of storing a won level or of
// paying its claim. After
// every kill the save opens as it was left (nothing moved aside as damaged), the stored level never
// goes back, and the balances are what the committed actions add up to:
//   - hammers: the first building's head start and what every won level pays (the won levels are
//     those below the stored level: the bot plays them in turn and wins each, as its fixed seed
//     makes it, up to TOP_LEVEL; a long run buys and dies there);
//   - coins, counting a won level's coins still waiting for their claim: the new player's coins,
//     what every won level pays, and the grant of every payment the game stored (the receipts in
//     the save, and the transactions the store has consumed, which it consumes only after the
//     grant is stored).
//
// CI plays KILLS kills (about a minute on two cores); KERBSIDE_GAME_KILL_TEST_KILLS=N plays N
// instead, KERBSIDE_GAME_KILL_TEST_SEED another sequence.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

#include "tests/integration/purchase_runs.h"

namespace kerbside::test {
namespace {

constexpr int KILLS = 30;
constexpr int FIRST_START_KILLS = 6;
constexpr int LEVELS_A_RUN = 2;
constexpr int TOP_LEVEL = 30;

struct Building {
    int levelEnd = 0, buildNum = 0, coinNum = 0;
};

// The building table as the game ships it.
std::vector<Building> Buildings() {
    std::ifstream in(fs::path(KERBSIDE_SOURCE_RESOURCES) / "refdata" / "building.tsv");
    std::vector<Building> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        int id = 0, cost = 0;
        Building b;
        if (row >> id >> cost >> b.levelEnd >> b.buildNum >> b.coinNum) out.push_back(b);
    }
    return out;
}

struct Balances {
    int level = 1;
    int coins = 0;
    int hammers = 0;
    bool operator==(const Balances&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Balances& b) {
    return out << "level " << b.level << ", coins " << b.coins << ", hammers " << b.hammers;
}

class GameKillTest : public PurchaseRunTest {
protected:
    // What the committed actions add up to at this stored level with these grants stored.
    Balances Expected(int level, int grantedCoins) const {
        Balances b{level, 120 + grantedCoins, 200};
        for (int l = 1; l < level; ++l) {
            auto building = std::find_if(buildings.begin(), buildings.end(),
                                         [&](const Building& x) { return l <= x.levelEnd; });
            if (building == buildings.end()) building = std::prev(buildings.end());
            b.coins += building->coinNum;
            if (l >= 3) b.hammers += building->buildNum;
        }
        return b;
    }
    // The save as the last run left it, and the coins of the grants it stored.
    Balances Stored(int& grantedCoins) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(data, ec))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
                << "a damaged file was moved aside: " << entry.path();
        std::unique_ptr<engine::PrefStore> save = Save();
        EXPECT_TRUE(save);
        if (!save) return {};
        std::set<std::string> granted;
        for (const LedgerRow& row : Ledger())
            if (row.state == LedgerState::Consumed) granted.insert(row.transactionId);
        const std::string receipts = save->GetString("IAP_GRANTED", "");
        for (size_t at = receipts.find("KS-"); at != std::string::npos;
             at = receipts.find("KS-", at + 1))
            granted.insert(receipts.substr(at, receipts.find('"', at) - at));
        grantedCoins = 0;
        for (const LedgerRow& row : Ledger())
            if (granted.count(row.transactionId)) grantedCoins += Grants().at(row.productId).coins;
        Balances b;
        b.level = save->GetInt("LEVEL_KEY", 1);
        b.coins = save->GetInt("Gold", 120) + save->GetInt("PENDING_CLAIM", 0);
        b.hammers = save->GetInt("HAMMER_KEY", 0);
        for (size_t i = 1; i <= buildings.size(); ++i)
            b.hammers += save->GetInt("BuildingCurValue_" + std::to_string(i), i == 1 ? 200 : 0);
        return b;
    }

    const std::vector<Building> buildings = Buildings();
};

TEST_F(GameKillTest, TheSaveHoldsWhatWasCommittedWhereverTheGameDies) {
    ASSERT_FALSE(buildings.empty());
    const int wantedKills = EnvInt("KERBSIDE_GAME_KILL_TEST_KILLS", KILLS);
    std::mt19937 rng(static_cast<uint32_t>(EnvInt("KERBSIDE_GAME_KILL_TEST_SEED", 20261225)));
    auto botArgs = [&](int level, bool buy, const std::string& halt) {
        std::vector<std::string> extra = {
            "--bot", "--levels",
            std::to_string(level) + "-" + std::to_string(level + LEVELS_A_RUN - 1), "--tries", "8"};
        if (buy) {
            extra.push_back("--buy");
            extra.push_back(std::uniform_int_distribution<int>(0, 1)(rng) ? "busgold1"
                                                                          : "busgold1,busgold3");
        }
        if (!halt.empty()) {
            extra.push_back("--halt-at");
            extra.push_back(halt);
        }
        return Args(extra, {}, 10000000);
    };
    // How long a first start and a run of the bot last here, so the kills fall inside them.
    auto timed = [&](const std::vector<std::string>& args) {
        const auto started = std::chrono::steady_clock::now();
        const ProcessRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << run.log;
        return std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - started);
    };
    const fs::path scratch = root / "calibrate";
    const auto startTime = timed(Args({}, scratch, 30));
    std::vector<std::string> calibration = botArgs(1, true, "");
    calibration[std::find(calibration.begin(), calibration.end(), data.string()) -
                calibration.begin()] = scratch.string();
    const auto runTime = timed(calibration);

    int kills = 0, winKills = 0, rounds = 0, cleanRuns = 0;
    Balances last;
    while (kills < wantedKills && rounds < 4 * wantedKills) {
        const bool firstStart = kills < FIRST_START_KILLS;
        // Every other bot run dies in the middle of storing one of its wins or of paying one's
        // claim; the others at a random moment within three times the first levels' time, so
        // some runs end and the stored level moves on while the kills still fall anywhere.
        // Past TOP_LEVEL (a long run) the bot stops climbing, where it might give a level up and
        // enter the next unwon; the runs go on buying and dying.
        const bool climbing = !firstStart && last.level < TOP_LEVEL;
        const char* point = rounds % 4 == 0 ? "won" : "claim";
        const std::string halt =
            climbing && rounds % 2 == 0
                ? point + (":" +
                           std::to_string(std::uniform_int_distribution<int>(1, LEVELS_A_RUN)(rng)))
                : "";
        const auto span = firstStart ? startTime : climbing ? 3 * runTime : 2 * startTime;
        const std::chrono::microseconds killAfter(
            !halt.empty() ? 0
                          : std::uniform_int_distribution<int64_t>(
                                1, std::max<int64_t>(2, span.count()))(rng));
        const bool buy = !firstStart && rounds % 3 == 0;
        const ProcessRun run = Run(firstStart ? Args({}, {}, 30)
                                   : climbing ? botArgs(last.level, buy, halt)
                                              : Args({"--buy", "busgold1,busgold3"}, {}, 120),
                                   killAfter);
        rounds++;
        if (run.killed) {
            kills++;
            if (!halt.empty()) {
                winKills++;
                ASSERT_TRUE(run.Has("[warning] Halt: killed at " + halt.substr(0, halt.find(':'))))
                    << run.log;
            }
        } else {
            cleanRuns++;
            ASSERT_EQ(run.exitCode, 0) << run.log;
        }
        int granted = 0;
        const Balances now = Stored(granted);
        SCOPED_TRACE("round " + std::to_string(rounds) + (run.killed ? ", killed" : ", clean"));
        ASSERT_GE(now.level, last.level) << "the stored level went back";
        ASSERT_EQ(now, Expected(now.level, granted));
        last = now;
    }
    // The last start hands over what the store took but the game had not yet stored.
    ASSERT_EQ(Run(Args({}, {}, 90)).exitCode, 0);
    int granted = 0;
    const Balances final = Stored(granted);
    EXPECT_EQ(final, Expected(final.level, granted));
    for (const LedgerRow& row : Ledger())
        EXPECT_EQ(row.state, LedgerState::Consumed) << row.transactionId << " " << row.productId;
    EXPECT_GE(kills, wantedKills) << "rounds " << rounds;
    EXPECT_GT(winKills, 0);
    EXPECT_GT(final.level, 1 + LEVELS_A_RUN);
    RecordProperty("kills", kills);
    std::printf(
        "[kills] %d (%d during the first start, %d while storing a win or its claim) in %d runs, "
        "%d "
        "ran to their end; level %d, %d coins, %d hammers\n",
        kills, FIRST_START_KILLS, winKills, rounds + 3, cleanRuns, final.level, final.coins,
        final.hammers);
}

}  // namespace
}  // namespace kerbside::test
