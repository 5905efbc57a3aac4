/*
 * Checks the preference store, a key-value table in an SQLite file with its values also readable
 * while the file cannot be written. Tests write through one PrefStore, then look at the result
 * through a second store, a raw SQLite connection or the bytes on disk, so that what is in memory
 * is not taken for what was saved. Damage, locks held by others and processes killed halfway are
 * produced for real. Writes answer true only when they were stored, or count towards a batch that
 * is stored as a whole at its outermost end.
 */
#include "engine/store/pref_store.h"
#include "engine/store/new_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::PrefStore;

namespace {

// The message logged for a refused write; tests look for it beside the false result.
constexpr const char* kRefused = "Could not store preference value";

struct PrefStoreTest : testing::Test {
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = (dir / "prefs.db").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteFile(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Runs `writes` in a child process on the store at `file` and kills the child (SIGKILL) the
    // moment they are done. True when the writes succeeded and the child died by the kill.
    bool WriteThenDie(const std::function<bool(PrefStore&)>& writes) const {
        // The pipe tells the parent when the writes are done, so that the kill does not come too
        // early.
        int ready[2];
        if (pipe(ready) != 0) return false;
        pid_t child = fork();
        if (child < 0) return false;
        if (child == 0) {
            close(ready[0]);
            // The child opens the store itself, because an SQLite connection must not be carried
            // across a fork.
            auto store = PrefStore::Open(file);
            // Both words are five bytes long, so the parent can read a fixed length whichever way
            // the writes went.
            const char* word = writes(*store) ? "ready" : "fail!";
            // _exit leaves without running the exit handlers and buffered output copied from the
            // parent.
            if (write(ready[1], word, 5) != 5) _exit(2);
            // Waiting here keeps the store open: no destructor runs, so nothing is closed or
            // tidied up before the kill.
            for (;;) pause();
        }
        // The parent drops its own writing end; otherwise read() would wait for ever if the child
        // died without sending its word.
        close(ready[1]);
        // One byte more than is read, so the zeroed last byte ends the string.
        char word[6] = {};
        const bool heard = read(ready[0], word, 5) == 5;
        close(ready[0]);
        kill(child, SIGKILL);
        int status = 0;
        // waitpid both collects the child and shows how it ended; a child that left by _exit(2)
        // does not count as killed.
        return waitpid(child, &status, 0) == child && WIFSIGNALED(status) && heard &&
               std::string(word) == "ready";
    }
    fs::path dir;
    std::string file;
};

TEST_F(PrefStoreTest, EachKindReadsBackAndOtherKindsReadAsFallback) {
    auto store = PrefStore::OpenInMemory();
    ASSERT_TRUE(store->SetInt("i", 7));
    ASSERT_TRUE(store->SetFloat("f", 0.75f));
    ASSERT_TRUE(store->SetString("s", "金币"));

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // There is no conversion between kinds: the int 7 is not read as a float or a text. The
    // fallbacks differ from the stored values, so a wrong answer shows.
    const Case cases[] = {
        {"i", 7, -1.f, "fb"},
        {"f", -1, 0.75f, "fb"},
        {"s", -1, -1.f, "金币"},
        {"absent", -1, -1.f, "fb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // HasKey goes by the key alone, so it is true even where a read of another kind gives the
        // fallback.
        EXPECT_EQ(store->GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(store->GetFloat(c.key, -1.f), c.asFloat);
        EXPECT_EQ(store->GetString(c.key, "fb"), c.asString);
        EXPECT_EQ(store->HasKey(c.key), std::string(c.key) != "absent");
    }

    // Writing another kind under a key replaces the kind as well.
    ASSERT_TRUE(store->SetString("i", "seven"));
    EXPECT_EQ(store->GetInt("i", -1), -1);
    EXPECT_EQ(store->GetString("i", ""), "seven");
}

TEST_F(PrefStoreTest, ValuesSurviveReopenExactly) {
    // The length is passed because the text would otherwise end at the zero byte.
    const std::string withNul("a\0b", 3);
    const std::string json = R"({"target":[{"Lv":12,"SubLv":2}]})";
    {
        auto store = PrefStore::Open(file);
        EXPECT_EQ(store->Path(), file);
        EXPECT_TRUE(store->SetInt("min", INT_MIN));
        EXPECT_TRUE(store->SetInt("max", INT_MAX));
        EXPECT_TRUE(store->SetFloat("f", 0.1f));
        EXPECT_TRUE(store->SetString("empty", ""));
        EXPECT_TRUE(store->SetString("nul", withNul));
        EXPECT_TRUE(store->SetString("RANDOM_LV", json));
        EXPECT_TRUE(store->SetInt("Gold", 100));
        EXPECT_TRUE(store->SetInt("Gold", 120));
    }
    // The first store has gone out of scope, so these reads depend on what reached the file.
    LogCapture log;
    auto store = PrefStore::Open(file);
    EXPECT_EQ(store->GetInt("min", 0), INT_MIN);
    EXPECT_EQ(store->GetInt("max", 0), INT_MAX);
    // Exact equality is meant: 0.1f has to come back with the same bits, with no rounding on the
    // way.
    EXPECT_EQ(store->GetFloat("f", 0.f), 0.1f);
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "x"), "");
    EXPECT_EQ(store->GetString("nul", ""), withNul);
    EXPECT_EQ(store->GetString("RANDOM_LV", ""), json);
    EXPECT_EQ(store->GetInt("Gold", 0), 120);
    EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 0);
    // The whole store listed in key order, each value with its kind.
    const std::vector<engine::PrefEntry> entries = store->Entries();
    // Eight writes but seven keys, since Gold was written twice. Keys sort by byte, capitals
    // first: Gold, RANDOM_LV, empty, f, max, min, nul.
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[0].key, "Gold");
    EXPECT_EQ(entries[0].intValue, 120);
    EXPECT_EQ(entries[2].key, "empty");
    EXPECT_EQ(entries[2].kind, engine::PrefEntry::Kind::String);
    EXPECT_EQ(entries[3].kind, engine::PrefEntry::Kind::Float);
    EXPECT_EQ(entries[3].floatValue, 0.1f);
    EXPECT_EQ(entries[6].text, withNul);
}

