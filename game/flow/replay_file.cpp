/*
 * Turns a recorded play session into lines of text and back, and condenses a save into a short
 * digest. For reading, Reader cuts the text into lines, Line sends each to the first-line check,
 * the header or the frames, and those take words from Tokens and fill one Replay. The first
 * problem ends the reading, and a problem in a line comes back with that line's number. The
 * writers mirror this and share name tables with the reader, so a change to a line's layout has to
 * be made on both sides, or files written here no longer read back.
 */
#include "game/flow/replay_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

// Sections: tokens and numbers · the header lines · the frame lines · writing · the digest.

namespace kerbside {
namespace {

// Written and checked through these two constants, but the reader's messages spell out
// "kerbside-replay 1" by hand and have to be changed along with them.
constexpr std::string_view MAGIC = "kerbside-replay";
constexpr int FORMAT = 1;

// ---- tokens and numbers -------------------------------------------------------------------

// A line read token by token: bare words end at a space; "quoted" ones take \\ \" \n \r \t and
// \xHH escapes.
class Tokens {
public:
    explicit Tokens(std::string_view line) : rest(line) {}

    // Has three outcomes. True is a word in out; false with error untouched is the end of the
    // line; false with error filled is a malformed word. The error is not cleared here, so a
    // caller that wants to tell the last two apart passes in an empty string. An empty quoted text
    // is a word too, and gives true with out empty.
    bool Next(std::string& out, std::string& error) {
        SkipSpaces();
        out.clear();
        if (rest.empty()) return false;
        if (rest.front() != '"') {
            // At the last word find gives npos, which min brings down to the length. A quote in
            // the middle of a bare word is plain text here: a"b is three characters.
            const size_t end = std::min(rest.find(' '), rest.size());
            out.assign(rest.substr(0, end));
            rest.remove_prefix(end);
            return true;
        }
        rest.remove_prefix(1);
        while (!rest.empty() && rest.front() != '"') {
            char c = rest.front();
            rest.remove_prefix(1);
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            // A backslash as the very last character: leaving the loop with nothing left leads to
            // the "does not end" error after it.
            if (rest.empty()) break;
            const char e = rest.front();
            rest.remove_prefix(1);
            switch (e) {
                case '\\':
                case '"':
                    out.push_back(e);
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'x': {
                    unsigned value = 0;
                    // Looks at no more than two characters, so in \x417 the 7 stays plain text and
                    // the escape gives 0x41, the letter A. With one digit, as in \x4 before the
                    // closing quote, the parse stops short and the escape is refused.
                    const auto [at, ec] = std::from_chars(
                        rest.data(), rest.data() + std::min<size_t>(2, rest.size()), value, 16);
                    if (ec != std::errc() || at != rest.data() + 2) {
                        error = "a \\x escape needs two hex digits";
                        return false;
                    }
                    out.push_back(static_cast<char>(value));
                    rest.remove_prefix(2);
                    break;
                }
                default:
                    error = fmt::format("unknown escape \\{}", e);
                    return false;
            }
        }
        if (rest.empty()) {
            error = "a quoted text does not end";
            return false;
        }
        rest.remove_prefix(1);
        // Without this, "a"b would read as two words with no space between them.
        if (!rest.empty() && rest.front() != ' ') {
            error = "a quoted text runs into the next word";
            return false;
        }
        return true;
    }
    // What is left after the separating space (a note's text).
    std::string_view Rest() {
        SkipSpaces();
        return rest;
    }
    bool AtEnd() {
        SkipSpaces();
        return rest.empty();
    }

private:
    void SkipSpaces() {
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    std::string_view rest;
};

// Succeeds only if the number takes up the whole text: 12x stops short of the end, and from_chars
// takes no leading space or plus sign. For an unsigned type it takes no minus either, so a seed of
// -1 is refused instead of wrapping round. A number too big for T fails through ec.
template <typename T>
bool ReadWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && at == end;
}

template <typename T>
bool ReadWholeIn(const std::string& text, T& out, T low, T high) {
    return ReadWhole(text, out) && out >= low && out <= high;
}

// A real number, finite, in the C form ("0.02", "-1.5e3"); "inf" only where `allowInfinite`.
bool ReadReal(const std::string& text, double& out, bool allowInfinite = false) {
    if (text.empty() || text.size() > 64 || text.find_first_of(" \t\n") != std::string::npos)
        return false;
    char* end = nullptr;
    // strtod takes its decimal point from the C locale; under one with a decimal comma, 0.02 would
    // stop at the dot and be refused.
    out = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || std::isnan(out)) return false;
    // Overflow arrives here as infinity: 1e999 is refused unless the caller accepts infinite
    // values.
    return allowInfinite || std::isfinite(out);
}

// The inverse of Tokens::Next: what it returns is read back as the same bytes. A word with no
// space, control character, quote or backslash stays bare; an empty text has to become "" or the
// word would vanish from its line.
std::string Quote(std::string_view text) {
    const bool bare = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        // Unsigned, because where char is signed the non-ASCII bytes of UTF-8 text are negative
        // and would count as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u != 0x7f && c != '"' && c != '\\';
    });
    if (bare) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Two digits with a leading zero, as the reader asks for: byte 7 becomes \x07.
                if (u < 0x20 || u == 0x7f)
                    out += fmt::format("\\x{:02x}", u);
                else
                    out.push_back(c);
        }
    }
    return out + "\"";
}

