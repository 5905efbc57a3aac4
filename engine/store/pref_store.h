#pragma once
// The key-value preference store: int, float and text values under text keys, in a SQLite file.
// Every Set is written through at once (WAL journal), so a process killed right after a Set loses
// nothing; Flush checkpoints the journal into the main file. Gets are served from memory.
// A value of another kind than asked for reads as the caller's default, as platform stores do.
//
// A batch groups writes that belong together (a purchase's grant and its receipt, a payout and the
// removal of its claim): BeginBatch opens one SQLite transaction, every Set, DeleteKey and
// DeleteAll until the matching EndBatch joins it, and the outermost EndBatch commits it. Batches
// nest; an inner EndBatch commits nothing. A process that dies inside a batch stores none of it.
// Reads see the batch's values at once (they are served from memory).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One stored value with its kind, as Entries lists them.
struct PrefEntry {
    enum class Kind { Int, Float, String };
    std::string key;
    Kind kind = Kind::Int;
    int intValue = 0;
    float floatValue = 0.f;
    std::string text;
    bool operator==(const PrefEntry&) const = default;
};

class PrefStore {
public:
    // Opens (or creates) the store at `path`. On failure the store still works in memory only,
    // and the failure is logged.
    static std::unique_ptr<PrefStore> Open(const std::string& path);
    // A store that lives in memory only (tests).
    static std::unique_ptr<PrefStore> OpenInMemory();
    virtual ~PrefStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int fallback) const = 0;
    virtual float GetFloat(std::string_view key, float fallback) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback) const = 0;
    // False (and a logged "Could not store preference value") when the write was refused.
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool SetFloat(std::string_view key, float value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Inside a batch the checkpoint waits for the commit.
    virtual void Flush() = 0;
    virtual const std::string& Path() const = 0;
    // Every value, in key order (a copy of the save: replays start from one).
    virtual std::vector<PrefEntry> Entries() const = 0;

    // Stores without a file have nothing to group: the defaults keep no state.
    virtual void BeginBatch() {}
    // True when the outermost batch was committed whole (or for an inner end, which commits
    // nothing). False, with a logged "Could not store preference value", when the commit or one
    // of its writes was refused: then nothing of the batch reached the file.
    virtual bool EndBatch() { return true; }
    // How many batches are open.
    virtual int BatchDepth() const { return 0; }
};

// Opens a batch on a store for the life of a scope; the end of the scope (or Commit) ends it.
class PrefBatch {
public:
    PrefBatch();  // on the game's store
    explicit PrefBatch(PrefStore& store);
    ~PrefBatch();
    PrefBatch(const PrefBatch&) = delete;
    PrefBatch& operator=(const PrefBatch&) = delete;
    // Ends the batch now; the result of EndBatch. A second call does nothing and returns it again.
    bool Commit();

private:
    PrefStore& store;
    bool ended = false;
    bool result = true;
};

// The store of the running game, set by the start-up code (an in-memory store until then).
PrefStore& Prefs();
void SetPrefs(std::unique_ptr<PrefStore> store);

}  // namespace engine
