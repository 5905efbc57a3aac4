/*
 * Reads and writes the level table and checks tables, settings and sub-levels, giving faults back
 * as lines of text. The loading checks have no error results to look at: they hold a LogCapture
 * while the game's own loaders run and turn what was logged into faults. CheckSubLevel works on an
 * already loaded map and colour list instead, and goes on after a fault so that one run shows as
 * many as it can find.
 */
#include "tools/leveldesigner/content_files.h"

#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/data/level_check.h"
#include "game/data/ref_data_mgr.h"
#include "game/data/ref_json_mgr.h"
#include "game/level/model/room_mgr.h"
#include "game/sdk/ad_settings.h"
#include "tools/leveldesigner/layout_rounds.h"
#include "tools/leveldesigner/lot_geometry.h"

namespace kerbside::designer {

namespace {
// WriteLevelTable puts this on the first line, which ReadLevelTable skips by its position; it has
// to stay a single line.
constexpr const char* TABLE_COMMENT =
    "Authored levels: Level number and SubNum, its number of sub-levels (1 to 3)";
}

// A row is its first two whole numbers; anything after them is ignored. One bad row gives up the
// whole table, and when a level number comes twice the later row wins.
std::optional<std::map<int, int>> ReadLevelTable(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        engine::Log::ErrorF("leveldesigner: cannot read the level table {}", path);
        return std::nullopt;
    }
    std::map<int, int> rows;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Skipped by line number, whatever they hold, so a table without the two heading lines
        // would lose its first two levels.
        if (lineNumber <= 2 || line.empty()) continue;  // the comment and the column names
        std::istringstream cells(line);
        int level = 0, sub = 0;
        if (!(cells >> level >> sub)) {
            engine::Log::ErrorF("leveldesigner: {} line {} is not a level row", path, lineNumber);
            return std::nullopt;
        }
        rows[level] = sub;
    }
    return rows;
}

bool WriteLevelTable(const std::string& path, const std::map<int, int>& rows) {
    std::ofstream out(path);
    if (!out) {
        engine::Log::ErrorF("leveldesigner: cannot write the level table {}", path);
        return false;
    }
    out << TABLE_COMMENT << "\nLevel\tSubNum\n";
    // The map is ordered by key, so rows come out by rising level number whatever order they were
    // added in.
    for (const auto& [level, sub] : rows) out << level << '\t' << sub << '\n';
    return static_cast<bool>(out);
}

// The last level itself is outside the pool. With lastLevel 60, level 59 gives 3 whatever its
// table count says, and level 60 gives its own subNum.
int SubLevelsToShip(int level, int subNum, int lastLevel) {
    if (level >= RoomMgr::RANDOM_START_LV && level < lastLevel) return 3;
    return subNum;
}

std::vector<std::string> CheckTables() {
    std::vector<std::string> faults;
    // The capture has to exist before the loading starts, since the faults are whatever it
    // recorded at a level other than Info.
    engine::LogCapture capture;
    RefDataMgr::ClearAllForTests();
    RefDataMgr::Instance().InitBasic();
    for (const auto& line : capture.Lines())
        if (line.level != engine::LogLevel::Info) faults.push_back("tables: " + line.text);
    return faults;
}

std::vector<std::string> CheckSettings() {
    std::vector<std::string> faults;
    engine::LogCapture capture;
    (void)AdSettings::Load();
    for (const auto& line : capture.Lines())
        if (line.level != engine::LogLevel::Info) faults.push_back("settings: " + line.text);
    return faults;
}

// Only Error lines are kept here, while the two checks above take whatever is not Info. The caller
// must test map and color before using them, as either may be empty.
SubLevelFiles LoadSubLevel(int level, int sub) {
    SubLevelFiles out;
    engine::LogCapture capture;
    out.map = RefLevelMap::LoaderLevel(level, sub);
    out.color = RefLevelColor::LoaderLevel(level, sub);
    for (const auto& line : capture.Lines())
        if (line.level == engine::LogLevel::Error) out.errors.push_back(line.text);
    return out;
}

