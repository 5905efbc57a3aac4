#include "engine/store/pref_store.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>
#include <variant>

#include "engine/core/log.h"
#include "engine/store/new_file.h"

// How the store keeps the player's values safe:
//  - One table, one row per key. Each Set is its own committed transaction in WAL mode with
//    synchronous=NORMAL: the commit has reached the operating system before Set returns, so a
//    killed process loses nothing (only a power cut can lose the last commits, never corrupt).
//  - Every value is mirrored in memory; gets never touch the disk.
//  - A file that cannot be opened (locked, no permission, missing folder) is left alone and the
//    store runs from memory. A file that is no database or is damaged is never deleted: it is
//    moved aside as <name>.corrupt-<n> together with its journal, whatever could still be read is
//    kept, and a fresh file takes its place so progress from now on is saved again.
//  - A batch is one explicit transaction (BEGIN IMMEDIATE ... COMMIT) around the writes of one
//    action. A write refused inside it spoils the whole batch: the commit becomes a rollback, so
//    the file holds all of the action or none of it. The memory keeps what was set either way,
//    as it does for any refused write.

namespace engine {
namespace {

constexpr const char* kWriteError = "Could not store preference value";

enum class Kind : int { Int = 1, Float = 2, String = 3 };

using Value = std::variant<int, float, std::string>;

Kind KindOf(const Value& v) {
    if (std::holds_alternative<int>(v)) return Kind::Int;
    if (std::holds_alternative<float>(v)) return Kind::Float;
    return Kind::String;
}

bool IsCorruption(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
           primary == SQLITE_ERROR;
}

class PrefStoreImpl final : public PrefStore {
public:
    // Without OpenFile the store lives in memory only, by design (writes are never refused).
    explicit PrefStoreImpl(std::string path) : path(std::move(path)) {}
    ~PrefStoreImpl() override { CloseDb(); }

    void OpenFile() {
        OpenResult result = TryOpen();
        if (result == OpenResult::Ok) return;
        if (result == OpenResult::Corrupt) {
            // Keep whatever was read, put the damaged file aside, and carry on in a fresh file.
            CloseDb();
            std::string aside = MoveAside();
            if (aside.empty()) {
                Log::ErrorF(
                    "Prefs: the store {} is damaged and could not be moved aside; "
                    "keeping values in memory only",
                    path);
                degraded = true;
                return;
            }
            Log::ErrorF(
                "Prefs: the store {} could not be read; kept {} values, moved the file "
                "to {} and started a new one",
                path, values.size(), aside);
            std::map<std::string, Value, std::less<>> salvaged = std::move(values);
            values.clear();
            if (TryOpen() != OpenResult::Ok) {
                CloseDb();
                values = std::move(salvaged);
                degraded = true;
                Log::ErrorF(
                    "Prefs: could not create a new store at {}; keeping values in memory "
                    "only",
                    path);
                return;
            }
            for (auto& [key, value] : salvaged) Write(key, value);
            return;
        }
        // Unopenable: leave the file exactly as it is and run from memory.
        CloseDb();
        degraded = true;
    }

    bool HasKey(std::string_view key) const override { return values.find(key) != values.end(); }

    int GetInt(std::string_view key, int fallback) const override {
        auto it = values.find(key);
        if (it == values.end()) return fallback;
        const int* v = std::get_if<int>(&it->second);
        return v ? *v : fallback;
    }

    float GetFloat(std::string_view key, float fallback) const override {
        auto it = values.find(key);
        if (it == values.end()) return fallback;
        const float* v = std::get_if<float>(&it->second);
        return v ? *v : fallback;
    }

    std::string GetString(std::string_view key, std::string_view fallback) const override {
        auto it = values.find(key);
        if (it == values.end()) return std::string(fallback);
        const std::string* v = std::get_if<std::string>(&it->second);
        return v ? *v : std::string(fallback);
    }

    bool SetInt(std::string_view key, int value) override { return Set(key, Value(value)); }

    bool SetFloat(std::string_view key, float value) override {
        // SQLite turns NaN into NULL, which would read back as another value: refuse it.
        if (std::isnan(value)) {
            RefusedWrite(key, "not a number");
            return false;
        }
        return Set(key, Value(value));
    }

    bool SetString(std::string_view key, std::string_view value) override {
        return Set(key, Value(std::string(value)));
    }