TEST_F(PrefStoreTest, DeleteKeyAndDeleteAllReachTheFile) {
    {
        auto store = PrefStore::Open(file);
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetString("c", "3");
        store->DeleteKey("a");
        // Deleting a key that was never set is harmless.
        store->DeleteKey("never-set");
        EXPECT_FALSE(store->HasKey("a"));
    }
    {
        auto store = PrefStore::Open(file);
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("b", 0), 2);
        // The store stays usable after being emptied, and the write that follows has to outlast
        // the reopening too.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_TRUE(store->SetInt("after", 1));
    }
    auto store = PrefStore::Open(file);
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("after", 0), 1);
}

TEST_F(PrefStoreTest, FlushMovesTheJournalIntoTheMainFile) {
    // The store stays open throughout, because closing it would let SQLite fold the journal in by
    // itself and Flush would not be what is tested.
    auto store = PrefStore::Open(file);
    store->SetInt("LEVEL_KEY", 42);
    store->Flush();
    // The journal file remains but is cut to nothing once its pages are in the main file.
    EXPECT_EQ(fs::file_size(file + "-wal"), 0u);
    // The main file alone, without its journal, now holds the value.
    fs::path copy = dir / "copy.db";
    fs::copy_file(file, copy);
    auto reopened = PrefStore::Open(copy.string());
    EXPECT_EQ(reopened->GetInt("LEVEL_KEY", 0), 42);
}

// A file not there yet, or left empty, is made afresh (without waiting for the disk while it
// holds nothing); once it holds the save it is opened as it stands.
TEST_F(PrefStoreTest, ANewOrEmptyFileIsMadeAfreshAndKeepsWhatIsWrittenAfter) {
    // Missing and zero-length files count as new; a folder does not, and neither does a file that
    // holds a store.
    EXPECT_TRUE(engine::IsNewFile(file));
    WriteFile(file, "");
    EXPECT_TRUE(engine::IsNewFile(file));
    EXPECT_FALSE(engine::IsNewFile(dir.string()));
    {
        auto store = PrefStore::Open(file);
        EXPECT_TRUE(store->SetInt("LEVEL_KEY", 7));
        store->Flush();
    }
    EXPECT_FALSE(engine::IsNewFile(file));
    EXPECT_EQ(PrefStore::Open(file)->GetInt("LEVEL_KEY", 0), 7);
}

TEST_F(PrefStoreTest, NotANumberIsRefused) {
    auto store = PrefStore::OpenInMemory();
    store->SetFloat("f", 2.f);
    LogCapture log;
    // The refusal leaves the old value of 2 readable, unlike a write the database turns down,
    // whose value is kept in memory.
    EXPECT_FALSE(store->SetFloat("f", std::nanf("")));
    EXPECT_TRUE(log.Contains(kRefused));
    EXPECT_EQ(store->GetFloat("f", 0.f), 2.f);
}