struct KindName {
    ReplayEvent::Kind kind;
    std::string_view name;
};
// Used in both directions. A kind with no row here would be written as "?", which KindOf does not
// know, so the file could not be read back; a new kind needs its row as well as its handling in
// Event and FormatReplayEvent.
constexpr KindName KIND_NAMES[] = {
    {ReplayEvent::Kind::Press, "press"},     {ReplayEvent::Kind::Move, "move"},
    {ReplayEvent::Kind::Release, "release"}, {ReplayEvent::Kind::Now, "now"},
    {ReplayEvent::Kind::Enter, "enter"},     {ReplayEvent::Kind::Layouts, "layouts"},
    {ReplayEvent::Kind::Seed, "seed"},       {ReplayEvent::Kind::Buy, "buy"},
    {ReplayEvent::Kind::Focus, "focus"},     {ReplayEvent::Kind::Resize, "resize"},
    {ReplayEvent::Kind::Tap, "tap"},         {ReplayEvent::Kind::Result, "result"},
    {ReplayEvent::Kind::Store, "store"},     {ReplayEvent::Kind::Ad, "ad"},
};

std::string_view NameOf(ReplayEvent::Kind kind) {
    for (const KindName& k : KIND_NAMES)
        if (k.kind == kind) return k.name;
    return "?";
}

std::optional<ReplayEvent::Kind> KindOf(std::string_view name) {
    for (const KindName& k : KIND_NAMES)
        if (k.name == name) return k.kind;
    return std::nullopt;
}

// SaveDigest indexes this by the numeric value of PrefEntry::Kind, so the letters have to keep the
// enum's order. Changing a letter or the order changes the digests, which then no longer match
// those in recorded files.
constexpr std::string_view KIND_LETTERS = "ifs";  // int, float, string (the digest's)

std::string_view SaveKindName(engine::PrefEntry::Kind kind) {
    switch (kind) {
        case engine::PrefEntry::Kind::Int:
            return "int";
        case engine::PrefEntry::Kind::Float:
            return "float";
        case engine::PrefEntry::Kind::String:
            return "text";
    }
    return "?";
}

