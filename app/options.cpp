#include "app/options.h"

#include <algorithm>
#include <charconv>

#include "game/base/text_format.h"
#include "game/data/content_limits.h"

namespace kerbside {
namespace {

// A decimal whole number and nothing else: no sign but "-", no spaces, no overflow.
bool ReadInt(const std::string& text, int64_t& out) {
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && at == end;
}

bool ReadUnsigned(const std::string& text, uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && at == end;
}

// "A-B" or "A"; both at least 1 and A <= B.
bool ReadRange(const std::string& text, int& first, int& last) {
    const size_t dash = text.find('-');
    int64_t a = 0, b = 0;
    if (dash == std::string::npos) {
        if (!ReadInt(text, a)) return false;
        b = a;
    } else if (!ReadInt(text.substr(0, dash), a) || !ReadInt(text.substr(dash + 1), b)) {
        return false;
    }
    if (a < 1 || b < a || b > limits::MAX_LEVEL) return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

// "L" or "L:S".
bool ReadLevel(const std::string& text, int& level, int& sub) {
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
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        int level = 0, sub = 0;
        if (out.size() == 3 || !ReadLevel(text.substr(at, comma - at), level, sub) || sub < 1)
            return false;
        out.push_back({level, sub});
        at = comma + 1;
    }
    return !out.empty();
}

}  // namespace

const char* UsageText() {
    return "usage: kerbside [--headless] [--frames N] [--fixed-dt S] [--data-dir DIR] [--resources "
           "DIR]\n"
           "                [--seed N] [--screenshot FILE.png] [--window WxH] [--level L[:S]]\n"
           "                [--bot --levels A-B [--tries N] [--real-time]] [--layouts "
           "L:S,L:S,L:S]\n";
}

std::optional<GameOptions> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    GameOptions o;
    auto fail = [&](const std::string& why) -> std::optional<GameOptions> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        auto value = [&]() {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        int64_t n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--real-time") {
            o.realTime = true;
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
        } else {
            return fail("unknown flag " + a);
        }
    }
    return o;
}

HostOptions HostOptionsOf(const GameOptions& o) {
    HostOptions h;
    h.window = !o.headless;
    h.windowWidth = o.windowWidth;
    h.windowHeight = o.windowHeight;
    h.fixedDt = o.fixedDt;
    // The bot plays as fast as the machine allows unless it is to be watched at play speed.
    if (o.bot && h.fixedDt == 0.f && !o.realTime) h.fixedDt = BOT_FIXED_DT;
    h.maxFrames = o.frames;
    h.dataDir = o.dataDir;
    h.resourceRoots = o.resourceRoots;
    h.seed = o.seed;
    h.screenshot = o.screenshot;
    return h;
}

}  // namespace kerbside