TEST_F(PrefStoreTest, AWriteTheDatabaseRefusesReturnsFalse) {
    auto store = PrefStore::Open(file);
    ASSERT_TRUE(store->SetInt("Gold", 1));
    // Another process holding the file exclusively makes the write fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The open transaction holds SQLite's write lock, so the store's next write cannot get it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        EXPECT_FALSE(store->SetInt("Gold", 2));
        EXPECT_TRUE(log.Contains(kRefused));
        EXPECT_EQ(log.Lines().front().level, engine::LogLevel::Error);
    }
    // The run goes on with the new value; it just was not saved.
    EXPECT_EQ(store->GetInt("Gold", 0), 2);
    // Letting go of the lock is enough: the same store, without reopening, saves its next write.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->SetInt("Gold", 3));
}

TEST_F(PrefStoreTest, GarbageFileIsMovedAsideAndAFreshStoreStarts) {
    const std::string garbage(5000, 'x');
    WriteFile(file, garbage);
    {
        LogCapture log;
        auto store = PrefStore::Open(file);
        EXPECT_GE(log.CountOf(engine::LogLevel::Error), 1);
        EXPECT_TRUE(store->SetInt("Gold", 7));
    }
    EXPECT_EQ(ReadFile(file + ".corrupt-1"), garbage);
    // A second damaged file does not overwrite the first one set aside.
    WriteFile(file, "also not a database, but long enough to have a header.................");
    {
        LogCapture log;
        // The store is opened and closed in one statement; opening alone has to set the file
        // aside.
        PrefStore::Open(file);
    }
    EXPECT_EQ(ReadFile(file + ".corrupt-1"), garbage);
    EXPECT_TRUE(fs::exists(file + ".corrupt-2"));
    {
        // After two damaged files the original name still serves: the value is saved and the next
        // opening logs no error.
        auto store = PrefStore::Open(file);
        store->SetInt("Gold", 9);
    }
    LogCapture log;
    auto store = PrefStore::Open(file);
    EXPECT_EQ(store->GetInt("Gold", 0), 9);
    EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 0);
}

TEST_F(PrefStoreTest, DamagedPagesNeverCrashAndTheOriginalIsKept) {
    {
        auto store = PrefStore::Open(file);
        for (int i = 0; i < 400; i++)
            store->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
        // Puts the rows into the main file, as the damage below is done to that file alone.
        store->Flush();
    }
    std::string bytes = ReadFile(file);
    // 400 values of 100 characters make at least 40000 bytes, more than the 32768 of eight pages,
    // so there are enough pages to break.
    ASSERT_GT(bytes.size(), 8 * 4096u);
    // Break the page-type byte of every page after the schema page.
    for (size_t page = 1; page * 4096 < bytes.size(); page++) bytes[page * 4096] = '\x7f';
    // The first page with the file header stays whole, so the file still looks like a database and
    // the damage sits in the pages behind it.
    WriteFile(file, bytes);
    {
        LogCapture log;
        auto store = PrefStore::Open(file);
        EXPECT_GE(log.CountOf(engine::LogLevel::Error), 1);
        EXPECT_TRUE(store->SetInt("Gold", 5));
    }
    // Byte for byte the damaged file, so opening it must not have repaired or rewritten anything
    // first.
    EXPECT_EQ(ReadFile(file + ".corrupt-1"), bytes);
    auto store = PrefStore::Open(file);
    EXPECT_EQ(store->GetInt("Gold", 0), 5);
}