// Compares with the names the writer uses instead of keeping a second list of names, so the two
// cannot drift apart. A new state has to be added to this loop to be readable.
std::optional<LedgerState> LedgerStateOf(std::string_view name) {
    for (LedgerState s :
         {LedgerState::Pending, LedgerState::Purchased, LedgerState::Consumed, LedgerState::Failed})
        if (name == LedgerStateName(s)) return s;
    return std::nullopt;
}

// "L:S" with L a level and S a sub-level from 1 to 3.
bool ReadLevelItem(const std::string& text, LevelItem& out) {
    // 12:3 gives level 12, sub-level 3. The split is at the first colon, so 1:2:3 leaves 2:3 for
    // the sub-level, which is no whole number and is refused.
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    return ReadWholeIn(text.substr(0, colon), out.Lv, 1, replay_limits::MAX_LEVEL) &&
           ReadWholeIn(text.substr(colon + 1), out.SubLv, 1, 3);
}

// ---- the reader ---------------------------------------------------------------------------

class Reader {
public:
    // Good for one text only: the replay, the line count and the seen keys gather in the members,
    // and the result is moved out at the end.
    std::optional<Replay> Read(std::string_view text, std::string* error) {
        if (text.size() > replay_limits::MAX_BYTES)
            return Fail(error, fmt::format("the file is over {} bytes", replay_limits::MAX_BYTES));
        size_t at = 0;
        while (at < text.size()) {
            lineNumber++;
            size_t end = text.find('\n', at);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(at, end - at);
            // For a last line with no newline, end is the text's length, and one past it ends the
            // loop all the same.
            at = end + 1;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.size() > replay_limits::MAX_LINE)
                return Fail(error, Where("the line is too long"));
            if (!Line(line)) return Fail(error, Where(problem));
        }
        if (!sawMagic) return Fail(error, "the file does not start with \"kerbside-replay 1\"");
        return std::move(replay);
    }

