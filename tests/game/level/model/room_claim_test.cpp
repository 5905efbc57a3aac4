// After the last sub-level: the level's coins wait as a pending claim beside the advanced level,
// are paid once by the claim or by the next start; and a revive reaches only a failed level that
// is being played.
#include "game/base/game_state_mgr.h"
#include "game/level/model/level_claim.h"
#include "game/store/currency_mgr.h"
#include "tests/game/level/model/level_test_env.h"

namespace kerbside::test {

// Level 40 of the test content: three sub-levels in the second building (60 coins a level).
class ClaimTest : public LevelTest {
protected:
    void WinLevelForty() {
        Data().SetLevel(40);
        EnterLevelWithoutBombs(40);
        for (int sub = 1; sub <= 3; ++sub) {
            Room()->bombProbability = -1000;
            ASSERT_EQ(PlayThrough(), LevelGameState::Pass) << "sub-level " << sub;
        }
        ASSERT_EQ(GameStateMgr::Instance().curState, GameState::GameOver);
    }
};

TEST_F(ClaimTest, AWinStoresItsCoinsUntilTheClaimPaysThem) {
    StartGame();
    const int before = CurrencyMgr::Instance().Gold();
    WinLevelForty();
    const int coins = Room()->PassAddCoin;
    ASSERT_EQ(coins, 60);
    EXPECT_EQ(Data().Level(), 41);
    EXPECT_EQ(LevelClaim::Pending(), coins) << "stored with the level's pass";
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), before) << "nothing is paid before the claim";
    LevelClaim::Pay(2 * coins);  // the doubled claim
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), before + 2 * coins);
    EXPECT_EQ(LevelClaim::Pending(), 0);
    EXPECT_FALSE(LocalSave::HasKey(save_keys::PENDING_CLAIM));
    Restart();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), before + 2 * coins) << "paid once";
}

TEST_F(ClaimTest, AGameKilledOnTheWinPanelIsPaidAtTheNextStartOnce) {
    StartGame();
    const int before = CurrencyMgr::Instance().Gold();
    WinLevelForty();
    const int coins = Room()->PassAddCoin;
    Restart();  // no claim: the process ended on the win panel
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), before + coins);
    EXPECT_EQ(Data().Level(), 41);
    Restart();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), before + coins);
}

TEST_F(ClaimTest, ASecondWinBeforeTheClaimPaysTheFirstAndADamagedClaimIsDropped) {
    StartGame();
    const int before = CurrencyMgr::Instance().Gold();
    LevelClaim::Store(20);
    LevelClaim::Store(30);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), before + 20);
    EXPECT_EQ(LevelClaim::Pending(), 30);
    for (int bad : {0, -5, LevelClaim::MAX_COINS + 1}) {
        LocalSave::SetInt(save_keys::PENDING_CLAIM, bad);
        engine::LogCapture log;
        Restart();
        EXPECT_TRUE(log.ContainsPart("PENDING_CLAIM")) << bad;
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), before + 20) << bad;
        EXPECT_FALSE(LocalSave::HasKey(save_keys::PENDING_CLAIM)) << bad;
    }
}

TEST_F(ClaimTest, ARevivePackGrantedLateLeavesAWonLevelAndItsPanelAlone) {
    StartGame();
    WinLevelForty();
    shown->Clear();
    GameStateMgr::Instance().curState = GameState::Battle;  // even while still in play's state
    Send::SendMsg(SendType::ReviveEvent, Args(ReviveType::IapProp, PropTypeEnum::Sort));
    EXPECT_EQ(shown->Count(SendType::CloseFailWindow), 0) << "the win panel stays for its claim";
    EXPECT_EQ(Room()->LevelGameState, LevelGameState::Pass);
}

TEST_F(ClaimTest, ARevivalReachesOnlyAFailedLevelThatIsBeingPlayed) {
    StartGame(AnswerMode::OnFrames);
    EnterLevelWithoutBombs(40);
    ASSERT_TRUE(FillLotWithWrongBuses(*this, *scene));
    scene->AdvanceSeconds(1.6f);
    ASSERT_TRUE(shown->FailWindowShown());
    // The player has left for the home screen: a late revive reaches nobody.
    GameStateMgr::Instance().curState = GameState::Main;
    Send::SendMsg(SendType::ReviveEvent, Args(ReviveType::Noraml, PropTypeEnum::Unlock));
    EXPECT_EQ(Room()->LevelGameState, LevelGameState::Fail);
    EXPECT_EQ(Room()->ParkNum, 4);
    Send::SendMsg(SendType::PauseTimer, Args(true));
    EXPECT_EQ(Room()->WindowPauseCount(), 0);
    // Back in the level, the revive applies and the failure screen gives way.
    GameStateMgr::Instance().curState = GameState::Battle;
    Send::SendMsg(SendType::ReviveEvent, Args(ReviveType::Noraml, PropTypeEnum::Unlock));
    EXPECT_EQ(Room()->LevelGameState, LevelGameState::Playing);
    EXPECT_EQ(Room()->ParkNum, 5);
    EXPECT_FALSE(shown->FailWindowShown());
}

}  // namespace kerbside::test
