#pragma once
// A replay: what a run of the game started from and everything done to it, frame by frame, as
// plain text with one line each (the format is described in docs/replays.md). The game writes one
// for every run (ReplaySession); `kerbside --replay FILE` plays one back. A replay file is outside
// input: it is read within the bounds below, and anything else is refused with the line it is on.
//
// The header holds what the run started from: the seed, the screen, the frame time, the clock's
// now and zone, how the desktop store and adverts answer, the store's book and the save. Then come
// the frames, in order:
//   - what drives the game: the pointer (press, move, release in screen pixels, x from the left
//     and y from the bottom of the screen, as the game's pointer has them), the clock's now as it
//     moves on, the developer entries into levels with their layouts and seeds, scripted
//     purchases, focus changes and new screen sizes;
//   - what the game answered (notes): bus taps, level results, the store's and the adverts'
//     answers. A replay does not apply them; it checks that the game answers the same again;
//   - the end: how many frames ran, the exit code, and a digest of the save as it was left.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/store/pref_store.h"
#include "game/level/model/level_item.h"
#include "game/sdk/desktop_ad_network.h"
#include "game/sdk/store_backend.h"
#include "game/sdk/store_ledger.h"

namespace kerbside {

namespace replay_limits {
inline constexpr size_t MAX_BYTES = 32u << 20;
inline constexpr size_t MAX_LINE = 4u << 20;
inline constexpr size_t MAX_EVENTS = 2000000;
inline constexpr size_t MAX_SAVE_VALUES = 10000;
inline constexpr size_t MAX_SAVE_BYTES = 8u << 20;
inline constexpr size_t MAX_LEDGER_ROWS = 10000;
inline constexpr size_t MAX_TEXT = 1024;  // a note, a product id, a key, the build
inline constexpr int64_t MAX_FRAME = 1000000000;
inline constexpr double MAX_COORD = 100000.0;
inline constexpr int MIN_SCREEN = 64;
inline constexpr int MAX_SCREEN = 16384;
inline constexpr float MIN_STEP = 0.001f;
inline constexpr float MAX_STEP = 0.1f;
inline constexpr int64_t MAX_NOW = 253402300799;  // the end of year 9999
inline constexpr int64_t MAX_ZONE = 18 * 3600;
inline constexpr int MAX_LEVEL = 100000;
}  // namespace replay_limits

// The instant a replay without a `now` line starts at: 1 January 2027, 00:00 UTC.
inline constexpr int64_t REPLAY_DEFAULT_NOW = 1798761600;

// The desktop store's book as a run found it.
struct ReplayLedger {
    std::string tag;
    int64_t nextSequence = 1;
    std::vector<LedgerRow> rows;
};

struct ReplayHeader {
    std::string build;
    uint64_t seed = 7;
    int screenWidth = 540;
    int screenHeight = 960;
    float step = 1.f / 60.f;
    int64_t now = REPLAY_DEFAULT_NOW;
    int64_t zone = 0;  // seconds east of UTC
    StoreAnswer store = StoreAnswer::Buy;
    AdMode ads = AdMode::Watch;
    bool adTimings = false;  // adverts take their time (the window's), or end at once
    // None: a fresh book (its tag drawn from the seed).
    std::optional<ReplayLedger> ledger;
    // The save the run started from (none: a fresh save).
    std::vector<engine::PrefEntry> save;
};

struct ReplayEvent {
    enum class Kind {
        // What drives the game.
        Press,
        Move,
        Release,
        Now,      // number: Unix seconds from this frame on
        Enter,    // level, subLevel: the developer entry (0 0: the stored level)
        Layouts,  // layouts: the endless layouts pinned for `level`
        Seed,     // seed: the game's random generator seeded again
        Buy,      // text: a product bought by script
        Focus,    // focused
        Resize,   // width, height: the screen's new size in pixels
        // What the game answered (text: the rest of the line), checked when replayed.
        Tap,
        Result,
        Store,
        Ad,
    };
    int64_t frame = 0;
    Kind kind = Kind::Press;
    glm::vec2 position{0.f};
    int64_t number = 0;
    uint64_t seed = 0;
    int level = 0;
    int subLevel = 0;
    std::vector<LevelItem> layouts;
    std::string text;
    bool focused = true;
    int width = 0;
    int height = 0;

    bool IsNote() const { return kind >= Kind::Tap; }
    bool operator==(const ReplayEvent&) const = default;
};

struct ReplayEnd {
    int64_t frames = 0;  // the frames the run played
    int exitCode = 0;
    std::string saveDigest;  // empty: not known
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayEvent> events;
    std::optional<ReplayEnd> end;
};

// Reads a replay; nothing, with `error` set ("line 12: ..."), when the text breaks the format or
// its bounds.
std::optional<Replay> ParseReplay(std::string_view text, std::string* error);
// Reads the file (at most replay_limits::MAX_BYTES).
std::optional<Replay> ReadReplayFile(const std::string& path, std::string* error);

// The lines of a replay, each ending in a newline; ParseReplay reads them back as they were.
std::string FormatReplayHeader(const ReplayHeader& header);
std::string FormatReplayEvent(const ReplayEvent& event);
std::string FormatReplayEnd(const ReplayEnd& end);
std::string FormatReplay(const Replay& replay);

// The name of a note's kind and its text ("tap 12"), as notes are compared.
std::string NoteText(const ReplayEvent& note);
// A digest of the save's values (their keys, kinds and values), as the end line carries it.
std::string SaveDigest(const std::vector<engine::PrefEntry>& save);

}  // namespace kerbside
