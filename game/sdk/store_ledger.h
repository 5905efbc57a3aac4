#pragma once
// The desktop store's own book of payments, a SQLite file of its own in the data folder (beside
// the game's save, never inside it: the store and the game must be able to disagree, as a phone's
// store and an app do, so that a grant is only trusted from the game's side).
//
// One row per transaction: its id, the product, its state and two times. The states move
//   pending  → purchased   a deferred payment completed
//   purchased → consumed    the game stored the grant and the store was told
//   (failed is final: a declined payment)
// Transaction ids are "KS-<folder tag>-<sequence>": the sequence is stored and only grows, the tag
// is drawn once when the book is created (from --seed when given, so the same run in a fresh
// folder repeats its ids). A new id and its row are written in one transaction, so an id is never
// handed out twice, also across kills. A book that cannot be opened or read is left untouched and
// reported: the store is then unavailable, and nothing in the file is lost.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace kerbside {

enum class LedgerState { Pending, Purchased, Consumed, Failed };
const char* LedgerStateName(LedgerState state);

struct LedgerRow {
    std::string transactionId;
    std::string productId;
    LedgerState state = LedgerState::Pending;
    int64_t created = 0;  // Unix seconds
    int64_t updated = 0;
};

class StoreLedger {
public:
    static constexpr const char* FILE_NAME = "store_ledger.sqlite";
    // Opens or creates the book at `path` (empty: a book in memory). Nothing, with `error` set,
    // when the file cannot be opened or is not a book.
    static std::unique_ptr<StoreLedger> Open(const std::string& path, std::optional<uint64_t> seed,
                                             std::string* error);
    ~StoreLedger();
    StoreLedger(const StoreLedger&) = delete;
    StoreLedger& operator=(const StoreLedger&) = delete;

    // A new transaction of `productId` in `state`, with a fresh id; nothing when the write failed.
    std::optional<LedgerRow> Create(const std::string& productId, LedgerState state);
    // Moves a transaction on; false when it is not in the book or the write failed.
    bool SetState(const std::string& transactionId, LedgerState state);
    std::optional<LedgerRow> Find(const std::string& transactionId) const;
    // Every row in that state, oldest first.
    std::vector<LedgerRow> Rows(LedgerState state) const;
    std::vector<LedgerRow> AllRows() const;
    const std::string& Tag() const { return tag; }
    // The number the next new transaction gets (0 when the book cannot be read).
    int64_t NextSequence() const;
    // The book becomes exactly this one: its tag, its next number and these rows in this order
    // (a replay's store starts from the book its recording started from). False when a write
    // failed (then the book is left as it was) or the tag is not a book's.
    bool Restore(const std::string& tag, int64_t nextSequence, const std::vector<LedgerRow>& rows);

private:
    explicit StoreLedger(sqlite3* db) : db(db) {}
    bool Prepare(std::optional<uint64_t> seed, bool made, std::string* error);
    std::vector<LedgerRow> Query(const char* sql, const std::string* bound) const;
    bool Exec(const char* sql);

    sqlite3* db = nullptr;
    std::string tag;
};

}  // namespace kerbside
