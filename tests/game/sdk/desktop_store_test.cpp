// The desktop store and its ledger: ids unique for ever in a folder and repeated by a seeded run
// in a fresh one, each answer recorded as it should be, one purchase at a time answered on the
// next update, deferred payments completed at a later start or from the dialog's list, and a
// ledger that cannot be read left untouched.
#include "game/sdk/desktop_store_backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/log.h"

namespace kerbside {
namespace {

namespace fs = std::filesystem;

// Records what the store reports.
struct Sink : StoreSink {
    // Holds the reports as text in order of arrival; tests compare positions in it, and the first
    // entry is normally the start of the store.
    std::vector<std::string> heard;
    std::vector<KestroTransaction> purchased;
    void OnInitialized(bool ok, int attempt, const std::string& error) override {
        heard.push_back(ok ? "init" : "init failed " + std::to_string(attempt) + " " + error);
    }
    // Left out of the record because state changes would shift the positions the tests rely on.
    void OnStateChanged() override {}
    void OnPending(const std::string& id) override { heard.push_back("pending " + id); }
    void OnPurchased(const KestroTransaction& t) override {
        purchased.push_back(t);
        heard.push_back("purchased " + t.productId);
    }
    void OnFailed(const std::string& id, const std::string& reason) override {
        heard.push_back("failed " + id + ": " + reason);
    }
    void OnConsumed(const std::string& id) override { heard.push_back("consumed " + id); }
    void OnRestoreFinished(bool ok) override { heard.push_back(ok ? "restored" : "not restored"); }
};

// A dialog that keeps the request for the test to answer.
struct Dialog : StoreDialog {
    std::vector<StoreDialogRequest> shown;
    // Takes the request over with its callbacks, so the test can answer long after Show has
    // returned.
    bool Show(StoreDialogRequest r) override {
        shown.push_back(std::move(r));
        return true;
    }
};

const std::vector<KestroProduct> kProducts = {{"busgold1", true, "$1.99"},
                                              {"busunlock", true, "$0.99"}};

struct DesktopStoreTest : testing::Test {
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ledger-XXXXXX").string();
        // mkdtemp replaces the X's in the string's own buffer, so the folder name may be read from
        // `pattern` only after this call. Each test gets its own folder and with it an empty
        // ledger.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ledger = (dir / StoreLedger::FILE_NAME).string();
    }
    void TearDown() override {
        // The dialog set by a test is a local that is gone by now, so the pointer must not stay
        // behind for the next test.
        SetStoreDialog(nullptr);
        std::error_code ec;
        // The overload with an error code does not throw when the folder cannot be removed.
        fs::remove_all(dir, ec);
    }
    // A store on the test's ledger, started and delivering, as the game starts it.
    std::unique_ptr<DesktopStoreBackend> Open(StoreAnswer answer,
                                              std::optional<uint64_t> seed = std::nullopt,
                                              const std::string& path = {}) {
        auto store =
            std::make_unique<DesktopStoreBackend>(path.empty() ? ledger : path, answer, seed);
        store->Init(kProducts, sink);
        // Delivery follows Init and hands over what was paid earlier. All stores opened here
        // report to the same sink, so its lists grow across restarts within a test.
        store->StartDelivery();
        return store;
    }
    fs::path dir;
    std::string ledger;
    Sink sink;
};

TEST_F(DesktopStoreTest, EachAnswerIsRecordedAndReportedOnTheNextUpdate) {
    struct Case {
        StoreAnswer answer;
        const char* heard;
        std::optional<LedgerState> state;
    } cases[] = {
        {StoreAnswer::Buy, "purchased busgold1", LedgerState::Purchased},
        {StoreAnswer::Later, "pending busgold1", LedgerState::Pending},
        {StoreAnswer::Decline, "failed busgold1: the payment was declined", LedgerState::Failed},
        {StoreAnswer::Cancel, "failed busgold1: the purchase was cancelled", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(StoreAnswerName(c.answer));
        // Each case starts with an empty ledger; the row counts below would otherwise include the
        // previous case.
        fs::remove(ledger);
        sink.heard.clear();
        auto store = Open(c.answer);
        store->Purchase("busgold1");
        // The single entry is the report of the start, so the purchase has not been answered yet.
        EXPECT_EQ(sink.heard.size(), 1u) << "answered inside Purchase";
        store->Update(0.016f);
        EXPECT_EQ(sink.heard.back(), c.heard);
        const std::vector<LedgerRow> rows = store->Ledger()->AllRows();
        // A cancelled purchase leaves no row at all, while a declined payment is kept as failed.
        ASSERT_EQ(rows.size(), c.state ? 1u : 0u);
        if (c.state) {
            EXPECT_EQ(rows[0].state, *c.state);
        }
    }
}

TEST_F(DesktopStoreTest, OnePurchaseAtATimeAndOnlyProductsOfTheCatalogue) {
    auto store = Open(StoreAnswer::Buy);
    store->Purchase("busgold1");
    store->Purchase("busunlock");
    store->Purchase("busgold99");
    // Both refusals arrive at once, without an update. The unknown product gets its own reason
    // even though a purchase is in progress.
    EXPECT_EQ(sink.heard[1], "failed busunlock: another purchase is in progress");
    EXPECT_EQ(sink.heard[2], "failed busgold99: the store has no product busgold99");
    store->Update(0.016f);
    // The refused requests have not disturbed the first purchase.
    EXPECT_EQ(sink.heard.back(), "purchased busgold1");
}

TEST_F(DesktopStoreTest, TransactionIdsAreNeverHandedOutTwiceAndASeedRepeatsThemInAFreshFolder) {
    std::set<std::string> ids;
    for (int run = 0; run < 3; ++run) {
        auto store = Open(StoreAnswer::Buy);
        for (int i = 0; i < 4; ++i) {
            store->Purchase("busgold1");
            store->Update(0.016f);
            // Consuming it keeps the next run from handing the same payment over again, so the
            // sink ends with twelve separate purchases.
            store->Consume(sink.purchased.back().transactionId);
        }
    }
    for (const KestroTransaction& t : sink.purchased) ids.insert(t.transactionId);
    // Three runs of four purchases; a set drops duplicates, so a size of 12 means that no id came
    // twice, even across restarts.
    EXPECT_EQ(ids.size(), 12u);
    // Two fresh folders with the same seed give the same ids; another seed others.
    auto idsOf = [&](uint64_t seed, const std::string& name) {
        // Each name is a new ledger file, so the numbering starts afresh and the seed is the only
        // thing that differs.
        const std::string path = (dir / name).string();
        auto store = Open(StoreAnswer::Buy, seed, path);
        store->Purchase("busgold1");
        store->Update(0.016f);
        return sink.purchased.back().transactionId;
    };
    const std::string a = idsOf(7, "a.sqlite"), b = idsOf(7, "b.sqlite"), c = idsOf(8, "c.sqlite");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // The id ends in a sequence number of six digits, and this is the first purchase of its
    // ledger.
    EXPECT_EQ(a.substr(a.size() - 6), "000001");
}

TEST_F(DesktopStoreTest, ABookCopiedIntoAnotherStoreGoesOnAsTheOriginalDoes) {
    // The original: a consumed payment, a pending one, then two paid ones (one consumed).
    auto original = Open(StoreAnswer::Later, 7);
    original->Purchase("busgold1");
    original->Update(0.016f);
    // Closes the first store before another opens the same ledger.
    original.reset();
    original = Open(StoreAnswer::Buy, 7);  // the pending payment went through
    original->Consume(sink.purchased.back().transactionId);
    original->Purchase("busunlock");
    original->Update(0.016f);
    // Refers into the ledger owned by `original`, so that store must stay alive while the copy is
    // made.
    const StoreLedger& book = *original->Ledger();
    const int64_t next = book.NextSequence();
    // The two purchases took the numbers 1 and 2; completing the pending one used no new number.
    EXPECT_EQ(next, 3);
    // A store in memory that starts from a copy of the book.
    std::string error;
    // An empty path gives a ledger in memory. Its seed 99 differs on purpose: equal ids at the end
    // must come from the restored tag and not from an equal seed.
    std::unique_ptr<StoreLedger> copy = StoreLedger::Open("", 99, &error);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->Restore("not-a-tag", next, book.AllRows()));
    EXPECT_FALSE(copy->Restore(book.Tag(), 1, book.AllRows()));  // numbers already taken
    // Succeeds after two refusals, so a refused restore leaves the ledger usable.
    ASSERT_TRUE(copy->Restore(book.Tag(), next, book.AllRows()));
    EXPECT_EQ(copy->AllRows().size(), 2u);
    auto replayed = std::make_unique<DesktopStoreBackend>("", StoreAnswer::Buy, 99);
    // The copied book must be in place before Init and StartDelivery, which work from it.
    replayed->UseLedger(std::move(copy));
    Sink other;
    replayed->Init(kProducts, other);
    replayed->StartDelivery();
    // Both hand over the unconsumed payment, and both give the next purchase the same id.
    ASSERT_EQ(other.purchased.size(), 1u);
    EXPECT_EQ(other.purchased[0].productId, "busunlock");
    original->Purchase("busgold1");
    original->Update(0.016f);
    replayed->Purchase("busgold1");
    replayed->Update(0.016f);
    // Both stores continue with number 3 under the same tag, so the ids agree.
    EXPECT_EQ(other.purchased.back().transactionId, sink.purchased.back().transactionId);
    EXPECT_EQ(replayed->Ledger()->Tag(), original->Ledger()->Tag());
}

TEST_F(DesktopStoreTest, ADeferredPaymentCompletesAtALaterStartUnlessItSaysLaterAgain) {
    {
        auto store = Open(StoreAnswer::Later);
        store->Purchase("busgold1");
        store->Update(0.016f);
    }
    {
        auto again = Open(StoreAnswer::Later);
        // Starting with Later leaves the payment pending instead of completing it.
        EXPECT_TRUE(sink.purchased.empty());
        EXPECT_EQ(again->PendingPayments().size(), 1u);
    }
    // This start fails before anything is delivered, and the pending payment survives it.
    auto store = Open(StoreAnswer::Unavailable);
    EXPECT_EQ(sink.heard.back(), "init failed 1 the store is unavailable");
    // The new store is opened before the assignment destroys the old one, so two store objects
    // exist for a moment. The payment now completes during the start, without a new purchase.
    store = Open(StoreAnswer::Buy);
    ASSERT_EQ(sink.purchased.size(), 1u);
    EXPECT_EQ(sink.purchased[0].productId, "busgold1");
    EXPECT_TRUE(store->PendingPayments().empty());
    // Not consumed: the next start hands it over again.
    store = Open(StoreAnswer::Later);
    // The payment is handed over although this store answers Later: the answer decides about
    // pending payments, not about those already paid.
    EXPECT_EQ(sink.purchased.size(), 2u);
    store->Consume(sink.purchased[1].transactionId);
    store = Open(StoreAnswer::Buy);
    EXPECT_EQ(sink.purchased.size(), 2u);
}

TEST_F(DesktopStoreTest, TheDialogAsksAndItsListCompletesPendingPayments) {
    Dialog dialog;
    SetStoreDialog(&dialog);
    auto store = Open(StoreAnswer::Ask);
    store->Purchase("busunlock");
    store->Update(0.016f);
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(dialog.shown[0].productId, "busunlock");
    EXPECT_EQ(dialog.shown[0].price, "$0.99");
    // Reported straight from the dialog's callback, with no further update.
    dialog.shown[0].answer(StoreAnswer::Later);
    EXPECT_EQ(sink.heard.back(), "pending busunlock");
    store->Purchase("busgold1");
    store->Update(0.016f);
    ASSERT_EQ(dialog.shown.size(), 2u);
    ASSERT_EQ(dialog.shown[1].pending.size(), 1u);
    EXPECT_EQ(dialog.shown[1].pending[0].productId, "busunlock");
    // Pays the older purchase while the second still waits for its answer, so the two do not block
    // each other.
    dialog.shown[1].completePending(dialog.shown[1].pending[0].transactionId);
    EXPECT_EQ(sink.heard.back(), "purchased busunlock");
    dialog.shown[1].answer(StoreAnswer::Buy);
    EXPECT_EQ(sink.heard.back(), "purchased busgold1");
    // No dialog to ask with: the purchase is cancelled.
    SetStoreDialog(nullptr);
    store->Purchase("busgold1");
    store->Update(0.016f);
    EXPECT_EQ(sink.heard.back(), "failed busgold1: the purchase was cancelled");
}

TEST_F(DesktopStoreTest, RestoreHandsOverWhatWasPaidAndNotConsumed) {
    auto store = Open(StoreAnswer::Buy);
    store->Purchase("busgold1");
    store->Update(0.016f);
    store->Restore();
    // The same payment is delivered a second time because it was not consumed; the game has to
    // expect a transaction it has seen before.
    EXPECT_EQ(sink.purchased.size(), 2u);
    EXPECT_EQ(sink.heard.back(), "restored");
    store->Consume(sink.purchased[0].transactionId);
    store->Restore();
    // Still two: once consumed, the payment is no longer restored.
    EXPECT_EQ(sink.purchased.size(), 2u);
    engine::LogCapture log;
    store->Consume(sink.purchased[0].transactionId);  // not a paid one any more
    EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1);
}

TEST_F(DesktopStoreTest, ALedgerThatCannotBeReadIsLeftAloneAndTheStoreIsUnavailable) {
    const std::string garbage(3000, 'x');
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // store opens the file.
    std::ofstream(ledger, std::ios::binary) << garbage;
    engine::LogCapture log;
    auto store = Open(StoreAnswer::Buy);
    EXPECT_FALSE(store->IsReady());
    // Open also calls StartDelivery on the failed store, and that must add no report after this
    // one.
    EXPECT_EQ(sink.heard.back(), "init failed 1 the ledger cannot be read");
    EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1);
    std::ifstream in(ledger, std::ios::binary);
    // Compared byte for byte: an unreadable ledger may still hold paid purchases, so it must not
    // be replaced by a new, empty one.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

}  // namespace
}  // namespace kerbside