TEST_F(PrefStoreTest, InvalidStoredRowsAreSkipped) {
    { PrefStore::Open(file)->SetInt("good", 1); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The rows go in past the store's own checks. 9999999999 exceeds the largest int, 2147483647,
    // and SQLite keeps 'abc' as text because it cannot be turned into a number.
    const char* rows =
        "INSERT INTO prefs VALUES ('unknown_kind', 9, 1, NULL, NULL);"
        "INSERT INTO prefs VALUES ('too_big', 1, 9999999999, NULL, NULL);"
        "INSERT INTO prefs VALUES ('int_as_text', 1, 'abc', NULL, NULL);"
        "INSERT INTO prefs VALUES ('null_text', 3, NULL, NULL, NULL);";
    ASSERT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    // The capture starts before the store is opened, so messages from loading the rows are seen as
    // well.
    LogCapture log;
    auto store = PrefStore::Open(file);
    EXPECT_EQ(store->GetInt("good", 0), 1);
    for (const char* key : {"unknown_kind", "too_big", "int_as_text", "null_text"}) {
        // A skipped row counts as absent, not as a key with a default value, and the log names its
        // key.
        EXPECT_FALSE(store->HasKey(key)) << key;
        EXPECT_TRUE(log.ContainsPart(key)) << key;
    }
    // The file itself is sound, so it stays where it is.
    EXPECT_FALSE(fs::exists(file + ".corrupt-1"));
}

TEST_F(PrefStoreTest, UnopenableFileKeepsWorkingInMemoryAndIsLeftAlone) {
    struct Case {
        const char* name;
        std::string path;
    };
    fs::create_directory(dir / "a-folder");
    // SQLite does not create missing parent folders, and it cannot open a folder as a database.
    const Case cases[] = {
        {"missing folder", (dir / "no" / "such" / "prefs.db").string()},
        {"a folder", (dir / "a-folder").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto store = PrefStore::Open(c.path);
        EXPECT_GE(log.CountOf(engine::LogLevel::Error), 1);
        // Clears the errors from opening, so the message found next belongs to the write.
        log.Clear();
        EXPECT_FALSE(store->SetInt("Gold", 3));
        EXPECT_TRUE(log.Contains(kRefused));
        EXPECT_EQ(store->GetInt("Gold", 0), 3);
    }
    // Nothing is left on disk: no folder made, and no file put inside the one that was there.
    EXPECT_FALSE(fs::exists(dir / "no"));
    EXPECT_TRUE(fs::is_directory(dir / "a-folder"));
    EXPECT_TRUE(fs::is_empty(dir / "a-folder"));
}

// The process is killed the instant after its Sets return: nothing may be lost.
TEST_F(PrefStoreTest, KilledProcessLosesNothingThatWasSet) {
    constexpr int kCount = 200;
    ASSERT_TRUE(WriteThenDie([&](PrefStore& store) {
        bool ok = true;
        // The write stands before \"&& ok\", so every value is still written after one has failed,
        // and a single failure turns the result false.
        for (int i = 0; i < kCount; i++) ok = store.SetInt("n" + std::to_string(i), i) && ok;
        ok = store.SetString("RANDOM_LV", R"({"target":[3,5]})") && ok;
        return store.SetFloat("f", 1.5f) && ok;
    }));
    // The journal was never checkpointed or closed cleanly.
    EXPECT_TRUE(fs::exists(file + "-wal"));

    // Opening the file again has to bring back the writes that so far stood only in the journal.
    auto store = PrefStore::Open(file);
    for (int i = 0; i < kCount; i++) EXPECT_EQ(store->GetInt("n" + std::to_string(i), -1), i);
    EXPECT_EQ(store->GetString("RANDOM_LV", ""), R"({"target":[3,5]})");
    EXPECT_EQ(store->GetFloat("f", 0.f), 1.5f);
}

// What another reader of the file sees: the committed state only.
int CommittedInt(const std::string& file, const std::string& key) {
    // A separate read-only connection sees neither the store's memory nor its unfinished
    // transaction. -1 stands for a missing row as well as a file that does not open.
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT \"int\" FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // SQLite hands out a connection even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return value;
}

TEST_F(PrefStoreTest, ABatchReachesTheFileWholeAtItsOutermostEnd) {
    auto store = PrefStore::Open(file);
    // Written outside a batch, so it is committed at once and gives the file a known earlier
    // state.
    store->SetInt("Gold", 1);
    {
        engine::PrefBatch outer(*store);
        store->SetInt("Gold", 2);
        {
            engine::PrefBatch inner(*store);
            store->SetInt("PROP_VIP", 3);
            store->DeleteKey("gone");
            EXPECT_EQ(store->BatchDepth(), 2);
            // The inner end succeeds but only lowers the depth; the file still shows the old
            // values below.
            EXPECT_TRUE(inner.Commit());
        }
        // Reads see the batch at once; the file does not until the outer end.
        EXPECT_EQ(store->GetInt("Gold", 0), 2);
        EXPECT_EQ(CommittedInt(file, "Gold"), 1);
        EXPECT_EQ(CommittedInt(file, "PROP_VIP"), -1);
        // A journal cannot be folded in while its transaction is open, so this must not push half
        // a batch into the file.
        store->Flush();  // waits for the commit
        EXPECT_EQ(CommittedInt(file, "Gold"), 1);
        EXPECT_TRUE(outer.Commit());
        EXPECT_TRUE(outer.Commit());  // a second end does nothing
    }
    EXPECT_EQ(store->BatchDepth(), 0);
    EXPECT_EQ(CommittedInt(file, "Gold"), 2);
    // The value written in the inner batch arrives together with the outer one.
    EXPECT_EQ(CommittedInt(file, "PROP_VIP"), 3);
}

TEST_F(PrefStoreTest, ARefusedWriteSpoilsTheWholeBatch) {
    auto store = PrefStore::Open(file);
    ASSERT_TRUE(store->SetInt("Gold", 1));
    ASSERT_TRUE(store->SetInt("PROP_VIP", 1));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    store->BeginBatch();
    // The lock is still held here, so this write fails and marks the whole batch as spoilt.
    store->SetInt("Gold", 2);
    // The other holder lets go in the middle: the rest of the batch must not be stored alone.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The lock is gone, yet the write is refused because of the earlier failure. Storing it would
    // leave PROP_VIP at 2 beside a Gold of 1, a mixture that the game never had.
    EXPECT_FALSE(store->SetInt("PROP_VIP", 2));
    EXPECT_FALSE(store->EndBatch());
    EXPECT_TRUE(log.Contains(kRefused));
    EXPECT_EQ(CommittedInt(file, "Gold"), 1);
    EXPECT_EQ(CommittedInt(file, "PROP_VIP"), 1);
    // The next batch is a fresh one.
    {
        // There is no Commit here: leaving the scope ends the batch, and the 5 in the file shows
        // that this stores it.
        engine::PrefBatch batch(*store);
        store->SetInt("Gold", 5);
    }
    EXPECT_EQ(CommittedInt(file, "Gold"), 5);
}

TEST_F(PrefStoreTest, AnEndWithoutABeginIsLoggedAndBatchesInMemoryAlwaysSucceed) {
    auto memory = PrefStore::OpenInMemory();
    {
        LogCapture log;
        // The unmatched end gives false and one error, and the store can still begin a proper
        // batch afterwards.
        EXPECT_FALSE(memory->EndBatch());
        EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1);
    }
    engine::PrefBatch batch(*memory);
    memory->SetInt("a", 1);
    EXPECT_TRUE(batch.Commit());
    EXPECT_EQ(memory->GetInt("a", 0), 1);
}

// The process dies inside a batch: nothing of it is stored; a batch that ended is stored whole.
TEST_F(PrefStoreTest, AProcessKilledInsideABatchStoresNoneOfIt) {
    // The same writes run twice, once killed before the batch ends and once after, so the end of
    // the batch is the only difference.
    for (const bool endBatch : {false, true}) {
        SCOPED_TRACE(endBatch ? "ended" : "open");
        std::error_code ec;
        fs::remove(file, ec);
        // The journal files go along with the database; one left from the earlier round could
        // otherwise be taken for part of the new one. The error_code lets the first round find
        // nothing to remove.
        fs::remove(file + "-wal", ec);
        fs::remove(file + "-shm", ec);
        ASSERT_TRUE(WriteThenDie([&](PrefStore& store) {
            // Set before the batch begins, so it has to survive in both rounds.
            store.SetInt("before", 1);
            store.BeginBatch();
            store.SetInt("Gold", 700);
            store.SetString("GRANTED", "t1");
            // With the batch left open the lambda simply reports true, so the child is killed
            // inside it; otherwise the result is that of the commit.
            return !endBatch || store.EndBatch();
        }));
        auto store = PrefStore::Open(file);
        EXPECT_EQ(store->GetInt("before", 0), 1);
        // Both keys are there or neither is, depending on whether the batch was ended.
        EXPECT_EQ(store->HasKey("Gold"), endBatch);
        EXPECT_EQ(store->HasKey("GRANTED"), endBatch);
    }
}

TEST_F(PrefStoreTest, GlobalStoreIsInMemoryUntilSet) {
    // Null puts an in-memory store in place, recognised by its empty path; starting with it also
    // removes whatever an earlier test installed.
    engine::SetPrefs(nullptr);
    EXPECT_TRUE(engine::Prefs().Path().empty());
    EXPECT_TRUE(engine::Prefs().SetInt("x", 1));
    engine::SetPrefs(PrefStore::Open(file));
    EXPECT_EQ(engine::Prefs().Path(), file);
    // Changing the global store does not carry values over.
    EXPECT_FALSE(engine::Prefs().HasKey("x"));
    engine::Prefs().SetInt("x", 2);
    // Puts the in-memory store back for later tests; the value is then read through a new store,
    // so it must have come from the file.
    engine::SetPrefs(nullptr);
    EXPECT_EQ(PrefStore::Open(file)->GetInt("x", 0), 2);
}

}  // namespace
