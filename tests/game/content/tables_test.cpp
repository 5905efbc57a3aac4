// The shipped design tables: each loads every one of its rows without a logged word of trouble,
// the city's buildings take the authored levels in turn and are finished by the hammers of their
// own levels, the props unlock one per level inside the authored levels at prices the level
// rewards can pay, the win-streak ladder fits its ten-win bar, and the sale badges tell the truth
// about the two prices.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "game/base/game_enums.h"
#include "game/data/ref_building.h"
#include "game/data/ref_data_mgr.h"
#include "game/data/ref_language.h"
#include "game/data/ref_level.h"
#include "game/data/ref_piggy_bank.h"
#include "game/data/ref_prop_use.h"
#include "game/data/ref_sale.h"
#include "game/level/model/room_info.h"
#include "game/meta/building_info.h"
#include "game/meta/building_mgr.h"
#include "game/meta/piggy_bank_mgr.h"
#include "game/store/currency_mgr.h"

namespace kerbside {
namespace {

using engine::LogCapture;
using engine::LogLevel;

const char* const kTables[] = {"language", "building", "level", "piggybank", "sale", "propuse"};

// Data lines of a shipped table file: the non-blank lines after the title and the column names.
int DataLines(const std::string& table) {
    std::ifstream in(std::string(KERBSIDE_SOURCE_RESOURCES) + "/refdata/" + table + ".tsv");
    int n = 0, rows = 0;
    for (std::string line; std::getline(in, line);)
        if (++n >= 3 && line.find_first_not_of(" \t\r") != std::string::npos) ++rows;
    return rows;
}

class TablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Resources::SetRoots({KERBSIDE_SOURCE_RESOURCES});
        RefDataMgr::ClearAllForTests();
        LogCapture log;
        RefDataMgr::Instance().InitBasic();
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Error || line.level == LogLevel::Warning)
                problems.push_back(line.text);
        counts = {{"language", RefLanguage::cacheMap.Count()},
                  {"building", RefBuilding::cacheMap.Count()},
                  {"level", RefLevel::cacheMap.Count()},
                  {"piggybank", RefPiggyBank::cacheMap.Count()},
                  {"sale", RefSale::cacheMap.Count()},
                  {"propuse", RefPropUse::cacheMap.Count()}};
        for (const auto& [id, row] : RefBuilding::cacheMap) buildings.push_back(row);
        for (const auto& [type, row] : RefPropUse::cacheMap) props.push_back(row);
        for (const auto& [id, row] : RefPiggyBank::cacheMap) piggy.push_back(row);
        for (const auto& [key, row] : RefSale::cacheMap) sales.push_back(row);
        for (const auto& [level, row] : RefLevel::cacheMap) lastLevel = std::max(lastLevel, level);
    }
    static void TearDownTestSuite() {
        RefDataMgr::ClearAllForTests();
        engine::Resources::SetRoots(engine::Resources::DefaultRoots());
    }
    void SetUp() override {
        // The lookups below read the live tables; other suites may have emptied them.
        if (RefBuilding::cacheMap.Empty()) {
            LogCapture quiet;
            engine::Resources::SetRoots({KERBSIDE_SOURCE_RESOURCES});
            RefDataMgr::Instance().InitBasic();
        }
    }

    // Coins a level pays when won: the coins of the building the level belongs to.
    static int CoinsOf(int level) {
        const RefBuilding* row = BuildingMgr::GetRefBuildingByLv(level);
        return row ? row->coinNum : 0;
    }
    // Coins of a player who starts fresh, wins levels 1 .. level − 1 and spends nothing.
    static int CoinsBefore(int level) {
        int coins = CurrencyMgr::DEFAULT_GOLD;
        for (int l = 1; l < level; ++l) coins += CoinsOf(l);
        return coins;
    }

    static inline std::vector<std::string> problems;
    static inline std::map<std::string, size_t> counts;
    static inline std::vector<RefBuilding> buildings;
    static inline std::vector<RefPropUse> props;
    static inline std::vector<RefPiggyBank> piggy;
    static inline std::vector<RefSale> sales;
    static inline int lastLevel = 0;
};

TEST_F(TablesTest, EveryShippedTableLoadsEachOfItsRowsWithoutALoggedProblem) {
    for (const std::string& p : problems) ADD_FAILURE() << p;
    for (const char* table : kTables) {
        // A row lost to a duplicate key or a bad key cell shows as a count below the file's lines.
        EXPECT_GT(counts[table], 0u) << table;
        EXPECT_EQ(static_cast<int>(counts[table]), DataLines(table)) << table;
    }
}