std::vector<std::string> CheckSubLevel(int level, int sub, const LevelMap& map,
                                       const LevelColor& color) {
    std::vector<std::string> faults;
    // Puts the sub-level before the text, as in "12-1: no buses".
    auto fault = [&](const std::string& what) {
        faults.push_back(fmt::format("{}-{}: {}", level, sub, what));
    };

    // Seats and passengers per colour.
    const auto seats = SeatsPerColor(map);
    const auto people = PassengersPerColor(color);
    // Both sides go into one set, so a colour found on one side only is compared with 0 on the
    // other: 8 seats of a colour nobody waits for are a fault.
    std::set<ColorEnum> colours;
    for (const auto& [c, n] : seats) colours.insert(c);
    for (const auto& [c, n] : people) colours.insert(c);
    for (ColorEnum c : colours) {
        const int s = seats.count(c) ? seats.at(c) : 0, p = people.count(c) ? people.at(c) : 0;
        if (s != p)
            fault(
                fmt::format("colour {} has {} seats and {} passengers", static_cast<int>(c), s, p));
    }
    if (map.Normal.empty() && map.Cheku.empty() && map.Conveyor.empty()) fault("no buses");
    // Whatever the game itself would refuse to play.
    if (const std::string why = CheckPlayable(map, color); !why.empty())
        fault("the game refuses it: " + why);

    // Every piece on the lot, none overlapping.
    std::vector<std::pair<GroundBox, std::string>> pieces;
    // Kept apart from pieces, which must all pass InsideLot; a building would fail that.
    std::vector<GroundBox> garageBuildings;
    for (size_t i = 0; i < map.Normal.size(); ++i) {
        const BusAttr& b = map.Normal[i];
        pieces.push_back({{GroundPoint(b.Pos), b.RotationY, LotFootprint(b.Type)},
                          fmt::format("bus {}", i + 1)});
    }
    for (size_t g = 0; g < map.Cheku.size(); ++g) {
        if (map.Cheku[g].BusList.empty()) {
            fault(fmt::format("garage {} is empty", g + 1));
            continue;
        }
        if (g >= static_cast<size_t>(GARAGE_PLACES))
            fault(fmt::format("garage {}: the lot has room for {} garages", g + 1, GARAGE_PLACES));
        // The building stands past the lot's edge (on the car park round it); only its exit must
        // be on the lot.
        garageBuildings.push_back(GarageBuilding(static_cast<int>(g)));
        pieces.push_back({GarageExitBox(static_cast<int>(g), map.Cheku[g]),
                          fmt::format("garage {} exit", g + 1)});
    }
    for (size_t i = 0; i < map.Barrier.size(); ++i) {
        const BarrierAttr& b = map.Barrier[i];
        pieces.push_back({{GroundPoint(b.Pos), b.RotationY, BARRIER_FOOTPRINT},
                          fmt::format("barrier {}", i + 1)});
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!InsideLot(pieces[i].first)) fault(pieces[i].second + " stands outside the lot");
        // Starting at i + 1 tests a pair once and never a piece against itself.
        for (size_t j = i + 1; j < pieces.size(); ++j)
            if (Overlaps(pieces[i].first, pieces[j].first, 0.f))
                fault(pieces[i].second + " overlaps " + pieces[j].second);
        // Garage exits are left out by their label, so the labels made above must go on starting
        // with "garage", and no other kind of piece may start so.
        for (size_t g = 0; g < garageBuildings.size(); ++g)
            if (Overlaps(pieces[i].first, garageBuildings[g], 0.f) &&
                pieces[i].second.rfind("garage", 0) != 0)
                fault(pieces[i].second + fmt::format(" stands in garage {}", g + 1));
    }

    // No dead end: the waves free every lot and garage bus.
    LevelMap probe = map;
    // ComputeRounds works on a copy because it writes rounds into the map it is given; the checks
    // below must see the Round values the caller passed in.
    const RoundsResult rounds = ComputeRounds(probe);
    if (rounds.deadEnd) fault(fmt::format("dead end: {} buses can never leave", rounds.stuckBuses));

    // Hidden buses, ambulances and tutorial markers.
    bool ambulance = false;
    for (const NumberedBus& nb : NumberBuses(map)) {
        const BusAttr& b = *nb.attr;
        if (b.Type == BusType::Ambulance) {
            ambulance = true;
            if (b.IsHide) fault(fmt::format("ambulance {} is hidden", nb.id));
        }
        if (b.IsHide && b.Round == 1) fault(fmt::format("bus {} of wave 1 is hidden", nb.id));
    }
    // A fault either way: ambulances without the level type, or the level type without an
    // ambulance.
    if (ambulance != (map.LevelType == LevelType::Ambulance))
        fault("LevelType does not match its ambulances");
    if (ambulance && map.BlockNum < 2) fault("an ambulance level needs a BlockNum of 2 or more");
    // Collects the markers of lot buses and barriers; a negative Guide means none. Being a set, it
    // hides a marker used twice.
    auto guides = [&]() {
        std::set<int> g;
        for (const BusAttr& b : map.Normal)
            if (b.Guide >= 0) g.insert(b.Guide);
        for (const BarrierAttr& b : map.Barrier)
            if (b.Guide >= 0) g.insert(b.Guide);
        return g;
    }();
    // Level 1 needs exactly these four markers, so an extra one is a fault too; level 14 below
    // asks only that 0 is among them.
    if (level == 1 && sub == 1 && guides != std::set<int>{0, 1, 2, 3})
        fault("level 1 needs tutorial markers 0 to 3");
    if (level == 14 && sub == 1 && !guides.count(0)) fault("the barrier tutorial needs marker 0");
    if (level == 12 && sub == 1 && !ambulance) fault("the ambulance tutorial needs an ambulance");
    if (level == 15 && sub == 1) {
        // A Round of 0 marks a bus that is free at the start. Garage and belt buses do not count
        // here.
        bool candidate = false;
        for (const BusAttr& b : map.Normal)
            candidate = candidate || (b.Round != 0 && b.Type != BusType::Ambulance);
        if (!candidate) fault("the first bomb level needs a lot bus that is not free at the start");
    }
    if (!map.Conveyor.empty() && !map.Cheku.empty())
        fault("the belt runs where the bottom garages stand");
    if (level == 31 && sub == 1) {
        bool bomb = false;
        for (const BusAttr& b : map.Normal) bomb = bomb || b.GuideBomb > 0;
        if (!bomb) fault("the bomb tutorial needs buses with GuideBomb");
    }
    return faults;
}

}  // namespace kerbside::designer