private:
    std::optional<Replay> Fail(std::string* error, std::string why) {
        if (error) *error = std::move(why);
        return std::nullopt;
    }
    std::string Where(const std::string& why) const {
        return fmt::format("line {}: {}", lineNumber, why);
    }
    // Returns false each time, so a check can store its reason and fail in one expression, as Done
    // does with its "or".
    bool Problem(std::string why) {
        problem = std::move(why);
        return false;
    }
    // The next token, which must be there.
    bool Want(Tokens& t, std::string& out, const char* what) {
        // Tells a missing word from a malformed one by whether Next filled error, which starts out
        // empty.
        std::string error;
        if (t.Next(out, error)) return true;
        return Problem(error.empty() ? fmt::format("{} is missing", what) : error);
    }
    bool Done(Tokens& t) { return t.AtEnd() || Problem("there is more on the line than it takes"); }

    bool Line(std::string_view line) {
        Tokens t(line);
        std::string first;
        std::string error;
        if (!t.Next(first, error)) {
            if (!error.empty()) return Problem(error);
            return true;  // a blank line
        }
        if (first.front() == '#') return true;  // a comment
        // Blank and comment lines have returned by now, so they may stand ahead of the format
        // line.
        if (!sawMagic) {
            std::string version;
            int format = 0;
            if (first != MAGIC || !Want(t, version, "the format") || !ReadWhole(version, format))
                return Problem("the file does not start with \"kerbside-replay 1\"");
            if (format != FORMAT)
                return Problem(
                    fmt::format("format {} is not known (this game reads {})", format, FORMAT));
            sawMagic = true;
            return Done(t);
        }
        // No header key starts with a digit, so the first character is enough to tell a frame
        // line.
        if (std::isdigit(static_cast<unsigned char>(first.front()))) return Frame(first, t);
        if (inFrames)
            return Problem("the header ends at the first frame line; \"" + first +
                           "\" comes too late");
        return Header(first, t);
    }

    // ---- the header lines ----

    bool Once(const std::string& key) {
        // insert reports in second whether the key was new. The save and ledger-row lines skip
        // this check, since a header may hold many of them.
        return seen.insert(key).second || Problem("\"" + key + "\" is given twice");
    }

    bool Header(const std::string& key, Tokens& t) {
        using namespace replay_limits;
        ReplayHeader& h = replay.header;
        std::string a, b;
        if (key == "save") return SaveLine(t);
        if (key == "ledger-row") return LedgerRowLine(t);
        if (!Once(key)) return false;
        if (key == "build") {
            if (!Want(t, a, "the build") || a.size() > MAX_TEXT) return Problem("a bad build");
            h.build = a;
        } else if (key == "seed") {
            if (!Want(t, a, "the seed") || !ReadWhole(a, h.seed))
                return Problem("the seed is a whole number from 0 to 18446744073709551615");
        } else if (key == "window") {
            if (!Want(t, a, "the width") || !Want(t, b, "the height") ||
                !ReadWholeIn(a, h.screenWidth, MIN_SCREEN, MAX_SCREEN) ||
                !ReadWholeIn(b, h.screenHeight, MIN_SCREEN, MAX_SCREEN))
                return Problem(fmt::format("the window is WIDTH HEIGHT in pixels, {} to {}",
                                           MIN_SCREEN, MAX_SCREEN));
        } else if (key == "step") {
            double step = 0.0;
            if (!Want(t, a, "the step") || !ReadReal(a, step) || step < MIN_STEP || step > MAX_STEP)
                return Problem(
                    fmt::format("the step is seconds from {} to {}", MIN_STEP, MAX_STEP));
            h.step = static_cast<float>(step);
        } else if (key == "now") {
            if (!Want(t, a, "the time") || !ReadWholeIn<int64_t>(a, h.now, 0, MAX_NOW))
                return Problem("now is Unix seconds from 0 to the end of year 9999");
        } else if (key == "zone") {
            if (!Want(t, a, "the zone") || !ReadWholeIn<int64_t>(a, h.zone, -MAX_ZONE, MAX_ZONE))
                return Problem("the zone is seconds east of UTC, at most 18 hours either way");
        } else if (key == "store") {
            std::optional<StoreAnswer> answer =
                Want(t, a, "the answer") ? ParseStoreAnswer(a) : std::nullopt;
            if (!answer)
                return Problem("the store is one of ask, buy, later, decline, cancel, unavailable");
            h.store = *answer;
        } else if (key == "ads") {
            std::optional<AdMode> mode = Want(t, a, "the mode") ? ParseAdMode(a) : std::nullopt;
            if (!mode) return Problem("the ads are one of watch, skip, unloaded, failshow, ask");
            h.ads = *mode;
            if (t.Next(b, a)) {
                if (b != "timed" && b != "instant")
                    return Problem("the adverts' timing is timed or instant");
                h.adTimings = b == "timed";
            }
        } else if (key == "ledger") {
            ReplayLedger book;
            if (!Want(t, book.tag, "the tag") || !Want(t, a, "the next number") ||
                !ReadWholeIn<int64_t>(a, book.nextSequence, 1, int64_t(1) << 40))
                return Problem("the ledger is its tag and the number of its next transaction");
            h.ledger = std::move(book);
        } else {
            return Problem("\"" + key + "\" is not a header line");
        }
        return Done(t);
    }

    bool SaveLine(Tokens& t) {
        using namespace replay_limits;
        std::string kind, key, value;
        if (!Want(t, kind, "the kind") || !Want(t, key, "the key") || !Want(t, value, "the value"))
            return false;
        if (key.empty() || key.size() > MAX_TEXT) return Problem("a save key is 1 to 1024 bytes");
        // Save keys have a set of their own, so a save value named seed does not clash with the
        // header's seed line.
        if (!saveKeys.insert(key).second) return Problem("the save key " + key + " is given twice");
        if (replay.header.save.size() >= MAX_SAVE_VALUES)
            return Problem(fmt::format("the save holds more than {} values", MAX_SAVE_VALUES));
        // Counts the bytes after the escapes are undone, over all save lines together.
        saveBytes += key.size() + value.size();
        if (saveBytes > MAX_SAVE_BYTES)
            return Problem(fmt::format("the save is over {} bytes", MAX_SAVE_BYTES));
        engine::PrefEntry e;
        e.key = key;
        if (kind == "int") {
            e.kind = engine::PrefEntry::Kind::Int;
            if (!ReadWhole(value, e.intValue)) return Problem("an int value is a whole number");
        } else if (kind == "float") {
            e.kind = engine::PrefEntry::Kind::Float;
            double v = 0.0;
            // Infinity is accepted, as Real writes it as inf. A finite value such as 1e39 fits a
            // double but not a float, and is refused.
            if (!ReadReal(value, v, true) || (std::abs(v) > 3.5e38 && std::isfinite(v)))
                return Problem("a float value is a number");
            e.floatValue = static_cast<float>(v);
        } else if (kind == "text") {
            e.kind = engine::PrefEntry::Kind::String;
            e.text = value;
        } else {
            return Problem("a save value is int, float or text");
        }
        replay.header.save.push_back(std::move(e));
        return Done(t);
    }

    bool LedgerRowLine(Tokens& t) {
        std::optional<ReplayLedger>& book = replay.header.ledger;
        if (!book) return Problem("a ledger row comes after the ledger line");
        if (book->rows.size() >= replay_limits::MAX_LEDGER_ROWS)
            return Problem("the ledger has too many rows");
        LedgerRow row;
        std::string state, created, updated;
        if (!Want(t, row.transactionId, "the transaction") ||
            !Want(t, row.productId, "the product") || !Want(t, state, "the state") ||
            !Want(t, created, "the time it was made") || !Want(t, updated, "the time it changed"))
            return false;
        std::optional<LedgerState> s = LedgerStateOf(state);
        if (!s || row.transactionId.size() > replay_limits::MAX_TEXT ||
            row.productId.size() > replay_limits::MAX_TEXT ||
            !ReadWholeIn<int64_t>(created, row.created, 0, replay_limits::MAX_NOW) ||
            !ReadWholeIn<int64_t>(updated, row.updated, 0, replay_limits::MAX_NOW))
            return Problem(
                "a ledger row is ID PRODUCT pending|purchased|consumed|failed CREATED UPDATED");
        row.state = *s;
        book->rows.push_back(std::move(row));
        return Done(t);
    }

    // ---- the frame lines ----

    bool Frame(const std::string& frameText, Tokens& t) {
        using namespace replay_limits;
        inFrames = true;
        int64_t frame = 0;
        if (!ReadWholeIn<int64_t>(frameText, frame, 0, MAX_FRAME))
            return Problem(fmt::format("a frame is a whole number from 0 to {}", MAX_FRAME));
        // Equal numbers are fine: several events may share a frame, and they keep the order of
        // their lines.
        if (frame < lastFrame) return Problem("the frames go back");
        lastFrame = frame;
        // Blank and comment lines returned earlier, in Line, so those may still follow the end; a
        // further frame line may not.
        if (replay.end) return Problem("nothing comes after the end");
        std::string name;
        if (!Want(t, name, "what happens")) return false;
        if (name == "end") return EndLine(frame, t);
        std::optional<ReplayEvent::Kind> kind = KindOf(name);
        if (!kind) return Problem("\"" + name + "\" is not something a frame does");
        if (replay.events.size() >= MAX_EVENTS)
            return Problem(fmt::format("more than {} events", MAX_EVENTS));
        ReplayEvent e;
        e.frame = frame;
        e.kind = *kind;
        if (e.IsNote()) {
            const std::string_view rest = t.Rest();
            if (rest.size() > MAX_TEXT) return Problem("a note is at most 1024 bytes");
            e.text.assign(rest);
            replay.events.push_back(std::move(e));
            return true;
        }
        if (!Event(e, t)) return false;
        replay.events.push_back(std::move(e));
        return Done(t);
    }

    // Fills only the fields that belong to the event's kind and leaves the others at their
    // defaults. Surplus words on the line are left for Frame, whose Done refuses them.
    bool Event(ReplayEvent& e, Tokens& t) {
        using namespace replay_limits;
        using Kind = ReplayEvent::Kind;
        std::string a, b;
        switch (e.kind) {
            case Kind::Press:
            case Kind::Move:
            case Kind::Release: {
                double x = 0.0, y = 0.0;
                if (!Want(t, a, "x") || !Want(t, b, "y") || !ReadReal(a, x) || !ReadReal(b, y) ||
                    std::abs(x) > MAX_COORD || std::abs(y) > MAX_COORD)
                    return Problem("a pointer event is at X Y, numbers within 100000");
                e.position = {static_cast<float>(x), static_cast<float>(y)};
                return true;
            }
            case Kind::Now:
                if (!Want(t, a, "the time") || !ReadWholeIn<int64_t>(a, e.number, 0, MAX_NOW))
                    return Problem("now is Unix seconds from 0 to the end of year 9999");
                return true;
            case Kind::Enter:
                if (!Want(t, a, "the level") || !Want(t, b, "the sub-level") ||
                    !ReadWholeIn(a, e.level, 0, MAX_LEVEL) || !ReadWholeIn(b, e.subLevel, 0, 3))
                    return Problem("enter is LEVEL SUB-LEVEL (0 0: the stored level)");
                return true;
            case Kind::Layouts:
                if (!Want(t, a, "the level") || !ReadWholeIn(a, e.level, 1, MAX_LEVEL))
                    return Problem("layouts is LEVEL L:S ...");
                a.clear();  // from here on the reader's error
                // Next leaves a empty at the end of the line and fills it for a malformed word,
                // which the test after the loop tells apart. In 0 layouts 40 12:1 15:3 the level
                // is 40 and the loop adds two items.
                while (t.Next(b, a)) {
                    LevelItem item;
                    if (e.layouts.size() == 3 || !ReadLevelItem(b, item))
                        return Problem("layouts are one to three L:S items");
                    e.layouts.push_back(item);
                }
                if (!a.empty()) return Problem(a);
                if (e.layouts.empty()) return Problem("layouts are one to three L:S items");
                return true;
            case Kind::Seed:
                if (!Want(t, a, "the seed") || !ReadWhole(a, e.seed))
                    return Problem("the seed is a whole number from 0 to 18446744073709551615");
                return true;
            case Kind::Buy:
                if (!Want(t, e.text, "the product") || e.text.size() > MAX_TEXT)
                    return Problem("buy names a product");
                return true;
            case Kind::Focus:
                if (!Want(t, a, "lost or gained") || (a != "lost" && a != "gained"))
                    return Problem("focus is lost or gained");
                e.focused = a == "gained";
                return true;
            case Kind::Resize:
                if (!Want(t, a, "the width") || !Want(t, b, "the height") ||
                    !ReadWholeIn(a, e.width, MIN_SCREEN, MAX_SCREEN) ||
                    !ReadWholeIn(b, e.height, MIN_SCREEN, MAX_SCREEN))
                    return Problem("resize is WIDTH HEIGHT in pixels");
                return true;
            // Frame handles notes before it calls this, so a kind gets here only when it has no
            // case above.
            default:
                return Problem("a note where an event was expected");
        }
    }

    bool EndLine(int64_t frame, Tokens& t) {
        ReplayEnd end;
        end.frames = frame;
        std::string a, b;
        if (!Want(t, a, "the exit code") || !ReadWholeIn(a, end.exitCode, 0, 255))
            return Problem("end is FRAMES EXIT-CODE [SAVE-DIGEST]");
        if (t.Next(b, a)) {
            // Lower-case digits only, the form SaveDigest writes, so equal digests are also equal
            // as text.
            if (b.size() != 16 || b.find_first_not_of("0123456789abcdef") != std::string::npos)
                return Problem("the save digest is 16 hex digits");
            end.saveDigest = b;
        }
        replay.end = end;
        return Done(t);
    }

    Replay replay;
    size_t lineNumber = 0;
    bool sawMagic = false;
    bool inFrames = false;
    int64_t lastFrame = 0;
    std::set<std::string> seen;
    std::set<std::string> saveKeys;
    size_t saveBytes = 0;
    std::string problem;
};