TEST_F(TablesTest, BuildingsTakeTheAuthoredLevelsInTurnEightToFifteenEach) {
    ASSERT_GE(buildings.size(), 8u);
    ASSERT_GE(lastLevel, 100);
    int previousEnd = 0;
    for (size_t i = 0; i < buildings.size(); ++i) {
        const RefBuilding& b = buildings[i];
        EXPECT_EQ(b.buildingId, static_cast<int>(i) + 1) << "buildings are browsed by id from 1";
        const int levels = b.levelEnd - previousEnd;
        EXPECT_GE(levels, 8) << "building " << b.buildingId;
        EXPECT_LE(levels, 15) << "building " << b.buildingId;
        EXPECT_GT(b.buildNum, 0) << "building " << b.buildingId;
        EXPECT_GT(b.coinNum, 0) << "building " << b.buildingId;
        for (int level = previousEnd + 1; level <= b.levelEnd; ++level) {
            const RefBuilding* row = BuildingMgr::GetRefBuildingByLv(level);
            if (!row || row->buildingId != b.buildingId)
                ADD_FAILURE() << "level " << level << " has the wrong room";
        }
        previousEnd = b.levelEnd;
    }
    EXPECT_EQ(previousEnd, lastLevel) << "the last building ends with the last authored level";
    for (size_t i = 1; i < buildings.size(); ++i) {
        EXPECT_GE(buildings[i].coinNum, buildings[i - 1].coinNum) << "rewards never fall";
        EXPECT_GE(buildings[i].buildNum, buildings[i - 1].buildNum) << "rewards never fall";
    }
}

TEST_F(TablesTest, EachBuildingIsFinishedByTheHammersOfItsOwnLevels) {
    // A player who wins every level in turn: hammers from BUILD_LV on, each won level paying its
    // own building's number, applied to the first unfinished building as the city does.
    std::vector<int> value(buildings.size(), 0);
    ASSERT_FALSE(value.empty());
    value[0] = BuildingInfo::FIRST_BUILDING_START;
    ASSERT_LT(value[0], buildings[0].buildCost)
        << "a new city must not start with its first building done";
    std::vector<int> finishedAt(buildings.size(), 0);
    int wasted = 0;
    for (int level = RoomInfo::BUILD_LV; level <= lastLevel; ++level) {
        int hammers = BuildingMgr::GetRefBuildingByLv(level)->buildNum;
        for (size_t i = 0; i < buildings.size() && hammers > 0; ++i) {
            const int take = std::min(hammers, buildings[i].buildCost - value[i]);
            if (take <= 0) continue;
            value[i] += take;
            hammers -= take;
            if (value[i] >= buildings[i].buildCost) finishedAt[i] = level;
        }
        wasted += hammers;
    }
    int previousEnd = 0;
    for (size_t i = 0; i < buildings.size(); ++i) {
        const RefBuilding& b = buildings[i];
        EXPECT_GT(finishedAt[i], previousEnd)
            << "building " << b.buildingId << " is finished before its levels";
        EXPECT_EQ(finishedAt[i], b.levelEnd)
            << "building " << b.buildingId << " is finished with the last of its levels";
        previousEnd = b.levelEnd;
    }
    EXPECT_EQ(wasted, 0) << "the authored levels pay no hammer the city cannot take";
}

TEST_F(TablesTest, FivePropsUnlockOnePerLevelInsideTheAuthoredLevelsAndOffTheTeachingLevels) {
    // Level 1 hides the prop bar; 6 opens the garage introduction; 12, 14, 15 and 31 teach the
    // ambulance, the barrier and the bombs. Two props on one level would cost the second its free
    // first use, as the unlock window presents only one.
    const std::set<int> teaching = {1, 6, 12, 14, 15, 31};
    const std::set<PropTypeEnum> expected = {PropTypeEnum::VIP, PropTypeEnum::Sort,
                                             PropTypeEnum::Refesh, PropTypeEnum::Unlock,
                                             PropTypeEnum::Turbo};
    std::set<PropTypeEnum> types;
    std::set<int> levels;
    for (const RefPropUse& p : props) {
        types.insert(p.propType);
        const std::string who = EnumName(p.propType);
        EXPECT_GE(p.unlockLv, 2) << who;
        EXPECT_LE(p.unlockLv, lastLevel) << who;
        EXPECT_EQ(teaching.count(p.unlockLv), 0u)
            << who << " unlocks on a teaching level " << p.unlockLv;
        EXPECT_TRUE(levels.insert(p.unlockLv).second)
            << who << " shares its unlock level " << p.unlockLv;
        EXPECT_FALSE(p.name.empty()) << who;
        EXPECT_FALSE(p.des.empty()) << who;
        EXPECT_FALSE(p.icon.empty()) << who;
    }
    EXPECT_EQ(types, expected);
}

