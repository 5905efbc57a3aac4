// The shipped levels: every level row has the files of each of its sub-levels (all three for the
// levels the endless pool draws from), each file loads without a logged error, every colour has as
// many passengers as seats, and the tutorial levels carry what their scripts point at.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "game/data/ref_data_mgr.h"
#include "game/data/ref_json_mgr.h"
#include "game/data/ref_level.h"
#include "game/level/model/room_mgr.h"

namespace kerbside {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Loads the level table and the files of each expected sub-level once, then lets all tests check
// the same in-memory copies. Suite setup fills static containers with the parsed data, the logged
// errors and the names of sub-levels that failed to load. It does not fail on a bad level itself;
// the tests turn those lists into failures. Most tests walk the loaded sub-levels, so one that did
// not load is reported by the shipping test and skipped elsewhere. One test also reads the folder
// itself, to catch files that no row accounts for.
struct SubLevel {
    int level, sub;
    LevelMap map;
    LevelColor color;
};

class ContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Resources::SetRoots({KERBSIDE_SOURCE_RESOURCES});
        RefDataMgr::ClearAllForTests();
        LogCapture log;
        RefDataMgr::Instance().InitBasic();
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Error) tableErrors.push_back(line.text);
        // Copied because the reference tables are cleared again at the end of this setup, before
        // any test runs.
        for (const auto& [level, row] : RefLevel::cacheMap) table[level] = row.subNum;
        const int last = table.empty() ? 0 : table.rbegin()->first;
        for (const auto& [level, subNum] : table) {
            // Levels from RANDOM_START_LV up to, but not including, the highest one need three
            // sub-levels whatever their row says. A row with subNum 1 in that range still has subs
            // 1, 2 and 3 loaded, while the last level loads just its own subNum.
            const int ship = level >= RoomMgr::RANDOM_START_LV && level < last ? 3 : subNum;
            for (int sub = 1; sub <= ship; ++sub) {
                LogCapture fileLog;
                std::optional<LevelMap> map = RefLevelMap::LoaderLevel(level, sub);
                std::optional<LevelColor> color = RefLevelColor::LoaderLevel(level, sub);
                for (const auto& line : fileLog.Lines())
                    if (line.level == LogLevel::Error) fileErrors.push_back(line.text);
                // Both halves are needed: if either the map or the colour file fails to load, the
                // sub-level is listed as missing, for example "12-2".
                if (map && color)
                    subLevels.push_back({level, sub, *map, *color});
                else
                    missing.push_back(std::to_string(level) + "-" + std::to_string(sub));
            }
        }
        // Clears the tables and restores the default roots so that later suites in the same
        // process do not inherit this data.
        RefDataMgr::ClearAllForTests();
        engine::Resources::SetRoots(engine::Resources::DefaultRoots());
    }
    // Returns null when the sub-level did not load. The pointer stays valid because subLevels no
    // longer grows once setup is done.
    static const SubLevel* Find(int level, int sub) {
        for (const SubLevel& s : subLevels)
            if (s.level == level && s.sub == sub) return &s;
        return nullptr;
    }

    static inline std::map<int, int> table;
    static inline std::vector<SubLevel> subLevels;
    static inline std::vector<std::string> tableErrors, fileErrors, missing;
};

TEST_F(ContentTest, EveryTableRowParsesWithoutALoggedError) {
    for (const std::string& e : tableErrors) ADD_FAILURE() << e;
    ASSERT_GE(table.size(), 100u);
}

TEST_F(ContentTest, LevelsRunFromOneWithOneToThreeSubLevels) {
    int expected = 1;
    for (const auto& [level, subNum] : table) {
        EXPECT_EQ(level, expected);
        // Continues from the level just seen, so a gap is reported once: with rows 1, 2, 4, level
        // 4 fails against 3 and the next row is expected to be 5.
        expected = level + 1;
        EXPECT_GE(subNum, 1) << level;
        EXPECT_LE(subNum, 3) << level;
    }
}

TEST_F(ContentTest, EverySubLevelShipsBothFilesAndTheyLoadCleanly) {
    for (const std::string& m : missing) ADD_FAILURE() << "no files for " << m;
    for (const std::string& e : fileErrors) ADD_FAILURE() << e;
    EXPECT_FALSE(subLevels.empty());
}

TEST_F(ContentTest, NoLevelFileLiesOutsideTheTable) {
    // Group 2 is the level and group 3 the sub-level, so LevelMap_12_2.txt gives 12 and 2. Files
    // with other names are ignored.
    const std::regex name(R"(Level(Map|Color)_(\d+)_(\d+)\.txt)");
    const int last = table.rbegin()->first;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(KERBSIDE_SOURCE_RESOURCES) + "/refjson")) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (!std::regex_match(file, m, name)) continue;
        const int level = std::stoi(m[2]), sub = std::stoi(m[3]);
        auto row = table.find(level);
        if (row == table.end()) {
            ADD_FAILURE() << file << " has no level row";
            continue;
        }
        // Must stay the same rule as in SetUpTestSuite, or files that setup requires would be
        // rejected here.
        const int ship = level >= RoomMgr::RANDOM_START_LV && level < last ? 3 : row->second;
        EXPECT_LE(sub, ship) << file;
    }
}