    void DeleteKey(std::string_view key) override {
        auto it = values.find(key);
        if (it != values.end()) values.erase(it);
        if (!db || SpoiltBatch(key)) return;
        sqlite3_reset(deleteStmt);
        sqlite3_bind_text(deleteStmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int rc = sqlite3_step(deleteStmt);
        sqlite3_reset(deleteStmt);
        sqlite3_clear_bindings(deleteStmt);
        if (rc != SQLITE_DONE) {
            if (batchDepth > 0) batchFailed = true;
            Log::ErrorF("Prefs: could not delete {}: {}", key, sqlite3_errmsg(db));
        }
    }

    void DeleteAll() override {
        values.clear();
        if (!db || SpoiltBatch("every key")) return;
        sqlite3_reset(deleteAllStmt);
        int rc = sqlite3_step(deleteAllStmt);
        sqlite3_reset(deleteAllStmt);
        if (rc != SQLITE_DONE) {
            if (batchDepth > 0) batchFailed = true;
            Log::ErrorF("Prefs: could not delete all: {}", sqlite3_errmsg(db));
        }
    }

    void Flush() override {
        if (!db || batchDepth > 0) return;
        int rc =
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        // Busy means a reader holds the journal; the values are safe in it all the same.
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            Log::ErrorF("Prefs: checkpoint of {} failed: {}", path, sqlite3_errmsg(db));
    }

    const std::string& Path() const override { return path; }

    std::vector<PrefEntry> Entries() const override {
        std::vector<PrefEntry> out;
        out.reserve(values.size());
        for (const auto& [key, value] : values) {
            PrefEntry e;
            e.key = key;
            if (const int* i = std::get_if<int>(&value)) {
                e.kind = PrefEntry::Kind::Int;
                e.intValue = *i;
            } else if (const float* f = std::get_if<float>(&value)) {
                e.kind = PrefEntry::Kind::Float;
                e.floatValue = *f;
            } else {
                e.kind = PrefEntry::Kind::String;
                e.text = std::get<std::string>(value);
            }
            out.push_back(std::move(e));
        }
        return out;
    }

    void BeginBatch() override {
        if (batchDepth++ > 0 || !db) return;
        batchFailed = false;
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // The writes then go one by one, as outside a batch; the end reports the failure.
            Log::ErrorF("Prefs: could not begin a batch in {}: {}", path, sqlite3_errmsg(db));
            batchFailed = true;
        }
    }

    bool EndBatch() override {
        if (batchDepth == 0) {
            Log::Error(
                "Prefs: EndBatch without BeginBatch; pair each BeginBatch with one EndBatch");
            return false;
        }
        if (--batchDepth > 0) return true;
        if (!db) return !degraded;
        const bool open = !sqlite3_get_autocommit(db);
        if (batchFailed) {
            if (open) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            RefusedWrite("a batch", "one of its writes was refused; none of it was stored");
            return false;
        }
        if (!open) {
            RefusedWrite("a batch", "its transaction was lost");
            return false;
        }
        int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            std::string why = sqlite3_errmsg(db);
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            RefusedWrite("a batch", why);
            return false;
        }
        return true;
    }

    int BatchDepth() const override { return batchDepth; }

    void MarkDegraded() { degraded = true; }

private:
    enum class OpenResult { Ok, Corrupt, Unopenable };

    OpenResult TryOpen() {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            Log::ErrorF("Prefs: could not open {}: it is a folder; keeping values in memory only",
                        path);
            return OpenResult::Unopenable;
        }
        const bool made = IsNewFile(path);
        int rc =
            // Serialized: the quit watchdog may flush from its own thread while the game is busy.
            sqlite3_open_v2(path.c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr);
        if (rc != SQLITE_OK) {
            Log::ErrorF("Prefs: could not open {}: {}; keeping values in memory only", path,
                        db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
            return OpenResult::Unopenable;
        }
        sqlite3_extended_result_codes(db, 1);
        // A second copy of the game holding the file should not stall this one for long.
        sqlite3_busy_timeout(db, 250);

        const char* setup[] = {
            made ? NEW_FILE_SYNC : "PRAGMA synchronous=NORMAL",
            "PRAGMA journal_mode=WAL",
            ("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
             "NULL, \"int\" INTEGER, \"real\" REAL, \"text\" TEXT) WITHOUT ROWID"),
            "PRAGMA synchronous=NORMAL",
        };
        for (const char* sql : setup) {
            rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return Failed("prepare", rc);
        }
        rc = ReadAll();
        if (rc != SQLITE_OK) return Failed("read", rc);

        const char* upsert =
            "INSERT INTO prefs (key, kind, \"int\", \"real\", \"text\") VALUES (?1, ?2, ?3, ?4, "
            "?5) ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, \"int\" = excluded.\"int\", "
            "\"real\" = excluded.\"real\", \"text\" = excluded.\"text\"";
        if ((rc = Prepare(upsert, &upsertStmt)) != SQLITE_OK ||
            (rc = Prepare("DELETE FROM prefs WHERE key = ?1", &deleteStmt)) != SQLITE_OK ||
            (rc = Prepare("DELETE FROM prefs", &deleteAllStmt)) != SQLITE_OK)
            return Failed("prepare", rc);
        return OpenResult::Ok;
    }

    OpenResult Failed(const char* step, int rc) {
        bool corrupt = IsCorruption(rc);
        Log::ErrorF("Prefs: could not {} {}: {}{}", step, path, sqlite3_errmsg(db),
                    corrupt ? "" : "; keeping values in memory only");
        return corrupt ? OpenResult::Corrupt : OpenResult::Unopenable;
    }

    int Prepare(const char* sql, sqlite3_stmt** stmt) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    }

