// Whole levels played from real layout and colour files through the scene double.
#include "game/core/game_state_mgr.h"
#include "game/meta/building_mgr.h"
#include "game/meta/piggy_bank_mgr.h"
#include "game/store/currency_mgr.h"
#include "game/ui/game_over_window.h"
#include "game/ui/msg_tip_mini_window.h"
#include "tests/game/level/level_test_env.h"

namespace kerbside::test {

using PlayTest = LevelTest;

TEST_F(PlayTest, WinningThreeSubLevelsPaysTheLevelAndAdvancesIt) {
    StartGame();
    Data().SetLevel(3);
    // The streak goes from 4 to 5 over the whole level: three sub-levels won still count as one
    // win.
    PiggyBankMgr::Instance().WinStreakSet(4);
    EnterStoredLevel();
    RoomInfo* room = Room();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->SubMax, 3);
    // Read before play, because the check below is on the gain of 10 and not on a total.
    const int hammersBefore = BuildingMgr::Instance().GetBuildingInfoFromID(1)->CurValue();
    // The same RoomInfo serves all three sub-levels and SubLv moves on by itself after a pass, so
    // the pointer taken above stays good throughout the loop.
    for (int sub = 1; sub <= 3; ++sub) {
        ASSERT_EQ(room->SubLv, sub);
        ASSERT_GT(room->TotalNum, 0);
        ASSERT_EQ(PlaySubLevel(), LevelGameState::Pass) << "sub-level " << sub;
    }
    EXPECT_EQ(room->PassAddCoin, 50);
    EXPECT_EQ(BuildingMgr::Instance().GetBuildingInfoFromID(1)->CurValue(), hammersBefore + 10);
    EXPECT_EQ(PiggyBankMgr::Instance().WinStreak(), 5);
    EXPECT_EQ(Data().Level(), 4);
    // The new level must reach the save as well as memory.
    EXPECT_EQ(LocalSave::GetInt("LEVEL_KEY", 0), 4);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::GameOver);
    EXPECT_EQ(CountEvent("GameSuccess:3-1:0"), 1);
    EXPECT_EQ(CountEvent("GameSuccess:3-3:0"), 1);
    EXPECT_EQ(CountEvent("v3LevelSuccessFirst:3-2"), 1);
    EXPECT_EQ(CountEvent("GameStarted:3-3"), 1);
    // Three builds show that winning the last sub-level does not set up another one.
    EXPECT_EQ(scene->SubLevelsBuilt(), 3);
}

}  // namespace kerbside::test
