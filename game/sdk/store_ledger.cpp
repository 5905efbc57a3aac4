/*
 * Keeps payment transactions in a SQLite database with two tables: txn holds the rows, and book
 * holds the tag and the sequence counter from which ids are formed. Open makes the connection and
 * gives it to a StoreLedger, whose Prepare sets up the tables and loads the tag before a caller
 * sees the object. Create and Restore change several rows and so run inside an explicit
 * transaction, while SetState relies on its single statement being atomic. The reading methods go
 * through Query, except NextSequence, which repeats Create's arithmetic without writing.
 */
#include "game/sdk/store_ledger.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/store/new_file.h"
#include "game/base/date_time.h"

namespace kerbside {
namespace {

// Indexed by the value of LedgerState, so both must keep the same order. These words are also what
// the file stores: after renaming one, Query would skip the rows written under the old word.
constexpr const char* kStates[] = {"pending", "purchased", "consumed", "failed"};

std::optional<LedgerState> StateOf(const std::string& text) {
    for (int i = 0; i < 4; ++i)
        if (text == kStates[i]) return static_cast<LedgerState>(i);
    return std::nullopt;
}

// splitmix64: one step turns a seed into well-spread bits.
uint64_t Mix(uint64_t x) {
    // Adding first matters for seed 0, since the shifts and multiplications below would turn 0
    // into 0 again.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A NULL column becomes an empty string. The text is fetched before its length, because
// sqlite3_column_text may convert the value and so change the byte count.
std::string Text(sqlite3_stmt* s, int column) {
    const unsigned char* t = sqlite3_column_text(s, column);
    return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s, column))
             : std::string();
}

}  // namespace

const char* LedgerStateName(LedgerState state) {
    return kStates[static_cast<int>(state)];
}

std::unique_ptr<StoreLedger> StoreLedger::Open(const std::string& path,
                                               std::optional<uint64_t> seed, std::string* error) {
    std::error_code ec;
    // With `ec` given, a failed lookup does not throw; it counts as "not a folder" and the open
    // below decides.
    if (!path.empty() && std::filesystem::is_directory(path, ec)) {
        if (error) *error = path + " is a folder";
        return nullptr;
    }
    sqlite3* db = nullptr;
    const std::string name = path.empty() ? ":memory:" : path;
    // Has to be asked before the open, which may create the file.
    const bool made = !path.empty() && engine::IsNewFile(path);
    int rc =
        sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must still be closed.
        // Without one the message comes from the code alone, and closing null does nothing.
        if (error) *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    // From here the ledger owns the handle, so a failed Prepare closes it through the destructor.
    std::unique_ptr<StoreLedger> ledger(new StoreLedger(db));
    if (!ledger->Prepare(seed, made, error)) return nullptr;
    return ledger;
}

StoreLedger::~StoreLedger() {
    sqlite3_close_v2(db);
}