// fmt prints a float in the shortest form that reads back as the same float: 0.02f gives 0.02, not
// 0.0199999996. A plain {} ignores the locale, so the decimal point is a dot whatever is set.
std::string Real(float v) {
    return fmt::format("{}", v);
}

}  // namespace

std::optional<Replay> ParseReplay(std::string_view text, std::string* error) {
    return Reader().Read(text, error);
}

std::optional<Replay> ReadReplayFile(const std::string& path, std::string* error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        if (error) *error = "cannot read it: " + ec.message();
        return std::nullopt;
    }
    // Checked before loading, so an oversized file is turned away without being read into memory.
    // Read makes the same test again for text that did not come from a file.
    if (size > replay_limits::MAX_BYTES) {
        if (error) *error = fmt::format("the file is over {} bytes", replay_limits::MAX_BYTES);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    // Catches a file that could not be opened: the stream has then failed without being at its
    // end.
    if (!in && !in.eof()) {
        if (error) *error = "cannot read it";
        return std::nullopt;
    }
    return ParseReplay(text, error);
}

// ---- writing ------------------------------------------------------------------------------

std::string FormatReplayHeader(const ReplayHeader& h) {
    std::string out = fmt::format("{} {}\n", MAGIC, FORMAT);
    if (!h.build.empty()) out += fmt::format("build {}\n", Quote(h.build));
    out += fmt::format("seed {}\nwindow {} {}\nstep {}\nnow {}\nzone {}\n", h.seed, h.screenWidth,
                       h.screenHeight, Real(h.step), h.now, h.zone);
    out += fmt::format("store {}\nads {} {}\n", StoreAnswerName(h.store), AdModeName(h.ads),
                       h.adTimings ? "timed" : "instant");
    // The ledger line goes out before its rows, because LedgerRowLine refuses a row that has no
    // ledger yet.
    if (h.ledger) {
        out += fmt::format("ledger {} {}\n", Quote(h.ledger->tag), h.ledger->nextSequence);
        for (const LedgerRow& r : h.ledger->rows)
            out += fmt::format("ledger-row {} {} {} {} {}\n", Quote(r.transactionId),
                               Quote(r.productId), LedgerStateName(r.state), r.created, r.updated);
    }
    for (const engine::PrefEntry& e : h.save) {
        std::string value;
        switch (e.kind) {
            case engine::PrefEntry::Kind::Int:
                value = std::to_string(e.intValue);
                break;
            case engine::PrefEntry::Kind::Float:
                value = Real(e.floatValue);
                break;
            case engine::PrefEntry::Kind::String:
                value = "\"\"";
                if (!e.text.empty()) value = Quote(e.text);
                break;
        }
        out += fmt::format("save {} {} {}\n", SaveKindName(e.kind), Quote(e.key), value);
    }
    return out;
}

