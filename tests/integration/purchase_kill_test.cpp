// The real game killed (SIGKILL) in the middle of purchases, again and again on one data folder,
// and started again each time: at the fixed points of a purchase (a deferred payment recorded, a
// payment recorded, its grant stored, before the store consumes it) and at seeded random moments.
// After a last clean start every payment the store took is granted exactly once: the save's coins
// and props are what the consumed transactions add up to, none lost, none doubled.
//
// CI plays about a hundred kills (a few seconds). KERBSIDE_KILL_TEST_KILLS=N plays N instead
// (KERBSIDE_KILL_TEST_SEED picks another seed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>

#include "tests/integration/purchase_runs.h"

namespace kerbside::test {
namespace {

class PurchaseKillTest : public PurchaseRunTest {
protected:
    // A shopping list of 4 to 10 products drawn from those whose grants add up.
    std::string ShoppingList(std::mt19937& rng) {
        std::vector<std::string> names;
        for (const auto& [id, grant] : Grants()) names.push_back(id);
        const int count = std::uniform_int_distribution<int>(4, 10)(rng);
        std::string list;
        for (int i = 0; i < count; ++i) {
            const std::string& id =
                names[std::uniform_int_distribution<size_t>(0, names.size() - 1)(rng)];
            list += (list.empty() ? "" : ",") + id;
        }
        return list;
    }
};

TEST_F(PurchaseKillTest, EveryPaymentIsGrantedExactlyOnceWhereverTheGameDies) {
    const int wantedKills = EnvInt("KERBSIDE_KILL_TEST_KILLS", 100);
    std::mt19937 rng(static_cast<uint32_t>(EnvInt("KERBSIDE_KILL_TEST_SEED", 20261222)));
    const char* points[] = {"pending", "purchased", "granted", "consume"};

    // How long a whole run of shopping lasts here, so the random kills fall inside one.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(Run(Args({"--buy", "busgold1,busbestvalue,busunlock,busgold3"}, root / "calibrate"))
                  .exitCode,
              0);
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);

    int kills = 0, fixedKills = 0, randomKills = 0, rounds = 0;
    std::map<std::string, int> killsAt;
    while (kills < wantedKills && rounds < 4 * wantedKills) {
        const int round = rounds++;
        // A quarter of the runs pay later, so pending payments complete at later starts.
        const bool later = std::uniform_int_distribution<int>(0, 3)(rng) == 0;
        std::vector<std::string> extra = {later ? "--store=later" : "--store=buy", "--buy",
                                          ShoppingList(rng)};
        std::chrono::microseconds killAfter{0};
        std::string point;
        if (round % 2 == 0) {
            // A fixed point, the N-th time it is reached in the run.
            point = points[(round / 2) % 4];
            if (point == "pending" && !later) extra[0] = "--store=later";
            const int nth = std::uniform_int_distribution<int>(1, 3)(rng);
            extra.push_back("--halt-at");
            extra.push_back(point + ":" + std::to_string(nth));
        } else {
            killAfter = std::chrono::microseconds(std::uniform_int_distribution<int64_t>(
                1, std::max<int64_t>(2, runTime.count()))(rng));
        }
        const ProcessRun run = Run(Args(extra), killAfter);
        if (!run.killed) {
            ASSERT_EQ(run.exitCode, 0) << run.log;
            continue;
        }
        kills++;
        if (point.empty()) {
            randomKills++;
        } else {
            fixedKills++;
            killsAt[point]++;
            ASSERT_TRUE(run.Has("[warning] Halt: killed at " + point)) << run.log;
        }
    }
    // The last start: the pending payments go through, the unconsumed ones are handed over.
    const ProcessRun last = Run(Args({"--store=buy"}));
    ASSERT_EQ(last.exitCode, 0) << last.log;
    EXPECT_FALSE(last.Has("[error]")) << last.log;
    EXPECT_GE(kills, wantedKills) << "rounds " << rounds;
    for (const char* p : points) EXPECT_GT(killsAt[p], 0) << p;
    RecordProperty("kills", kills);
    RecordProperty("fixed", fixedKills);
    RecordProperty("random", randomKills);

    ProductGrant expected;
    std::set<std::string> consumed;
    for (const LedgerRow& row : Ledger()) {
        EXPECT_EQ(row.state, LedgerState::Consumed) << row.transactionId << " " << row.productId;
        if (row.state != LedgerState::Consumed) continue;
        consumed.insert(row.transactionId);
        const ProductGrant& g = Grants().at(row.productId);
        expected.coins += g.coins;
        expected.vip += g.vip;
        expected.refesh += g.refesh;
        expected.sort += g.sort;
        expected.unlocks += g.unlocks;
    }
    auto save = Save();
    EXPECT_EQ(save->GetInt("Gold", 120), 120 + expected.coins);
    EXPECT_EQ(save->GetInt("PROP_VIP", 0), expected.vip);
    EXPECT_EQ(save->GetInt("PROP_REFESH", 0), expected.refesh);
    EXPECT_EQ(save->GetInt("PROP_SORT", 0), expected.sort);
    EXPECT_EQ(save->GetInt("UnlockLimit", 0), expected.unlocks);
    // A receipt left behind belongs to a transaction the store has consumed (the game died
    // between the consume and dropping the receipt): it can never grant again.
    const std::string receipts = save->GetString("IAP_GRANTED", "");
    for (size_t at = receipts.find("KS-"); at != std::string::npos;
         at = receipts.find("KS-", at + 1))
        EXPECT_TRUE(consumed.count(receipts.substr(at, receipts.find('"', at) - at)));
    std::printf("[kills] %d (%d at fixed points, %d random) in %d runs; %zu payments granted\n",
                kills, fixedKills, randomKills, rounds + 2, consumed.size());
}

}  // namespace
}  // namespace kerbside::test
