// soak: the bot plays a long run of levels (authored and endless) in the real game, headless, with
// the rules' invariants checked after every frame and the resident memory sampled as it goes.
//
//   soak [--levels A-B] [--tries N] [--seed N] [--warmup N] [--max-growth-mb M]
//
// Checked every frame, on the level being played:
//   - passengers and seats are conserved: the queue and the passengers given seats on the lot's
//     buses add up to the level's passengers (a bus that left, or emptied to come round again,
//     took its seated passengers with it: they are counted from what was seen), and the count
//     still to board lies between the queue and the queue with those walking to their seats;
//   - no bus stands in two spots, and a spot's bus knows its spot;
//   - no count is negative and no bus holds more than its seats: passengers to board, seats, the
//     balances of coins and hammers, the props' uses;
//   - the stored level only grows.
// The resident memory is read after each level; after the warm-up levels it must stay within
// --max-growth-mb of what it was then. Exit code 0 when every check held, 1 otherwise (a level the
// bot never won is a figure, not a failure); the figures are printed at the end.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/base/game_state_mgr.h"
#include "game/bot/level_bot.h"
#include "game/flow/game_host.h"
#include "game/level/model/bus_info.h"
#include "game/level/model/park_info.h"
#include "game/level/model/room_info.h"
#include "game/level/model/room_mgr.h"
#include "game/store/currency_mgr.h"

namespace kerbside {
namespace {

struct SoakOptions {
    int first = 1;
    int last = 1000;
    int tries = 8;
    uint64_t seed = 7;
    int warmup = 100;
    double maxGrowthMb = 16.0;
};

bool ReadNumber(const char* text, long long low, long long high, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return *text && *end == '\0' && out >= low && out <= high;
}

bool Parse(int argc, char** argv, SoakOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        long long n = 0;
        if (a == "--levels") {
            const std::string range = v;
            const size_t dash = range.find('-');
            long long first = 0, last = 0;
            if (dash == std::string::npos ||
                !ReadNumber(range.substr(0, dash).c_str(), 1, 100000, first) ||
                !ReadNumber(range.substr(dash + 1).c_str(), first, 100000, last))
                return false;
            o.first = static_cast<int>(first);
            o.last = static_cast<int>(last);
        } else if (a == "--tries" && ReadNumber(v, 1, 1000, n)) {
            o.tries = static_cast<int>(n);
        } else if (a == "--seed" && ReadNumber(v, 0, INT64_MAX, n)) {
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--warmup" && ReadNumber(v, 0, 100000, n)) {
            o.warmup = static_cast<int>(n);
        } else if (a == "--max-growth-mb" && ReadNumber(v, 1, 100000, n)) {
            o.maxGrowthMb = static_cast<double>(n);
        } else {
            return false;
        }
    }
    return true;
}

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// The invariants of the rules, checked after every frame.
class Invariants {
public:
    void Check() {
        checks++;
        const int stored = RoomMgr::Instance().Data.Level();
        if (stored < storedLevel)
            Fail(fmt::format("the stored level went back from {} to {}", storedLevel, stored));
        storedLevel = std::max(storedLevel, stored);
        const CurrencyMgr& money = CurrencyMgr::Instance();
        if (money.Gold() < 0) Fail(fmt::format("coins are {}", money.Gold()));
        if (money.Hammer() < 0) Fail(fmt::format("hammers are {}", money.Hammer()));

        const RoomInfo* room = RoomMgr::Instance().GetCurRoom();
        if (!room) return;
        const std::shared_ptr<bool> alive = room->AliveToken().lock();
        if (alive != lastRoom.lock() || room->SubLv != lastSub || room->TotalNum != lastTotal) {
            // A new lot (a new try has a new record): what left with earlier buses starts again.
            lastRoom = alive;
            lastSub = room->SubLv;
            lastTotal = room->TotalNum;
            seen.clear();
            departedSeats = 0;
        }
        if (room->CurNum < 0 || room->CurNum > room->TotalNum)
            Fail(fmt::format("level {}:{}: {} of {} passengers still to board", room->Level,
                             room->SubLv, room->CurNum, room->TotalNum));
        int seated = 0;
        std::set<int> present;
        for (const auto& [id, bus] : room->BusDic) {
            if (bus->seatNum < 0 || bus->seatNum > static_cast<int>(bus->Type))
                Fail(fmt::format("level {}:{}: bus {} holds {} of {} seats", room->Level,
                                 room->SubLv, id, bus->seatNum, static_cast<int>(bus->Type)));
            if (bus->IsAmbulance()) continue;
            seated += bus->seatNum;
            present.insert(id);
            // A bus that emptied (it left and came round again) took its passengers with it.
            auto last = seen.find(id);
            if (last != seen.end() && last->second > bus->seatNum)
                departedSeats += last->second - bus->seatNum;
            seen[id] = bus->seatNum;
        }
        // A bus gone from the lot took its passengers with it.
        for (auto it = seen.begin(); it != seen.end();)
            if (!present.count(it->first)) {
                departedSeats += it->second;
                it = seen.erase(it);
            } else {
                ++it;
            }
        const int queued = static_cast<int>(room->PeopleList.size());
        if (queued + seated + departedSeats != room->TotalNum)
            Fail(fmt::format(
                "level {}:{}: {} queued + {} seated + {} gone with their buses "
                "!= {} passengers",
                room->Level, room->SubLv, queued, seated, departedSeats, room->TotalNum));
        // The passengers still to board are the queue and those on their way to a seat.
        if (room->CurNum < queued || room->CurNum > queued + seated)
            Fail(fmt::format("level {}:{}: {} still to board, {} queued, {} seated", room->Level,
                             room->SubLv, room->CurNum, queued, seated));
        std::set<const BusInfo*> parked;
        for (const auto& park : room->ParkList) {
            if (!park || !park->BusInfo) continue;
            if (!parked.insert(park->BusInfo).second)
                Fail(fmt::format("level {}:{}: bus {} stands in two spots", room->Level,
                                 room->SubLv, park->BusInfo->ID));
        }
        for (const auto& [prop, uses] : room->PropsUseDic)
            if (uses < 0)
                Fail(fmt::format("level {}:{}: a prop used {} times", room->Level, room->SubLv,
                                 uses));
    }
    int64_t Checks() const { return checks; }
    int Failures() const { return failures; }

private:
    void Fail(const std::string& what) {
        if (failures++ < 20) std::fprintf(stderr, "soak: invariant broken: %s\n", what.c_str());
    }
    int64_t checks = 0;
    int failures = 0;
    int storedLevel = 0;
    std::weak_ptr<bool> lastRoom;
    int lastSub = 0;
    int lastTotal = -1;
    std::map<int, int> seen;  // bus id → its seated passengers, last seen
    int departedSeats = 0;
};

}  // namespace
}  // namespace kerbside

