// Purchases in the real game process, headless: every product bought through the store grants
// what the catalogue says, once; a payment left pending is granted at a later start unless that
// start again pays later; refused purchases grant nothing; transaction ids are never repeated in a
// folder and are repeated by the same seeded run in a fresh one; bad store flags stop the game.
#include <gtest/gtest.h>

#include <set>

#include "game/store/iap_data.h"
#include "tests/integration/purchase_runs.h"

namespace kerbside::test {
namespace {

// The comma goes in only once something is written, so busgold1 and busgold3 give
// "busgold1,busgold3", the one-argument form --buy takes.
std::string Joined(const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids) out += (out.empty() ? "" : ",") + id;
    return out;
}

// Buys the whole catalogue in one run, then checks the log, the ledger and the save against each
// other. Products are read from IAPCatalogue(), but the expected sums are written out by hand, so
// a new or changed product means changing them too.
TEST_F(PurchaseRunTest, EveryProductBoughtHeadlessIsGrantedOnce) {
    std::vector<std::string> ids;
    for (const IAPData& product : IAPCatalogue()) ids.push_back(product.id);
    // The empty folder selects the test's own data folder. All the purchases must be consumed
    // within these 120 frames, or the ledger checks below fail.
    ProcessRun run = Run(Args({"--buy", Joined(ids)}, {}, 120));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    for (const std::string& id : ids) EXPECT_TRUE(run.Has("Buy: " + id + " bought")) << id;
    EXPECT_TRUE(run.Has("IAP: busprops (Props) grants nothing"));
    // Has() also marks its text as expected for TearDown, so in this run it is this line that
    // catches errors.
    EXPECT_FALSE(run.Has("[error]")) << run.log;
    const std::vector<LedgerRow> rows = Ledger();
    ASSERT_EQ(rows.size(), ids.size());
    for (const LedgerRow& row : rows) EXPECT_EQ(row.state, LedgerState::Consumed) << row.productId;
    auto save = Save();
    // Coins of the six packs, the revive, piggy, best-value, first and limited packs and the two
    // ad-removal-plus packs.
    EXPECT_EQ(save->GetInt("Gold", 0), 120 + 150 + 700 + 1800 + 4000 + 8000 + 18000 + 350 + 200 +
                                           1000 + 300 + 150 + 2 * 250);
    // Revive 1, best-value 10, first 3, limited 3 and 3 for each ad-removal-plus pack: 23. The
    // piggy pack adds none here but gives 3 of each of the next two props.
    EXPECT_EQ(save->GetInt("PROP_VIP", 0), 1 + 10 + 3 + 3 + 2 * 3);
    EXPECT_EQ(save->GetInt("PROP_REFESH", 0), 1 + 3 + 10 + 3 + 3 + 2 * 5);
    EXPECT_EQ(save->GetInt("PROP_SORT", 0), 1 + 3 + 10 + 3 + 3 + 2 * 2);
    EXPECT_EQ(save->GetInt("UnlockLimit", 0), 1);
    EXPECT_EQ(save->GetString("REMOVE_AD_TYPE", ""), "NoAds");
    // A receipt is dropped after its transaction is consumed, so the list must end up empty.
    EXPECT_EQ(save->GetString("IAP_GRANTED", ""), R"({"target":[]})");
    // A second run grants nothing more.
    ASSERT_EQ(Run(Args({})).exitCode, 0);
    EXPECT_EQ(Save()->GetInt("Gold", 0), save->GetInt("Gold", 0));
}

TEST_F(PurchaseRunTest, APendingPaymentIsGrantedAtTheNextStartUnlessItPaysLaterAgain) {
    ProcessRun first = Run(Args({"--store=later", "--buy", "busgold3"}));
    ASSERT_EQ(first.exitCode, 0) << first.log;
    EXPECT_TRUE(first.Has("Purchase deferred: busgold3"));
    // A missing key proves more than a balance would: no coins have been written at all, not even
    // the starting 120.
    EXPECT_FALSE(Save()->HasKey("Gold"));
    // This start defers again, so the same single row must stay pending. It also passes the flag's
    // value as a separate argument, where the first run used "=".
    ASSERT_EQ(Run(Args({"--store", "later"})).exitCode, 0);
    // Ledger() returns no rows when the book can't be opened, so this size check also guards the
    // [0] below.
    ASSERT_EQ(Ledger().size(), 1u);
    EXPECT_EQ(Ledger()[0].state, LedgerState::Pending);
    EXPECT_FALSE(Save()->HasKey("Gold"));
    ProcessRun third = Run(Args({}));
    EXPECT_TRUE(third.Has("the deferred payment " + Ledger()[0].transactionId + " of busgold3"));
    // The 120 starting coins plus 1800 from busgold3. The last start below must leave this sum
    // alone, as the payment is consumed by then.
    EXPECT_EQ(Save()->GetInt("Gold", 0), 1920);
    EXPECT_EQ(Ledger()[0].state, LedgerState::Consumed);
    ASSERT_EQ(Run(Args({})).exitCode, 0);
    EXPECT_EQ(Save()->GetInt("Gold", 0), 1920);
}

TEST_F(PurchaseRunTest, RefusedAndUnreachablePurchasesGrantNothing) {
    struct Case {
        const char* store;
        const char* line;
    } cases[] = {
        {"decline", "Buy: busgold1 failed"},
        {"cancel", "Buy: busgold1 failed"},
        {"unavailable", "Purchase failed: the store is not ready (busgold1)"},
    };
    // The cases share one data folder, so the checks after the loop cover all three together. A
    // refused purchase still ends the run with exit code 0.
    for (const Case& c : cases) {
        ProcessRun run = Run(Args({std::string("--store=") + c.store, "--buy", "busgold1"}));
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_TRUE(run.Has(c.line)) << c.store << run.log;
    }
    EXPECT_FALSE(Save()->HasKey("Gold"));
    // Only the declined payment is in the ledger, as failed.
    ASSERT_EQ(Ledger().size(), 1u);
    EXPECT_EQ(Ledger()[0].state, LedgerState::Failed);
}

TEST_F(PurchaseRunTest, TransactionIdsAreUniqueInAFolderAndASeededRunRepeatsThemInAFreshOne) {
    const std::vector<std::string> buy = {"--buy", "busgold1,busgold1"};
    ASSERT_EQ(Run(Args(buy)).exitCode, 0);
    ASSERT_EQ(Run(Args(buy)).exitCode, 0);
    std::set<std::string> ids;
    for (const LedgerRow& row : Ledger()) ids.insert(row.transactionId);
    // Two runs of two purchases each; the set drops duplicates, so 4 means that no id came back in
    // the second run.
    EXPECT_EQ(ids.size(), 4u);
    // Args gives this run the same seed and clock as the others, so only the folder's history
    // differs. Being under root, it is removed by TearDown.
    const fs::path fresh = root / "fresh";
    ASSERT_EQ(Run(Args(buy, fresh)).exitCode, 0);
    const std::vector<LedgerRow> again = Ledger(fresh);
    ASSERT_EQ(again.size(), 2u);
    // Relies on the first run's two rows coming first in the older folder's ledger.
    EXPECT_EQ(again[0].transactionId, Ledger()[0].transactionId);
    EXPECT_EQ(again[1].transactionId, Ledger()[1].transactionId);
}

TEST_F(PurchaseRunTest, BadStoreFlagsAreRefusedWithExitCodeTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--store=maybe"}, "--store needs one of ask, buy, later, decline, cancel, unavailable"},
        {{"--store"}, "--store needs one of"},
        {{"--buy", "busgold1,busgold99"}, "(no product busgold99)"},
        {{"--buy", ""}, "--buy needs product ids"},
        {{"--halt-at", "nowhere"},
         "--halt-at needs pending, purchased, granted, consume, won or claim"},
        {{"--halt-at", "granted:0"}, "--halt-at needs"},
        {{"--now", "yesterday"}, "--now needs a Unix time"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    // Args is bypassed: the bad flag goes in without a frame limit or data folder, so the game has
    // to stop while reading its flags. "granted:0" is among the cases because the count after the
    // colon starts at 1.
    for (const Case& c : cases) {
        std::vector<std::string> args = {KERBSIDE_BINARY};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProcessRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2) << c.args[0];
        EXPECT_TRUE(run.Has(c.message)) << run.log;
    }
    ProcessRun help = Run({KERBSIDE_BINARY, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--store A", "--buy IDS", "--halt-at P", "--now T"})
        EXPECT_TRUE(help.Has(flag)) << flag;
}

}  // namespace
}  // namespace kerbside::test
