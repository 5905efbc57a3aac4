/*
 * Turns the command line into a GameOptions and that into the settings the game host starts with.
 * The small readers at the top each check one kind of value in full, including its range, and
 * report success as a bool. ParseOptions walks the arguments from left to right, stops at the
 * first bad one with a message, and checks which flags go together after the walk, so their order
 * does not matter there. HostOptionsOf then fills in the defaults that depend on more than one
 * flag.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>

#include "game/base/date_time.h"
#include "game/base/text_format.h"
#include "game/data/content_limits.h"
#include "game/sdk/halt_point.h"
#include "game/store/iap_data.h"

namespace kerbside {
namespace {

// A decimal whole number and nothing else: no sign but "-", no spaces, no overflow.
bool ReadInt(const std::string& text, int64_t& out) {
    // from_chars stops at the first character it cannot use, so "12x" reads 12 with `at` on the x,
    // and the comparison with `end` refuses it. By then `out` already holds 12, so callers must
    // not use it after a false return.
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && at == end;
}

bool ReadUnsigned(const std::string& text, uint64_t& out) {
    // Seeds use the whole unsigned 64-bit range, which ReadInt cannot hold. For an unsigned type
    // from_chars accepts no minus sign, so "-1" is refused and does not wrap to a huge number.
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && at == end;
}

// "A-B" or "A"; both at least 1 and A <= B.
bool ReadRange(const std::string& text, int& first, int& last) {
    // The split is at the first dash: "3-7" gives 3 and 7. "-5" leaves nothing before the dash and
    // is refused as an empty number, while "3--7" reads -7 as its end and fails the order test
    // below.
    const size_t dash = text.find('-');
    int64_t a = 0, b = 0;
    if (dash == std::string::npos) {
        if (!ReadInt(text, a)) return false;
        b = a;
    } else if (!ReadInt(text.substr(0, dash), a) || !ReadInt(text.substr(dash + 1), b)) {
        return false;
    }
    // With a at least 1 and b no smaller than a, checking b against the upper limit covers both
    // ends.
    if (a < 1 || b < a || b > limits::MAX_LEVEL) return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

// "L" or "L:S".
bool ReadLevel(const std::string& text, int& level, int& sub) {
    // Without a colon, substr takes the whole text and s stays 0, so "12" is level 12 with
    // sub-level 0. "12:" is refused, because the part after the colon is empty. The caller's
    // variables are written after every check has passed.
    const size_t colon = text.find(':');
    int64_t l = 0, s = 0;
    if (!ReadInt(text.substr(0, colon), l)) return false;
    if (colon != std::string::npos && !ReadInt(text.substr(colon + 1), s)) return false;
    if (l < 1 || l > limits::MAX_LEVEL || s < 0 || s > limits::MAX_SUB_LEVELS) return false;
    level = static_cast<int>(l);
    sub = static_cast<int>(s);
    return true;
}

// "L:S" items separated by commas, one to three of them.
bool ReadLayouts(const std::string& text, std::vector<LevelItem>& out) {
    out.clear();
    size_t at = 0;
    // The test is <= so that an empty last item is seen too: "4:1," comes round once more with
    // empty text and is refused, as is an empty list. For "4:1,5:2", seven characters long, the
    // commas are taken at 3 and then at the end, 7; `at` becomes 8 and the loop ends.
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        int level = 0, sub = 0;
        // A full list refuses a fourth item before reading it. ReadLevel lets a missing sub-level
        // through as 0, so the last test is what makes S compulsory here.
        if (out.size() == 3 || !ReadLevel(text.substr(at, comma - at), level, sub) || sub < 1)
            return false;
        out.push_back({level, sub});
        at = comma + 1;
    }
    return !out.empty();
}

// Product ids of the catalogue, comma separated, at most 1000.
bool ReadProducts(const std::string& text, std::vector<std::string>& out, std::string& bad) {
    out.clear();
    size_t at = 0;
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string id = text.substr(at, comma - at);
        const auto& catalogue = IAPCatalogue();
        if (out.size() == 1000 || std::none_of(catalogue.begin(), catalogue.end(),
                                               [&](const IAPData& d) { return d.id == id; })) {
            bad = id;
            return false;
        }
        // Repeated ids are kept in the order given, so one product can be bought several times in
        // a run.
        out.push_back(id);
        at = comma + 1;
    }
    return !out.empty();
}

// A Unix time in seconds, or "+Nd" / "-Nd": that many days from the real now.
bool ReadNow(const std::string& text, int64_t& out) {
    int64_t n = 0;
    // More than two characters means there is something between the sign and the d; "+d" falls
    // through to the plain number below and fails there. The sign is cut off before reading, so
    // "+-3d" leaves "-3", which the n < 0 test refuses.
    if (text.size() > 2 && (text[0] == '+' || text[0] == '-') && text.back() == 'd') {
        if (!ReadInt(text.substr(1, text.size() - 2), n) || n < 0 || n > 36500) return false;
        // A day is 86400 seconds: "+3d" adds 259200 and "-2d" takes off 172800. The product is
        // worked out in 64 bits, which the limit of 36500 days needs, since it comes to
        // 3153600000.
        out = WallClock::UnixSeconds() + (text[0] == '-' ? -n : n) * 86400;
        return true;
    }
    if (!ReadInt(text, n) || n < 0 || n > limits::MAX_STAMP) return false;
    out = n;
    return true;
}

}  // namespace

// One literal joined from many pieces, so the pointer stays valid for the whole run and is not to
// be freed. The text is not generated from the parser: a flag or limit changed in ParseOptions has
// to be changed here by hand.
const char* UsageText() {
    return "usage: kerbside [--headless] [--frames N] [--fixed-dt S] [--data-dir DIR] [--resources "
           "DIR]\n"
           "                [--seed N] [--screenshot FILE.png] [--window WxH] [--level L[:S]]\n"
           "                [--bot --levels A-B [--tries N] [--real-time]] [--layouts "
           "L:S,L:S,L:S]\n"
           "                [--store=ask|buy|later|decline|cancel|unavailable] [--buy ID[,ID...]]\n"
           "                [--halt-at pending|purchased|granted|consume|won|claim[:N]]\n"
           "                [--now T|+Nd|-Nd] [--ads=watch|skip|unloaded|failshow|ask]\n"
           "                [--city [--hammers N] [--building N] [--piggy] [--smash] [--noads]]\n"
           "       kerbside --replay FILE [--headless] [--screenshot FILE.png] [--resources DIR]\n"
           "\n"
           "  --replay FILE plays a replay back (the data folder's replays/ keeps the last runs;\n"
           "                docs/replays.md); exit code 2 for a file that is not a replay, 3 when\n"
           "                the run differs from its recording\n"
           "  --store A     how the desktop store answers purchases: ask the player in its dialog\n"
           "                (the default with a window), buy (the default headless), later (the\n"
           "                payment stays pending until a later start), decline, cancel, or\n"
           "                unavailable (the store cannot be reached)\n"
           "  --buy IDS     buys these products one after another once the game has started, as a\n"
           "                selling screen would (catalogue ids, comma separated)\n"
           "  --halt-at P   the process kills itself (SIGKILL) the N-th time (default 1) a "
           "purchase\n"
           "                reaches P: pending (a deferred payment recorded), purchased (a "
           "payment\n"
           "                recorded), granted (its grant stored), consume (before the store\n"
           "                consumes it), won (in the middle of storing a won level), claim (in\n"
           "                the middle of paying a win's coins); for tests of what survives a "
           "kill\n"
           "  --now T       the game's clock starts at Unix time T, or N days from now (+Nd, "
           "-Nd)\n"
           "  --ads M       what the desktop's adverts do: watch (play to the end by themselves, "
           "the\n"
           "                default headless), skip (closed at once, paying nothing), unloaded "
           "(never\n"
           "                load), failshow (fail to show), ask (the player decides; the default\n"
           "                with a window)\n";
}

std::optional<GameOptions> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    GameOptions o;
    std::vector<std::string> given;
    // Returning through this stores the message, if the caller wants one, and yields the empty
    // result in a single statement.
    auto fail = [&](const std::string& why) -> std::optional<GameOptions> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::string v;
        // "--flag=value" is read as "--flag value".
        std::optional<std::string> attached;
        // Only the first "=" splits, so "--data-dir=a=b" gives the value "a=b". Arguments that do
        // not begin with "--" are left whole.
        if (const size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            attached = a.substr(eq + 1);
            a = a.substr(0, eq);
        }
        // Call this at most once per flag, since a call without an attached value moves `i` on to
        // the next argument. That argument is taken whatever it looks like: "--data-dir --bot"
        // names a folder "--bot". Resetting `attached` marks the value as used for the check at
        // the end of the loop.
        auto value = [&]() {
            if (attached) {
                v = *attached;
                attached.reset();
                return true;
            }
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        int64_t n = 0;
        // Recorded after any "=value" is cut off, so the replay check below can compare bare flag
        // names.
        given.push_back(a);
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--real-time") {
            o.realTime = true;
        } else if (a == "--city") {
            o.city = true;
        } else if (a == "--piggy") {
            o.piggy = true;
        } else if (a == "--smash") {
            // CityDemo starts the smash from within its piggy bank branch, so a smash without the
            // pig would do nothing. It also lets the check for --city below test piggy alone.
            o.piggy = o.smash = true;
        } else if (a == "--noads") {
            o.noAds = true;
        } else if (a == "--hammers") {
            if (!value() || !ReadInt(v, n) || n < 0 || n > 100000)
                return fail("--hammers needs a number of hammers from 0 to 100000");
            o.hammers = static_cast<int>(n);
        } else if (a == "--building") {
            if (!value() || !ReadInt(v, n) || n < 1 || n > 100000)
                return fail("--building needs a building number from 1");
            o.building = static_cast<int>(n);
        } else if (a == "--frames") {
            if (!value() || !ReadInt(v, n) || n < 0 || n > MAX_FRAMES)
                return fail("--frames needs a whole number of frames from 0 to 1000000000");
            o.frames = n;
        } else if (a == "--fixed-dt") {
            float s = 0.f;
            // Much shorter frames would take for ever to play a level; much longer ones would
            // jump past what the game checks each frame.
            if (!value() || !ParseRealText(v, s) || s < MIN_FIXED_DT || s > MAX_FIXED_DT)
                return fail("--fixed-dt needs seconds from 0.001 to 0.1");
            o.fixedDt = s;
        } else if (a == "--data-dir") {
            if (!value() || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--resources") {
            if (!value() || v.empty()) return fail("--resources needs a folder");
            // Each use adds a folder, in the order given, whereas a repeated --data-dir replaces
            // the earlier one.
            o.resourceRoots.push_back(v);
        } else if (a == "--seed") {
            uint64_t seed = 0;
            if (!value() || !ReadUnsigned(v, seed))
                return fail("--seed needs a whole number from 0 to 18446744073709551615");
            o.seed = seed;
        } else if (a == "--screenshot") {
            if (!value() || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (a == "--window") {
            // A missing value also gives npos, so the one test below covers both that and a text
            // without an "x". "540x960" splits at position 3 into 540 and 960.
            const size_t x = value() ? v.find('x') : std::string::npos;
            int64_t w = 0, h = 0;
            if (x == std::string::npos || !ReadInt(v.substr(0, x), w) ||
                !ReadInt(v.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192)
                return fail("--window needs WIDTHxHEIGHT in pixels");
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a == "--level") {
            if (!value() || !ReadLevel(v, o.level, o.subLevel))
                return fail("--level needs L or L:S (S from 1 to 3)");
        } else if (a == "--levels") {
            if (!value() || !ReadRange(v, o.botFirst, o.botLast)) return fail("--levels needs A-B");
        } else if (a == "--tries") {
            if (!value() || !ReadInt(v, n) || n < 1 || n > 1000)
                return fail("--tries needs a number from 1");
            o.botTries = static_cast<int>(n);
        } else if (a == "--layouts") {
            if (!value() || !ReadLayouts(v, o.layouts))
                return fail("--layouts needs one to three L:S items, comma separated");
        } else if (a == "--store") {
            // A missing value and an unknown word both end as an empty optional and share one
            // message.
            std::optional<StoreAnswer> answer = value() ? ParseStoreAnswer(v) : std::nullopt;
            if (!answer)
                return fail("--store needs one of ask, buy, later, decline, cancel, unavailable");
            o.store = answer;
        } else if (a == "--buy") {
            // Stays empty when the value itself is missing, and the message then leaves out the
            // part naming a product.
            std::string bad;
            if (!value() || !ReadProducts(v, o.buy, bad))
                return fail("--buy needs product ids of the catalogue, comma separated" +
                            (bad.empty() ? std::string() : " (no product " + bad + ")"));
        } else if (a == "--halt-at") {
            // "won:3" gives the name "won" and the count 3; "won" alone leaves colon at npos, so
            // the name is the whole text and the count stays 1.
            const size_t colon = value() ? v.find(':') : std::string::npos;
            const std::string name = v.substr(0, colon);
            int64_t count = 1;
            if (!IsHaltPointName(name) ||
                (colon != std::string::npos &&
                 (!ReadInt(v.substr(colon + 1), count) || count < 1 || count > 100000)))
                return fail(
                    "--halt-at needs pending, purchased, granted, consume, won or claim, and :N");
            o.haltAt = name;
            o.haltCount = static_cast<int>(count);
        } else if (a == "--now") {
            int64_t when = 0;
            if (!value() || !ReadNow(v, when))
                return fail("--now needs a Unix time in seconds, or +Nd / -Nd days from now");
            o.now = when;
        } else if (a == "--ads") {
            const std::optional<AdMode> mode = value() ? ParseAdMode(v) : std::nullopt;
            if (!mode) return fail("--ads needs watch, skip, unloaded, failshow or ask");
            o.ads = mode;
        } else if (a == "--replay") {
            if (!value() || v.empty()) return fail("--replay needs a replay file");
            o.replay = v;
        } else {
            return fail("unknown flag " + a);
        }
        // A value still attached means the branch never asked for one, so "--headless=1" is
        // refused instead of having its "1" quietly dropped.
        if (attached) return fail(a + " takes no value");
    }
    // Checked from the list of flags rather than from the options, so a flag given with its
    // default value, such as "--tries 5", is refused as well.
    if (!o.replay.empty())
        for (const std::string& flag : given)
            if (flag != "--replay" && flag != "--headless" && flag != "--resources" &&
                flag != "--screenshot")
                return fail("--replay plays a recorded run as it was: " + flag +
                            " does not go with it");
    // ReadLevel accepts no level below 1, so a level above 0 means that --level was given.
    if (o.city && (o.bot || o.level > 0)) return fail("--city goes with neither --bot nor --level");
    if ((o.hammers > 0 || o.building > 0 || o.piggy || o.noAds) && !o.city)
        return fail("--hammers, --building, --piggy, --smash and --noads go with --city");
    return o;
}

// Level, bot range, layouts, city and purchases are not passed on here: main gives them to the
// level flow and the purchase script. It also applies the clock and the halt point itself, and
// adds a loaded replay to the result.
HostOptions HostOptionsOf(const GameOptions& o) {
    HostOptions h;
    h.window = !o.headless;
    h.windowWidth = o.windowWidth;
    h.windowHeight = o.windowHeight;
    // 0 means the real clock, and the bot's step replaces nothing but that: --bot alone gets 0.02,
    // while --bot --fixed-dt 0.05 keeps 0.05.
    h.fixedDt = o.fixedDt;
    // The bot plays as fast as the machine allows unless it is to be watched at play speed.
    if (o.bot && h.fixedDt == 0.f && !o.realTime) h.fixedDt = BOT_FIXED_DT;
    h.maxFrames = o.frames;
    h.dataDir = o.dataDir;
    h.resourceRoots = o.resourceRoots;
    h.seed = o.seed;
    h.screenshot = o.screenshot;
    h.adMode = o.ads;
    // An explicit --store wins in either mode. Otherwise a headless run buys, as it has no window
    // in which to ask.
    h.storeAnswer = o.store.value_or(o.headless ? StoreAnswer::Buy : StoreAnswer::Ask);
    // A run that plays a replay back is not recorded in its turn.
    h.recordReplay = o.replay.empty();
    return h;
}

}  // namespace kerbside