bool StoreLedger::Exec(const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool StoreLedger::Prepare(std::optional<uint64_t> seed, bool made, std::string* error) {
    sqlite3_extended_result_codes(db, 1);
    // Another connection's lock is waited for up to 250 ms before a statement fails as busy.
    sqlite3_busy_timeout(db, 250);
    const char* setup[] = {
        made ? engine::NEW_FILE_SYNC : "PRAGMA synchronous=NORMAL",
        "PRAGMA journal_mode=WAL",
        "CREATE TABLE IF NOT EXISTS book (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS txn (id TEXT PRIMARY KEY NOT NULL, product TEXT NOT NULL, "
        "state TEXT NOT NULL, created INTEGER NOT NULL, updated INTEGER NOT NULL, "
        "seq INTEGER NOT NULL)",
    };
    // Opening does not read the file yet, so a file that is no database first shows itself in
    // these statements.
    for (const char* sql : setup)
        if (!Exec(sql)) {
            if (error) *error = sqlite3_errmsg(db);
            return false;
        }
    // The folder's tag: read, or drawn once.
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM book WHERE key = 'tag'", -1, &s, nullptr);
    if (s && sqlite3_step(s) == SQLITE_ROW) tag = Text(s, 0);
    sqlite3_finalize(s);
    // A tag is 32 bits as eight hex digits, padded with zeros: 0x1A2B gives 00001A2B. One
    // random_device draw yields 32 bits, so two are joined to fill the 64 that Mix takes.
    if (tag.size() != 8) {
        const uint64_t bits =
            seed ? Mix(*seed)
                 : Mix(std::random_device()() ^ (uint64_t(std::random_device()()) << 32));
        tag = fmt::format("{:08X}", static_cast<uint32_t>(bits));
        const std::string sql =
            fmt::format("INSERT OR REPLACE INTO book (key, value) VALUES ('tag', '{}')", tag);
        if (!Exec(sql.c_str())) {
            if (error) *error = sqlite3_errmsg(db);
            return false;
        }
    }
    // An existing counter is kept; a new one starts at 0, so the first transaction gets number 1.
    // Only after these writes does a new file go over to the NORMAL setting.
    if (!Exec("INSERT OR IGNORE INTO book (key, value) VALUES ('seq', '0')") ||
        !Exec("PRAGMA synchronous=NORMAL")) {
        if (error) *error = sqlite3_errmsg(db);
        return false;
    }
    // The file must really be a book: a read of every row.
    sqlite3_prepare_v2(db, "SELECT count(*) FROM txn", -1, &s, nullptr);
    const bool readable = s && sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    if (!readable) {
        if (error) *error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

std::optional<LedgerRow> StoreLedger::Create(const std::string& productId, LedgerState state) {
    // IMMEDIATE takes the write lock at once, so no other connection can draw the same number
    // between the update and the insert.
    if (!Exec("BEGIN IMMEDIATE")) {
        engine::Log::ErrorF("Store: the ledger is busy: {}", sqlite3_errmsg(db));
        return std::nullopt;
    }
    int64_t seq = -1;
    sqlite3_stmt* s = nullptr;
    // A counter of 4 beside a highest seq of 7 gives MAX(4, 7) + 1 = 8, which is both stored and
    // returned. If this fails, seq stays -1 and nothing is inserted.
    sqlite3_prepare_v2(db,
                       // Never below a number already used, whatever the counter says.
                       "UPDATE book SET value = MAX(CAST(value AS INTEGER), "
                       "(SELECT COALESCE(MAX(seq), 0) FROM txn)) + 1 WHERE key = 'seq' "
                       "RETURNING CAST(value AS INTEGER)",
                       -1, &s, nullptr);
    if (s && sqlite3_step(s) == SQLITE_ROW) seq = sqlite3_column_int64(s, 0);
    // Finalised before COMMIT, which SQLite refuses while a writing statement is still open.
    sqlite3_finalize(s);
    LedgerRow row;
    // Six digits is a minimum: 42 becomes 000042, and 1234567 is written in full.
    row.transactionId = fmt::format("KS-{}-{:06}", tag, seq);
    row.productId = productId;
    row.state = state;
    row.created = row.updated = WallClock::UnixSeconds();
    bool ok = seq > 0;
    if (ok) {
        sqlite3_prepare_v2(db,
                           "INSERT INTO txn (id, product, state, created, updated, seq) "
                           "VALUES (?1, ?2, ?3, ?4, ?4, ?5)",
                           -1, &s, nullptr);
        sqlite3_bind_text(s, 1, row.transactionId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, productId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, LedgerStateName(state), -1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 4, row.created);
        sqlite3_bind_int64(s, 5, seq);
        ok = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_finalize(s);
    }
    // The error is logged before ROLLBACK, which would replace SQLite's message. Rolling back also
    // restores the counter and ends the transaction, without which the next BEGIN would fail.
    if (!ok || !Exec("COMMIT")) {
        engine::Log::ErrorF("Store: the ledger refused a new transaction: {}", sqlite3_errmsg(db));
        Exec("ROLLBACK");
        return std::nullopt;
    }
    return row;
}

// The row's present state is not compared, so keeping to the permitted moves is up to the caller.
bool StoreLedger::SetState(const std::string& transactionId, LedgerState state) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "UPDATE txn SET state = ?2, updated = ?3 WHERE id = ?1", -1, &s,
                       nullptr);
    sqlite3_bind_text(s, 1, transactionId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, LedgerStateName(state), -1, SQLITE_STATIC);
    sqlite3_bind_int64(s, 3, WallClock::UnixSeconds());
    // An unknown id updates no row yet still ends in SQLITE_DONE; only the change count tells the
    // two apart.
    const bool ok = sqlite3_step(s) == SQLITE_DONE && sqlite3_changes(db) == 1;
    sqlite3_finalize(s);
    if (!ok)
        engine::Log::ErrorF("Store: the ledger could not mark {} {}: {}", transactionId,
                            LedgerStateName(state), sqlite3_errmsg(db));
    return ok;
}

// `sql` must select id, product, state, created and updated in that order, as the columns are read
// by position. `bound`, when given, fills ?1. A statement that cannot be prepared yields an empty
// list, just like one without matches.
std::vector<LedgerRow> StoreLedger::Query(const char* sql, const std::string* bound) const {
    std::vector<LedgerRow> rows;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return rows;
    if (bound) sqlite3_bind_text(s, 1, bound->c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(s) == SQLITE_ROW) {
        LedgerRow row;
        row.transactionId = Text(s, 0);
        row.productId = Text(s, 1);
        const std::optional<LedgerState> state = StateOf(Text(s, 2));
        if (!state) {
            engine::Log::ErrorF("Store: the ledger's {} has no known state; left alone",
                                row.transactionId);
            continue;
        }
        row.state = *state;
        row.created = sqlite3_column_int64(s, 3);
        row.updated = sqlite3_column_int64(s, 4);
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(s);
    return rows;
}

std::optional<LedgerRow> StoreLedger::Find(const std::string& transactionId) const {
    std::vector<LedgerRow> rows =
        Query("SELECT id, product, state, created, updated FROM txn WHERE id = ?1", &transactionId);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

// Sorted by seq because `created` counts whole seconds, and two rows may share one.
std::vector<LedgerRow> StoreLedger::Rows(LedgerState state) const {
    const std::string name = LedgerStateName(state);
    return Query(
        "SELECT id, product, state, created, updated FROM txn WHERE state = ?1 ORDER BY seq",
        &name);
}

std::vector<LedgerRow> StoreLedger::AllRows() const {
    return Query("SELECT id, product, state, created, updated FROM txn ORDER BY seq", nullptr);
}

// Only a forecast: the number is not reserved, and another Create may take it.
int64_t StoreLedger::NextSequence() const {
    sqlite3_stmt* s = nullptr;
    int64_t next = 0;
    sqlite3_prepare_v2(db,
                       "SELECT MAX(CAST(value AS INTEGER), (SELECT COALESCE(MAX(seq), 0) FROM "
                       "txn)) + 1 FROM book WHERE key = 'seq'",
                       -1, &s, nullptr);
    if (s && sqlite3_step(s) == SQLITE_ROW) next = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return next;
}

bool StoreLedger::Restore(const std::string& newTag, int64_t nextSequence,
                          const std::vector<LedgerRow>& rows) {
    // Hex digits contain no quote, so the tag can be formatted straight into the SQL below.
    const bool tagOk = newTag.size() == 8 && std::all_of(newTag.begin(), newTag.end(), [](char c) {
                           return std::isxdigit(static_cast<unsigned char>(c));
                       });
    // The rows are renumbered from 1, so three rows take 1 to 3 and the next number must be at
    // least 4.
    if (!tagOk || nextSequence < static_cast<int64_t>(rows.size()) + 1) return false;
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = Exec("DELETE FROM txn");
    // The counter holds the last number used: a next number of 8 is stored as 7.
    const std::string book =
        fmt::format("INSERT OR REPLACE INTO book (key, value) VALUES ('tag', '{}'), ('seq', '{}')",
                    newTag, nextSequence - 1);
    ok = ok && Exec(book.c_str());
    int64_t seq = 0;
    for (const LedgerRow& row : rows) {
        if (!ok) break;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO txn (id, product, state, created, updated, seq) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                           -1, &s, nullptr);
        sqlite3_bind_text(s, 1, row.transactionId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, row.productId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, LedgerStateName(row.state), -1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 4, row.created);
        sqlite3_bind_int64(s, 5, row.updated);
        sqlite3_bind_int64(s, 6, ++seq);
        ok = s && sqlite3_step(s) == SQLITE_DONE;
        sqlite3_finalize(s);
    }
    if (!ok || !Exec("COMMIT")) {
        Exec("ROLLBACK");
        return false;
    }
    // Changed only after COMMIT, so the tag in memory keeps matching the file when a restore
    // fails.
    tag = newTag;
    return true;
}

}  // namespace kerbside