    // Reads every row into memory; rows that make no sense are logged and skipped. Rows read
    // before a damaged page stay in `values`.
    int ReadAll() {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, kind, \"int\", \"real\", \"text\" FROM prefs",
                                    -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            std::string key(keyText ? keyText : "", sqlite3_column_bytes(stmt, 0));
            int kind = sqlite3_column_int(stmt, 1);
            if (kind == static_cast<int>(Kind::Int) &&
                sqlite3_column_type(stmt, 2) == SQLITE_INTEGER) {
                sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                    values[key] = static_cast<int>(v);
                    continue;
                }
            } else if (kind == static_cast<int>(Kind::Float) &&
                       sqlite3_column_type(stmt, 3) != SQLITE_NULL) {
                values[key] = static_cast<float>(sqlite3_column_double(stmt, 3));
                continue;
            } else if (kind == static_cast<int>(Kind::String) &&
                       sqlite3_column_type(stmt, 4) != SQLITE_NULL) {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 4));
                values[key] = std::string(text ? text : "", sqlite3_column_bytes(stmt, 4));
                continue;
            }
            Log::ErrorF("Prefs: ignored the stored value of {} in {}: it is not a valid value", key,
                        path);
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    bool Set(std::string_view key, Value value) {
        auto it = values.find(key);
        if (it == values.end())
            values.emplace(std::string(key), value);
        else
            it->second = value;
        if (degraded) {
            // The value lives on for this run, but it was not saved: say so.
            RefusedWrite(key, "the store " + path + " is not open");
            return false;
        }
        return Write(key, value);
    }

    bool Write(std::string_view key, const Value& value) {
        if (!db) return true;  // memory-only by design
        if (SpoiltBatch(key)) return false;
        sqlite3_stmt* s = upsertStmt;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, static_cast<int>(KindOf(value)));
        if (const int* i = std::get_if<int>(&value)) sqlite3_bind_int(s, 3, *i);
        if (const float* f = std::get_if<float>(&value)) sqlite3_bind_double(s, 4, *f);
        if (const std::string* t = std::get_if<std::string>(&value))
            sqlite3_bind_text(s, 5, t->data(), static_cast<int>(t->size()), SQLITE_STATIC);
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE) {
            if (batchDepth > 0) batchFailed = true;
            RefusedWrite(key, sqlite3_errmsg(db));
            return false;
        }
        return true;
    }

    // Once a batch has failed, its later writes stay off the disk too: written one by one they
    // would store part of the action.
    bool SpoiltBatch(std::string_view key) {
        if (batchDepth == 0 || !batchFailed) return false;
        RefusedWrite(key, "an earlier write of its batch was refused");
        return true;
    }

    // The error line is always the same text, so callers and tests can match it; the details
    // follow as a warning.
    static void RefusedWrite(std::string_view key, std::string_view reason) {
        Log::Error(kWriteError);
        Log::WarningF("Prefs: {} was not saved: {}", key, reason);
    }

    // Renames the damaged file and its journal to the first free <name>.corrupt-<n>; the
    // shared-memory index is derived data and is removed. Empty when the rename failed.
    std::string MoveAside() {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (int n = 1; n < 1000; n++) {
            std::string aside = path + ".corrupt-" + std::to_string(n);
            if (fs::exists(aside, ec) || fs::exists(aside + "-wal", ec)) continue;
            fs::rename(path, aside, ec);
            if (ec) return {};
            if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
            fs::remove(path + "-shm", ec);
            return aside;
        }
        return {};
    }

    void CloseDb() {
        for (sqlite3_stmt** s : {&upsertStmt, &deleteStmt, &deleteAllStmt}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string path;
    std::map<std::string, Value, std::less<>> values;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsertStmt = nullptr;
    sqlite3_stmt* deleteStmt = nullptr;
    sqlite3_stmt* deleteAllStmt = nullptr;
    // A file store that could not open its file: values live in memory, writes report false.
    bool degraded = false;
    int batchDepth = 0;
    // A write of the open batch was refused: its end rolls everything back.
    bool batchFailed = false;
};

std::unique_ptr<PrefStore>& GlobalStore() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

}  // namespace

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path) {
    auto store = std::make_unique<PrefStoreImpl>(path);
    if (path.empty()) {
        Log::Error("Prefs: no file path given; keeping values in memory only");
        store->MarkDegraded();
        return store;
    }
    store->OpenFile();
    return store;
}

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
    return std::make_unique<PrefStoreImpl>(std::string());
}

PrefStore& Prefs() {
    std::unique_ptr<PrefStore>& store = GlobalStore();
    if (!store) store = PrefStore::OpenInMemory();
    return *store;
}

void SetPrefs(std::unique_ptr<PrefStore> store) {
    GlobalStore() = std::move(store);
}

PrefBatch::PrefBatch() : PrefBatch(Prefs()) {}

PrefBatch::PrefBatch(PrefStore& s) : store(s) {
    store.BeginBatch();
}

PrefBatch::~PrefBatch() {
    Commit();
}

bool PrefBatch::Commit() {
    if (ended) return result;
    ended = true;
    result = store.EndBatch();
    return result;
}

}  // namespace engine