// The event without its frame number and line end. The text goes out at full length and with any
// line breaks still in it, unlike in FormatReplayEvent.
std::string NoteText(const ReplayEvent& e) {
    std::string out(NameOf(e.kind));
    if (!e.text.empty()) out += " " + e.text;
    return out;
}

std::string FormatReplayEvent(const ReplayEvent& e) {
    using Kind = ReplayEvent::Kind;
    std::string line = fmt::format("{} {}", e.frame, NameOf(e.kind));
    switch (e.kind) {
        case Kind::Press:
        case Kind::Move:
        case Kind::Release:
            line += fmt::format(" {} {}", Real(e.position.x), Real(e.position.y));
            break;
        case Kind::Now:
            line += fmt::format(" {}", e.number);
            break;
        case Kind::Enter:
            line += fmt::format(" {} {}", e.level, e.subLevel);
            break;
        case Kind::Layouts:
            line += fmt::format(" {}", e.level);
            for (const LevelItem& item : e.layouts)
                line += fmt::format(" {}:{}", item.Lv, item.SubLv);
            break;
        case Kind::Seed:
            line += fmt::format(" {}", e.seed);
            break;
        case Kind::Buy:
            line += " " + Quote(e.text);
            break;
        case Kind::Focus:
            line += e.focused ? " gained" : " lost";
            break;
        case Kind::Resize:
            line += fmt::format(" {} {}", e.width, e.height);
            break;
        case Kind::Tap:
        case Kind::Result:
        case Kind::Store:
        case Kind::Ad:
            // A note is kept to one line whatever it says.
            if (!e.text.empty()) {
                // Cut to MAX_TEXT bytes because the reader refuses longer notes. A line break
                // inside would start a new line, which the reader would take for another entry, so
                // it becomes a space.
                std::string text = e.text.substr(0, replay_limits::MAX_TEXT);
                std::replace_if(
                    text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
                line += " " + text;
            }
            break;
    }
    return line + "\n";
}

std::string FormatReplayEnd(const ReplayEnd& end) {
    std::string line = fmt::format("{} end {}", end.frames, end.exitCode);
    if (!end.saveDigest.empty()) line += " " + end.saveDigest;
    return line + "\n";
}

// Events are written in the order they are held. They have to be in rising frame order already,
// with none later than the end's frame, or the reader answers that the frames go back.
std::string FormatReplay(const Replay& replay) {
    std::string out = FormatReplayHeader(replay.header);
    for (const ReplayEvent& e : replay.events) out += FormatReplayEvent(e);
    if (replay.end) out += FormatReplayEnd(*replay.end);
    return out;
}

// ---- the digest ---------------------------------------------------------------------------

std::string SaveDigest(const std::vector<engine::PrefEntry>& save) {
    // FNV-1a over key, kind and value of each entry in key order: equal saves, equal digests.
    std::vector<const engine::PrefEntry*> sorted;
    for (const engine::PrefEntry& e : save) sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(),
              [](const auto* a, const auto* b) { return a->key < b->key; });
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](std::string_view bytes) {
        for (char c : bytes) {
            // The cast keeps bytes above 0x7f from being sign-extended over all 64 bits where char
            // is signed, which would make the digest depend on the platform.
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3ull;
        }
        // An end mark after each field. Without it the fields ab, c and a, bc would feed in the
        // same bytes and give the same digest. UTF-8 text holds no 0xff byte, so the mark cannot
        // be mistaken for such text.
        h ^= 0xff;
        h *= 0x100000001b3ull;
    };
    for (const engine::PrefEntry* e : sorted) {
        mix(e->key);
        // The kind goes in as well, so an int 1 and a text "1" under the same key differ.
        mix(KIND_LETTERS.substr(static_cast<size_t>(e->kind), 1));
        switch (e->kind) {
            case engine::PrefEntry::Kind::Int:
                mix(std::to_string(e->intValue));
                break;
            case engine::PrefEntry::Kind::Float:
                // Hashes the printed form, the same one the file holds, so a float read back from
                // a replay gives the same digest.
                mix(Real(e->floatValue));
                break;
            case engine::PrefEntry::Kind::String:
                mix(e->text);
                break;
        }
    }
    // Padded with zeros to 16 digits, the exact length EndLine asks for.
    return fmt::format("{:016x}", h);
}

}  // namespace kerbside