TEST_F(TablesTest, EachPropHasItsOwnRewardedAdvert) {
    const std::map<PropTypeEnum, AdType> placement = {{PropTypeEnum::VIP, AdType::AddVIP},
                                                      {PropTypeEnum::Sort, AdType::AddSort},
                                                      {PropTypeEnum::Refesh, AdType::AddRefesh},
                                                      {PropTypeEnum::Unlock, AdType::AddUnlock},
                                                      {PropTypeEnum::Turbo, AdType::AddTurbo}};
    for (const RefPropUse& p : props) {
        auto it = placement.find(p.propType);
        if (it == placement.end()) {
            ADD_FAILURE() << EnumName(p.propType);
        } else {
            EXPECT_EQ(EnumName(p.adType), EnumName(it->second)) << EnumName(p.propType);
        }
    }
}

TEST_F(TablesTest, PropPricesMatchTheCoinsTheLevelsPay) {
    const int lastCoins = CoinsOf(lastLevel);
    for (const RefPropUse& p : props) {
        const std::string who = EnumName(p.propType);
        // A player who has bought nothing can pay for one use the day the button opens...
        EXPECT_LE(p.costNum, CoinsBefore(p.unlockLv)) << who;
        // ...and it costs at most eight won levels of that time, never less than one of the last.
        EXPECT_LE(p.costNum, 8 * CoinsOf(p.unlockLv)) << who;
        EXPECT_GE(p.costNum, lastCoins) << who;
    }
}

TEST_F(TablesTest, TheWinStreakLadderFitsItsTenWinBarAndEndsWithTheHammer) {
    const std::set<std::string> kinds = {"Gold", "VIP", "Sort", "Refesh", "Hammer"};
    ASSERT_FALSE(piggy.empty());
    int hammers = 0, previous = 0;
    for (size_t i = 0; i < piggy.size(); ++i) {
        const RefPiggyBank& r = piggy[i];
        EXPECT_NE(r.id, PiggyBankMgr::PIG_ID) << "the pig's own id is not a reward";
        EXPECT_GT(r.winVal, previous) << "step " << r.id;
        EXPECT_LE(r.winVal, PiggyBankMgr::MAX_WIN_STREAK) << "step " << r.id;
        EXPECT_EQ(kinds.count(r.propType), 1u) << "step " << r.id << " " << r.propType;
        EXPECT_GT(r.propNum, 0) << "step " << r.id;
        EXPECT_FALSE(r.iconImg.empty()) << "step " << r.id;
        if (r.propType == "Hammer") ++hammers;
        previous = r.winVal;
    }
    EXPECT_EQ(hammers, 1);
    EXPECT_EQ(piggy.back().propType, "Hammer");
    EXPECT_EQ(piggy.back().winVal, PiggyBankMgr::MAX_WIN_STREAK)
        << "the hammer waits at a full bar";
}

TEST_F(TablesTest, SaleBadgesShowTheTrueDiscountOfTheirTwoProducts) {
    // The store's fixed catalogue: product → (reward kind, price in dollars).
    const std::map<std::string, std::pair<std::string, double>> catalogue = {
        {"busnoads30", {"NoAds", 9.99}},
        {"busnoads30plus", {"NoAdsPlus", 11.99}},
        {"busnoads30sale", {"NoAds", 5.99}},
        {"busnoads30plussale", {"NoAdsPlus", 6.99}}};
    ASSERT_FALSE(sales.empty());
    for (const RefSale& s : sales) {
        auto origin = catalogue.find(s.originID);
        auto sale = catalogue.find(s.saleID);
        if (origin == catalogue.end() || sale == catalogue.end()) {
            ADD_FAILURE() << s.rewardType << ": " << s.originID << " / " << s.saleID
                          << " are not products";
            continue;
        }
        EXPECT_EQ(origin->second.first, s.rewardType);
        EXPECT_EQ(sale->second.first, s.rewardType);
        const double off = 100.0 * (1.0 - sale->second.second / origin->second.second);
        EXPECT_EQ(s.saleVal, static_cast<int>(std::lround(off))) << s.rewardType;
    }
}

}  // namespace
}  // namespace kerbside
