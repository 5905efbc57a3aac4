// Whole levels played from real layout and colour files through the level simulator.
#include "game/base/game_state_mgr.h"
#include "game/meta/building_mgr.h"
#include "game/meta/piggy_bank_mgr.h"
#include "game/store/currency_mgr.h"
#include "tests/game/level/model/level_test_env.h"

namespace kerbside::test {

using PlayTest = LevelTest;

// Level 40 of the test content: three sub-levels of fifteen buses, in the second building of
// the test city (60 coins and 15 hammers a level).
TEST_F(PlayTest, WinningThreeSubLevelsPaysTheLevelAndAdvancesIt) {
    StartGame();
    Data().SetLevel(40);
    PiggyBankMgr::Instance().WinStreakSet(4);
    RoomMgr::Instance().EnterGame();
    Room()->bombProbability = -1000;  // the bombs have their own tests
    scene->Settle();
    RoomInfo* room = Room();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->SubMax, 3);
    const int hammersBefore = BuildingMgr::Instance().GetBuildingInfoFromID(1)->CurValue();
    for (int sub = 1; sub <= 3; ++sub) {
        ASSERT_EQ(room->SubLv, sub);
        ASSERT_EQ(room->BusDic.size(), 15u);
        ASSERT_GT(room->TotalNum, 0);
        ASSERT_EQ(room->PeopleList.size(), static_cast<size_t>(room->TotalNum));
        ASSERT_EQ(PlayThrough(), LevelGameState::Pass) << "sub-level " << sub;
    }
    EXPECT_EQ(room->PassAddCoin, 60);
    EXPECT_EQ(BuildingMgr::Instance().GetBuildingInfoFromID(1)->CurValue(), hammersBefore + 15);
    EXPECT_EQ(PiggyBankMgr::Instance().WinStreak(), 5);
    EXPECT_EQ(Data().Level(), 41);
    EXPECT_EQ(LocalSave::GetInt("LEVEL_KEY", 0), 41);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::GameOver);
    EXPECT_EQ(CountEvent("GameSuccess:40-1:0"), 1);
    EXPECT_EQ(CountEvent("GameSuccess:40-3:0"), 1);
    EXPECT_EQ(CountEvent("v3LevelSuccessFirst:40-2"), 1);
    EXPECT_EQ(CountEvent("GameStarted:40-3"), 1);
    EXPECT_EQ(scene->SubLevelsBuilt(), 3);
}

}  // namespace kerbside::test
