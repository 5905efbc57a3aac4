#include "app/options.h"

#include <algorithm>
#include <cstdlib>

namespace kerbside {
namespace {

bool ReadInt(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0') return false;
    out = v;
    return true;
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
    if (a < 1 || b < a || b > 100000) return false;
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
    if (l < 1 || l > 100000 || s < 0 || s > 3) return false;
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
           "                [--bot --levels A-B [--tries N]] [--layouts L:S,L:S,L:S]\n"
           "                [--city [--hammers N] [--building N] [--piggy] [--smash]]\n";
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
        } else if (a == "--city") {
            o.city = true;
        } else if (a == "--piggy") {
            o.piggy = true;
        } else if (a == "--smash") {
            o.piggy = o.smash = true;
        } else if (a == "--hammers") {
            if (!value() || !ReadInt(v, n) || n < 0 || n > 100000)
                return fail("--hammers needs a number of hammers from 0 to 100000");
            o.hammers = static_cast<int>(n);
        } else if (a == "--building") {
            if (!value() || !ReadInt(v, n) || n < 1 || n > 100000)
                return fail("--building needs a building number from 1");
            o.building = static_cast<int>(n);
        } else if (a == "--frames") {
            if (!value() || !ReadInt(v, n) || n < 0)
                return fail("--frames needs a whole number of frames");
            o.frames = n;
        } else if (a == "--fixed-dt") {
            if (!value()) return fail("--fixed-dt needs seconds");
            char* end = nullptr;
            float s = std::strtof(v.c_str(), &end);
            if (*end != '\0' || !(s > 0.f) || s > 10.f)
                return fail("--fixed-dt needs seconds above 0 (at most 10)");
            o.fixedDt = s;
        } else if (a == "--data-dir") {
            if (!value() || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--resources") {
            if (!value() || v.empty()) return fail("--resources needs a folder");
            o.resourceRoots.push_back(v);
        } else if (a == "--seed") {
            if (!value() || !ReadInt(v, n)) return fail("--seed needs a whole number");
            o.seed = static_cast<uint64_t>(n);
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
    if (o.city && (o.bot || o.level > 0)) return fail("--city goes with neither --bot nor --level");
    if ((o.hammers > 0 || o.building > 0 || o.piggy) && !o.city)
        return fail("--hammers, --building, --piggy and --smash go with --city");
    return o;
}

HostOptions HostOptionsOf(const GameOptions& o) {
    HostOptions h;
    h.window = !o.headless;
    h.windowWidth = o.windowWidth;
    h.windowHeight = o.windowHeight;
    h.fixedDt = o.fixedDt;
    h.maxFrames = o.frames;
    h.dataDir = o.dataDir;
    h.resourceRoots = o.resourceRoots;
    h.seed = o.seed;
    h.screenshot = o.screenshot;
    return h;
}

}  // namespace kerbside
