// The city's hammers and the win streak.
#include <gtest/gtest.h>

#include "engine/store/pref_store.h"
#include "game/base/send.h"
#include "game/data/local_save.h"
#include "game/meta/building_mgr.h"
#include "game/meta/piggy_bank_mgr.h"
#include "game/store/currency_mgr.h"

namespace kerbside {
namespace {

// Checks how hammers fill the city's buildings, what stays in the balance and how the win streak
// is kept, on an in-memory save with three hand-made building rows. SetUp replaces the save and
// resets the shared managers; a test then writes stored progress, calls Init to load it, and feeds
// hammers in through HammerUse, AddHammer or CheckHammerUse. Results are read back from the
// buildings, the currency balance, the save and the AddHammerView broadcast. The order matters:
// values written to the save after Init would not be what the manager started from.
class CityTest : public ::testing::Test {
protected:
    void SetUp() override {
        Send::ResetForTests();
        engine::SetPrefs(engine::PrefStore::OpenInMemory());
        BuildingMgr::ResetInstanceForTests();
        CurrencyMgr::ResetInstanceForTests();
        PiggyBankMgr::ResetInstanceForTests();
        RefBuilding::cacheMap.Clear();
        // The costs differ so that each expected value points to one building; the level ends 10,
        // 30 and 60 rise with the id, which the level lookup test relies on.
        for (auto [id, cost, end] :
             {std::tuple{1, 300, 10}, std::tuple{2, 50, 30}, std::tuple{3, 40, 60}}) {
            RefBuilding row;
            row.buildingId = id;
            row.buildCost = cost;
            row.levelEnd = end;
            RefBuilding::cacheMap.Set(id, row);
        }
        // The city is left uninitialised here, unlike the currency, so that a test can store
        // building progress first.
        CurrencyMgr::Instance().Init();
    }
    void TearDown() override {
        RefBuilding::cacheMap.Clear();
        Send::ResetForTests();
    }
};

TEST_F(CityTest, AFreshInstallShowsTheFirstBuildingPartBuiltWithoutStoringIt) {
    BuildingMgr::Instance().Init();
    EXPECT_EQ(BuildingMgr::Instance().GetBuildingInfoFromID(1)->CurValue(), 200);
    // The missing key shows that 200 of 300 is a starting value worked out on load, not progress
    // that was saved.
    EXPECT_FALSE(LocalSave::HasKey("BuildingCurValue_1"));
    EXPECT_EQ(BuildingMgr::Instance().CurID, 1);
    EXPECT_EQ(BuildingMgr::Instance().BuildingMax, 3);
}

TEST_F(CityTest, HammersFlowOverIntoTheNextBuildings) {
    BuildingMgr::Instance().Init();
    // Building 1 needs 100 more, so 130 hammers finish it and leave 30 for building 2; the
    // returned 0 is what found no place.
    EXPECT_EQ(BuildingMgr::Instance().HammerUse(130), 0);
    EXPECT_EQ(BuildingMgr::Instance().GetBuildingInfoFromID(1)->CurValue(), 300);
    EXPECT_EQ(BuildingMgr::Instance().GetBuildingInfoFromID(2)->CurValue(), 30);
    EXPECT_EQ(LocalSave::GetInt("BuildingCurValue_2", 0), 30);
}

TEST_F(CityTest, HammersThatOnlyPartlyFitKeepTheRestInTheBalance) {
    LocalSave::SetInt("BuildingCurValue_1", 300);
    LocalSave::SetInt("BuildingCurValue_2", 50);
    // The last building lacks 10 of its 40, which is all the room left in the city.
    LocalSave::SetInt("BuildingCurValue_3", 30);
    BuildingMgr::Instance().Init();
    int announced = 0;
    // Sums the first argument of each broadcast, so a second announcement would show up as a
    // larger total.
    BroadcastCallBack cb(this, 1, [&](const MsgArgs& a) { announced += MsgArg<int>(a, 0); });
    Send::RegisterMsg(SendType::AddHammerView, cb);
    BuildingMgr::Instance().AddHammer(25);
    EXPECT_EQ(BuildingMgr::Instance().GetBuildingInfoFromID(3)->CurValue(), 40);
    // Of the 25 hammers 10 go into the building and 15 into the balance.
    EXPECT_EQ(CurrencyMgr::Instance().Hammer(), 15);
    EXPECT_EQ(announced, 10);
    BuildingMgr::Instance().AddHammer(5);  // nothing fits: all into the balance, nothing announced
    EXPECT_EQ(CurrencyMgr::Instance().Hammer(), 20);
    EXPECT_EQ(announced, 10);
}

TEST_F(CityTest, StoredHammersGoToTheCityWhenItHasRoomAndStayOtherwise) {
    LocalSave::SetInt("BuildingCurValue_1", 300);
    LocalSave::SetInt("BuildingCurValue_2", 50);
    LocalSave::SetInt("BuildingCurValue_3", 30);
    BuildingMgr& city = BuildingMgr::Instance();
    city.Init();
    EXPECT_EQ(city.CurID, 3);
    int announced = 0;
    BroadcastCallBack cb(this, 1, [&](const MsgArgs& a) { announced += MsgArg<int>(a, 0); });
    Send::RegisterMsg(SendType::AddHammerView, cb);
    // Sets the balance directly, so nothing is built until CheckHammerUse moves 10 of the 25
    // across.
    CurrencyMgr::Instance().SetHammer(25);
    city.CheckHammerUse();
    EXPECT_EQ(CurrencyMgr::Instance().Hammer(), 15);
    EXPECT_EQ(announced, 10);  // only what the last building could take is shown flying
    EXPECT_TRUE(city.GetBuildingInfoFromID(3)->CheckIsFinish());
    city.CheckHammerUse();  // nowhere to go: the balance stays, nothing is shown
    EXPECT_EQ(CurrencyMgr::Instance().Hammer(), 15);
    EXPECT_EQ(announced, 10);
    Send::SendMsg(SendType::RefeshBuilding);
    EXPECT_EQ(city.CurID, 3);  // every building finished: the last stays current
}

TEST_F(CityTest, FinishingABuildingMovesConstructionToTheNextOnTheCitysWord) {
    BuildingMgr& city = BuildingMgr::Instance();
    city.Init();
    // The pointer is kept across AddHammer, so the later check reads the same building after it
    // has changed.
    BuildingInfo* first = city.GetBuildingInfoFromID(1);
    EXPECT_FLOAT_EQ(first->GetBarVal(), 200.f / 300.f);
    EXPECT_EQ(first->GetLastValue(), 100);
    city.AddHammer(100);
    EXPECT_TRUE(first->CheckIsFinish());
    EXPECT_EQ(city.CurID, 1);  // the view finishes its animation first
    Send::SendMsg(SendType::RefeshBuilding);
    EXPECT_EQ(city.CurID, 2);
}

TEST_F(CityTest, ALevelBelongsToTheFirstBuildingThatReachesItElseTheLast) {
    // Level 1 lies within the first end of 10, level 11 is just past it, and 500 is beyond the
    // last end of 60. The lookup is static and works from the cached rows without Init.
    EXPECT_EQ(BuildingMgr::GetRefBuildingByLv(1)->buildingId, 1);
    EXPECT_EQ(BuildingMgr::GetRefBuildingByLv(11)->buildingId, 2);
    EXPECT_EQ(BuildingMgr::GetRefBuildingByLv(500)->buildingId, 3);
}

TEST_F(CityTest, TheStreakCountsWinsAndAStoredNegativeOneReadsAsZero) {
    PiggyBankMgr::Instance().Init();
    for (int i = 0; i < 12; ++i) PiggyBankMgr::Instance().WinStreakAdd();
    // Each win adds a tenth, and the value is not capped at 1.
    EXPECT_FLOAT_EQ(PiggyBankMgr::Instance().WinStreakPro(), 1.2f);
    EXPECT_EQ(LocalSave::GetInt("WIN_STREAK", 0), 12);
    PiggyBankMgr::Instance().WinStreakSet(0);
    EXPECT_EQ(PiggyBankMgr::Instance().WinStreak(), 0);
    LocalSave::SetInt("WIN_STREAK", -4);
    // The stored number was changed behind the manager's back, so it takes a new instance and Init
    // to read it.
    PiggyBankMgr::ResetInstanceForTests();
    PiggyBankMgr::Instance().Init();
    EXPECT_EQ(PiggyBankMgr::Instance().WinStreak(), 0);
    // A streak at its bound stays there: one more win cannot overflow it.
    LocalSave::SetInt("WIN_STREAK", 2147483647);
    PiggyBankMgr::ResetInstanceForTests();
    PiggyBankMgr::Instance().Init();
    PiggyBankMgr::Instance().WinStreakAdd();
    EXPECT_EQ(PiggyBankMgr::Instance().WinStreak(), limits::MAX_STREAK);
}

}  // namespace
}  // namespace kerbside