TEST_F(ContentTest, EveryColourHasAsManyPassengersAsSeats) {
    for (const SubLevel& s : subLevels) {
        std::map<ColorEnum, int> seats, people;
        // The numeric value of the bus type is added as its seat count. Ambulances are left out
        // because they take no coloured passengers into this balance.
        for (const NumberedBus& b : NumberBuses(s.map))
            if (b.attr->Type != BusType::Ambulance)
                seats[b.attr->Color] += static_cast<int>(b.attr->Type);
        for (const ColorStage& st : s.color.ColorStage) {
            // Stops the test on a mismatch, since the loop below uses one index for both lists.
            ASSERT_EQ(st.ColorList.size(), st.WeightList.size()) << s.level << "-" << s.sub;
            // Zero weights are skipped because map equality also compares keys: a colour with 0
            // passengers and no bus would make the maps differ.
            for (size_t i = 0; i < st.ColorList.size(); ++i)
                if (st.WeightList[i] > 0) people[st.ColorList[i]] += st.WeightList[i];
        }
        EXPECT_EQ(seats, people) << s.level << "-" << s.sub;
        EXPECT_FALSE(seats.empty()) << s.level << "-" << s.sub;
    }
}

TEST_F(ContentTest, AmbulancesAndHiddenBusesKeepTheirRules) {
    for (const SubLevel& s : subLevels) {
        bool ambulance = false;
        for (const NumberedBus& b : NumberBuses(s.map)) {
            if (b.attr->Type == BusType::Ambulance) {
                ambulance = true;
                EXPECT_FALSE(b.attr->IsHide) << s.level << "-" << s.sub << " bus " << b.id;
            }
            // A bus of the first wave after the start is never hidden.
            if (b.attr->Round == 1) {
                EXPECT_FALSE(b.attr->IsHide) << s.level << "-" << s.sub << " bus " << b.id;
            }
        }
        // Checked both ways: an ambulance needs the ambulance level type, and that type needs an
        // ambulance.
        EXPECT_EQ(ambulance, s.map.LevelType == LevelType::Ambulance) << s.level << "-" << s.sub;
        if (ambulance) {
            EXPECT_GE(s.map.BlockNum, 2) << s.level << "-" << s.sub;
        }
    }
}

TEST_F(ContentTest, TutorialLevelsCarryWhatTheirScriptsPointAt) {
    // Level 1: four buses, markers 0 to 3; marker 1 is a minibus and marker 3 a ten-seat bus.
    const SubLevel* one = Find(1, 1);
    ASSERT_NE(one, nullptr);
    std::map<int, BusType> markers;
    for (const BusAttr& b : one->map.Normal)
        if (b.Guide >= 0) markers[b.Guide] = b.Type;
    EXPECT_EQ(one->map.Normal.size(), 4u);
    // Buses sharing a marker would overwrite each other, so four entries from four buses means
    // each has its own. It also comes before the lookups below, where operator[] would insert an
    // absent marker.
    ASSERT_EQ(markers.size(), 4u);
    EXPECT_EQ(markers.begin()->first, 0);
    EXPECT_EQ(markers[1], BusType::Medium);
    EXPECT_EQ(markers[3], BusType::Large);

    const SubLevel* ambulance = Find(12, 1);
    ASSERT_NE(ambulance, nullptr);
    EXPECT_EQ(ambulance->map.LevelType, LevelType::Ambulance);

    const SubLevel* barrier = Find(14, 1);
    ASSERT_NE(barrier, nullptr);
    EXPECT_FALSE(barrier->map.Barrier.empty());
    int barrierMarkers = 0;
    // Each comparison adds 0 or 1, so exactly one bus must carry marker 0.
    for (const BusAttr& b : barrier->map.Normal) barrierMarkers += b.Guide == 0;
    EXPECT_EQ(barrierMarkers, 1);

    // Without tutorial bomb buses level 31 would have no bomb at all.
    if (const SubLevel* bombs = Find(31, 1)) {
        std::set<int> guideBombs;
        for (const BusAttr& b : bombs->map.Normal)
            if (b.GuideBomb > 0) guideBombs.insert(b.GuideBomb);
        ASSERT_FALSE(guideBombs.empty());
        EXPECT_EQ(*guideBombs.begin(), 1);
        // The set drops repeats, so a highest number equal to its size, with 1 as the lowest,
        // means no gaps: {1, 2, 3} passes, {1, 3} fails with 3 against 2.
        EXPECT_EQ(*guideBombs.rbegin(), static_cast<int>(guideBombs.size()));
    }
}

TEST_F(ContentTest, TheMechanicsArriveWhereTheLevelsIntroduceThem) {
    // Both ends of the range are included, and one matching sub-level is enough. A range with
    // nothing loaded gives false.
    auto any = [](int from, int to, auto pred) {
        for (const SubLevel& s : subLevels)
            if (s.level >= from && s.level <= to && pred(s.map)) return true;
        return false;
    };
    EXPECT_TRUE(any(6, 6, [](const LevelMap& m) { return !m.Cheku.empty(); }))
        << "a garage by level 6";
    EXPECT_TRUE(any(1, 20, [](const LevelMap& m) { return !m.Conveyor.empty(); }))
        << "a belt in the first 20";
    EXPECT_TRUE(any(1, 20, [](const LevelMap& m) {
        for (const BusAttr& b : m.Normal)
            if (b.IsHide) return true;
        return false;
    })) << "hidden buses in the first 20";
    EXPECT_FALSE(any(1, 5, [](const LevelMap& m) {
        return !m.Cheku.empty() || !m.Barrier.empty();
    })) << "the first levels are plain";
}

}  // namespace
}  // namespace kerbside
