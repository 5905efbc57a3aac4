/*
 * Measures how winnable a sub-level is by playing it many times through the game's own model,
 * without a window. The constructor boots one game host, which then serves all calls of Play. Play
 * sets up a room for each try, then repeats one step: work out which buses can leave, describe
 * that to the bot planner, and tap a bus or bump a barrier until the room stops playing or no move
 * is left. Room, game state, random source and resource folders are process-wide singletons, so
 * calls must not overlap. WriteLevelFiles stores a sub-level under the names it is looked up by.
 */
#include "tools/leveldesigner/playtest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "game/base/co_delegator.h"
#include "game/base/game_state_mgr.h"
#include "game/base/tool_mgr.h"
#include "game/bot/bot_planner.h"
#include "game/data/table_rows.h"
#include "game/flow/game_host.h"
#include "game/level/model/room_mgr.h"
#include "game/level/sim/level_simulator.h"
#include "tools/leveldesigner/lot_geometry.h"

namespace kerbside::designer {

// `roots` is kept beside the host because Play switches the global resource folders to it for each
// run.
struct Playtester::Impl {
    std::vector<std::string> roots;
    std::unique_ptr<GameHost> host;
};

Playtester::Playtester(std::vector<std::string> roots, int maxLevel)
    : impl(std::make_unique<Impl>()) {
    // The game's own content (sounds the model asks for) comes after the level folders.
    roots.push_back(KERBSIDE_SOURCE_RESOURCES);
    // Copied before the move into the options below, which leaves the parameter empty.
    impl->roots = roots;
    HostOptions options;
    options.inMemoryStore = true;
    options.resourceRoots = std::move(roots);
    options.fixedDt = 1.f / 60.f;
    // No 3D and no windows: the simulator answers for the scene at once, and nobody looks.
    options.levelSimulator = true;
    options.simulatorMode = AnswerMode::AtOnce;
    options.interface = false;
    // Every level the designer may play is an authored one with room for three sub-levels; the
    // sub-level played is made the level's last, so a win ends the level.
    options.afterTables = [maxLevel] {
        SetLevelRows(maxLevel, 3);
        SetBuildingRows({{1, 1000000, 1000000, 10, 50}});
    };
    impl->host = std::make_unique<GameHost>(std::move(options));
    impl->host->Boot();
    impl->host->RunStartUp();
}

// Defined here, where Impl is complete; unique_ptr could not delete it from the header.
Playtester::~Playtester() = default;

namespace {

// A broken bus still stands in the way of others, although only a waiting one can be sent.
bool OnLot(const BusInfo& bus) {
    return bus.Status == BusStatus::Wait || bus.Status == BusStatus::Broken;
}

}  // namespace

// `map` supplies the geometry while the model reads its own files by level and fileSub, so both
// must describe the same layout: bus ids from LotScene are used directly to look up buses in the
// room.
PlayStats Playtester::Play(int level, int sub, int fileSub, const LevelMap& map, int tries,
                           uint64_t seed) {
    PlayStats stats;
    LevelSimulator& scene = *impl->host->Simulator();
    // The caller's folders are put back at the end. Leaving the loop by break reaches that line,
    // but a return in between would not.
    const std::vector<std::string> callerRoots = engine::Resources::Roots();
    engine::Resources::SetRoots(impl->roots);
    LotScene lot(map);
    const int busCount = lot.BusCount();
    // Ids start at 1, so slot 0 stays unused. The casts are made once with the lot full; later
    // moves only ask which of the listed obstacles are still there.
    std::vector<WayOut> ways(static_cast<size_t>(busCount) + 1);
    bool hasBelt = false;
    for (int id = 1; id <= busCount; ++id) {
        if (lot.PlaceOf(id) == PlaceEnum::Conveyor)
            hasBelt = true;
        else
            ways[static_cast<size_t>(id)] = lot.Cast(id);
    }
    std::mt19937 bumps(static_cast<uint32_t>(seed * 2654435761u + 17u));
    long totalTaps = 0;
    // The log counts for the whole process, so only the difference belongs to this run.
    const int errorsBefore = engine::Log::Count(engine::LogLevel::Error);

    for (int t = 0; t < tries; ++t) {
        // Each try has its own seed, so its queue does not depend on how the tries before it went.
        // Seed 5 gives 5, 7924, 15843 and so on.
        ToolMgr::Instance().Seed(seed + static_cast<uint64_t>(t) * 7919u);
        scene.ClearWayOut();
        // Each try starts from the level screen, as a retry does.
        GameStateMgr::Instance().curState = GameState::Battle;
        RoomMgr::Instance().InitRomByLevel(level);
        RoomInfo* room = RoomMgr::Instance().GetCurRoom();
        if (!room) break;
        // The last try's delayed steps (a failure being confirmed) belong to a room that is gone:
        // let them run out now, as no-ops, rather than pile up.
        engine::Clock().Advance(5.f);
        CoDelegator::TickAll(engine::Clock());
        room->SubLv = sub;
        room->SubMax = sub;
        // The files may be stored under another number than the sub-level is played as.
        room->RandomSubLv = fileSub;
        room->CountAmbulanceTime();
        scene.Settle();
        lot.ResetPresence();
        // A barrier's strength is tracked only here. With 10 to 25 off 100 a bump, it falls after
        // 4 to 10 bumps.
        std::vector<int> barrierHp(map.Barrier.size(), 100);
        // Once a hidden bus has been free to leave, its colour stays known for the rest of the
        // try, even if its way closes again.
        std::vector<bool> revealed(static_cast<size_t>(busCount) + 1, false);
        bool stuck = false;
        int taps = 0;
        // The limit ends a try that makes no progress. Such a try counts in `tries`, but as
        // neither won nor stuck.
        for (int move = 0; move < 2000; ++move) {
            if (RoomMgr::Instance().GetCurRoom() != room ||
                room->LevelGameState != LevelGameState::Playing)
                break;
            auto busAt = [&](int id) { return room->GetBus(id); };
            auto gone = [&](int id) {
                const BusInfo* b = busAt(id);
                return !b || !OnLot(*b);
            };
            // Only the belt asks the lot about its present state; the other buses go by the casts
            // recorded above. Without a belt this update can be skipped.
            if (hasBelt) {
                for (int id = 1; id <= busCount; ++id)
                    if (lot.PlaceOf(id) == PlaceEnum::Normal) lot.SetBusPresent(id, !gone(id));
                for (size_t i = 0; i < barrierHp.size(); ++i)
                    lot.SetBarrierPresent(static_cast<int>(i), barrierHp[i] > 0);
            }
            // Which buses a player could send now, and which wait only for a barrier to break.
            BotBoard board;
            // 0 stands for none here and in `batterer` and `chosen`, which works because ids start
            // at 1.
            int ambulance = 0;
            int batterer = 0;
            size_t battererAt = 0;
            for (int id = 1; id <= busCount; ++id) {
                BusInfo* bus = busAt(id);
                if (!bus || bus->Status != BusStatus::Wait) continue;
                const PlaceEnum place = lot.PlaceOf(id);
                if (place == PlaceEnum::Cheku) {
                    bool front = true;
                    // Lower ids stand nearer the exit. With 7, 8 and 9 in one garage and 7 gone, 8
                    // is the front bus and 9 is kept off the board.
                    for (int other = 1; other < id; ++other)
                        if (lot.PlaceOf(other) == PlaceEnum::Cheku &&
                            lot.GarageOf(other) == lot.GarageOf(id) && !gone(other) &&
                            busAt(other)->Status == BusStatus::Wait)
                            front = false;
                    if (!front) {
                        scene.SetWayOut(id, false);
                        continue;
                    }
                }
                // Blockers above zero are bus ids; the negative ones mark other obstacles: -1 the
                // belt's column, -2 a garage or no road, -3 a standing barrier. The bus is free
                // only if the list is empty.
                BotBus b;
                b.id = id;
                b.color = bus->Color;
                b.seats = static_cast<int>(bus->Type);
                bool barrierOnly = false;
                if (place == PlaceEnum::Conveyor) {
                    if (!lot.BeltColumnFree()) b.blockers.push_back(-1);
                } else {
                    const WayOut& w = ways[static_cast<size_t>(id)];
                    for (int other : w.buses)
                        if (!gone(other)) b.blockers.push_back(other);
                    if (w.garage || !w.roadAhead) b.blockers.push_back(-2);  // never free
                    bool barrierUp = false;
                    for (int bi : w.barriers)
                        if (barrierHp[static_cast<size_t>(bi)] > 0) barrierUp = true;
                    if (barrierUp) {
                        // Must be read before -3 is added, or the list would never be empty.
                        barrierOnly = b.blockers.empty();
                        b.blockers.push_back(-3);
                    }
                }
                const bool free = b.blockers.empty();
                scene.SetWayOut(id, free);
                if (free) revealed[static_cast<size_t>(id)] = true;
                b.colorKnown = !lot.AttrOf(id).IsHide || revealed[static_cast<size_t>(id)];
                if (bus->IsAmbulance()) {
                    if (free && !ambulance) ambulance = id;
                    continue;  // it fetches a patient, it takes no spot
                }
                if (barrierOnly) {
                    // The bus behind a barrier that the queue wants soonest is the one to free.
                    size_t at = 0;
                    // A colour missing from the queue leaves `at` at the queue's length, so that
                    // bus comes last. With a queue of red, red, blue, a red bus scores 0 and beats
                    // a blue one at 2. On a tie the lower id stays.
                    while (at < room->PeopleList.size() &&
                           room->PeopleList[at]->Color != bus->Color)
                        ++at;
                    if (!batterer || at < battererAt) {
                        batterer = id;
                        battererAt = at;
                    }
                }
                board.lot.push_back(std::move(b));
            }
            for (PeopleInfo* p : room->PeopleList) board.queue.push_back(p->Color);
            for (const auto& spot : room->ParkList) {
                if (spot->Type != ParkType::Normal) continue;
                if (spot->State == ItemState::CanUse) board.freeSpots++;
                if (spot->BusInfo && spot->BusInfo->Status == BusStatus::Parking)
                    board.parked.push_back({spot->BusInfo->Color, spot->BusInfo->FreeSeats(),
                                            spot->BusInfo->seatNum > 0});
            }
            // A free ambulance goes first, as it costs no spot.
            int chosen = ambulance;
            if (!chosen) chosen = BotPlanner::Choose(board).value_or(0);
            // A player batters a barrier rather than fill a spot with a bus nobody boards.
            const bool batter =
                batterer && board.freeSpots > 0 &&
                (!chosen || (!ambulance && BotPlanner::Play(board, chosen).boarded == 0));
            if (chosen && !batter) {
                scene.Tap(chosen);
                ++taps;
                continue;
            }
            if (batter) {
                // The bus bumps the first barrier still standing in its way.
                for (int bi : ways[static_cast<size_t>(batterer)].barriers) {
                    int& hp = barrierHp[static_cast<size_t>(bi)];
                    if (hp <= 0) continue;
                    hp -= std::uniform_int_distribution<int>(10, 25)(bumps);
                    break;
                }
                ++taps;
                continue;
            }
            stuck = room->LevelGameState == LevelGameState::Playing;
            break;
        }
        ++stats.tries;
        totalTaps += taps;
        if (room->LevelGameState == LevelGameState::Pass) ++stats.wins;
        if (stuck) ++stats.stuck;
    }
    // Bumps against barriers count as taps too. The check avoids a division by zero when no try
    // was played.
    stats.taps = stats.tries ? static_cast<double>(totalTaps) / stats.tries : 0.0;
    stats.loggedErrors = engine::Log::Count(engine::LogLevel::Error) - errorsBefore;
    engine::Resources::SetRoots(callerRoots);
    return stats;
}

// Level 12, sub-level 3 becomes refjson/LevelMap_12_3.txt and refjson/LevelColor_12_3.txt, and
// existing files are overwritten. The ids are set on copies, so the contents agree with the names
// whatever the caller's structures hold.
bool WriteLevelFiles(const std::string& folder, int level, int sub, const LevelMap& map,
                     const LevelColor& color) {
    namespace fs = std::filesystem;
    // The error is not looked at here: if the folder could not be made, the files fail to open and
    // that is reported below.
    std::error_code ec;
    fs::create_directories(fs::path(folder) / "refjson", ec);
    LevelMap m = map;
    m.LevelID = level;
    m.LevelSubID = sub;
    LevelColor c = color;
    c.LevelID = level;
    c.LevelSubID = sub;
    const std::string base = folder + "/refjson/";
    const std::string suffix = std::to_string(level) + "_" + std::to_string(sub) + ".txt";
    std::ofstream mapFile(base + "LevelMap_" + suffix), colorFile(base + "LevelColor_" + suffix);
    if (!mapFile || !colorFile) {
        engine::Log::ErrorF("leveldesigner: cannot write the files of {}-{} under {}", level, sub,
                            base);
        return false;
    }
    mapFile << WriteJson(m).dump(2) << "\n";
    colorFile << WriteJson(c).dump(2) << "\n";
    return static_cast<bool>(mapFile) && static_cast<bool>(colorFile);
}

}  // namespace kerbside::designer