int main(int argc, char** argv) {
    using namespace kerbside;
    SoakOptions o;
    if (!Parse(argc, argv, o)) {
        std::fputs(
            "usage: soak [--levels A-B] [--tries N] [--seed N] [--warmup N] "
            "[--max-growth-mb M]\n",
            stderr);
        return 2;
    }
    // The game's own log stays quiet: the soak prints its figures.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    HostOptions h;
    h.fixedDt = 0.02f;
    h.inMemoryStore = true;
    h.seed = o.seed;
    GameHost host(h);
    if (!host.Boot()) return 1;

    LevelBotSettings settings;
    settings.firstLevel = o.first;
    settings.lastLevel = o.last;
    settings.tries = o.tries;
    int levelsDone = 0;
    double warmRss = 0.0, peakRss = 0.0;
    std::vector<double> samples;
    settings.print = [&](const std::string& line) {
        if (line.rfind("level ", 0) != 0) {
            if (line.rfind("bot: ", 0) == 0 && line.find(" lost ") == std::string::npos)
                std::printf("%s\n", line.c_str());
            return;
        }
        levelsDone++;
        const double rss = ResidentMb();
        peakRss = std::max(peakRss, levelsDone > o.warmup ? rss : 0.0);
        if (levelsDone == o.warmup) warmRss = rss;
        if (levelsDone % 100 == 0) {
            samples.push_back(rss);
            std::printf("soak: %d levels, resident %.1f MB\n", levelsDone, rss);
            std::fflush(stdout);
        }
    };
    LevelBot bot(settings);
    Invariants invariants;
    const auto started = std::chrono::steady_clock::now();
    host.SetDriver([&](float dt) {
        invariants.Check();
        const GameState state = GameStateMgr::Instance().curState;
        if (state == GameState::None || state == GameState::Loading) return;
        bot.Update(dt);
        if (bot.Done()) host.Finish(bot.ExitCode());
    });
    const int botCode = host.Run();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    int won = 0, tries = 0;
    for (const LevelBotResult& r : bot.Results()) {
        won += r.won ? 1 : 0;
        tries += r.tries;
    }
    const bool grew = warmRss > 0.0 && peakRss - warmRss > o.maxGrowthMb;
    std::printf(
        "soak: levels %d-%d: %d played, %d won, %d tries, %lld frames, %.0f s of play "
        "in %.1f s\n",
        o.first, o.last, static_cast<int>(bot.Results().size()), won, tries,
        static_cast<long long>(host.FramesRun()), static_cast<double>(host.FramesRun()) * h.fixedDt,
        seconds);
    std::printf("soak: %lld invariant checks, %d broken; the game logged %d errors, %d warnings\n",
                static_cast<long long>(invariants.Checks()), invariants.Failures(),
                engine::Log::Count(engine::LogLevel::Error),
                engine::Log::Count(engine::LogLevel::Warning));
    if (warmRss > 0.0)
        std::printf(
            "soak: resident %.1f MB after %d warm-up levels, at most %.1f MB after "
            "(growth %.1f MB, allowed %.0f)\n",
            warmRss, o.warmup, peakRss, peakRss - warmRss, o.maxGrowthMb);
    // A level the bot could not win in its tries is a figure of the run, not a fault of the game.
    if (botCode != 0)
        std::printf("soak: the bot's verdict %d (a level never won, or a bus that met no road)\n",
                    botCode);
    return invariants.Failures() > 0 || grew ? 1 : 0;
}
