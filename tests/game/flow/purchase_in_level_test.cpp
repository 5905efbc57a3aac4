// Purchases that meet a level, on the running game: spots bought with no level being played open
// on the next one; spots bought during a level open at once; and a purchase for the level is
// reported once, by the grant or by the offer whose wait window sold it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/button.h"
#include "game/base/game_state_mgr.h"
#include "game/data/prop_stock.h"
#include "game/store/my_iap_manager.h"
#include "game/store/shop_mgr.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/shop_unlock_window.h"
#include "tests/game/flow/host_test_env.h"

namespace kerbside::test {
namespace {

class PurchaseInLevelTest : public HostTest {
protected:
    int Reported(const std::string& id) const {
        const std::vector<std::string> ids = analytics->Identifiers();
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }
};

TEST_F(PurchaseInLevelTest, SpotsBoughtWithNoLevelOpenOnTheNextOne) {
    // A player past level 1 stays on the home screen (a new one is sent into level 1).
    SetTables([] { LocalSave::SetInt(save_keys::LEVEL_KEY, 4); });
    StartGame();
    ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    MyIAPManager::Instance().Purchase("busunlock");
    RunSeconds(0.2f);
    ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(PropStock::Instance().HeldUnlocks(), 3);
    EXPECT_EQ(ShopMgr::Instance().UnlockLimit(), 1);
    EnterLevel(5);
    ASSERT_TRUE(WaitUntilPlayable());
    EXPECT_EQ(Room()->ParkNum, 7);
    EXPECT_EQ(PropStock::Instance().HeldUnlocks(), 0);
    EXPECT_EQ(LocalSave::GetInt(save_keys::HELD_UNLOCK), 0);
    // Nothing was played: there is no level purchase to report.
    EXPECT_EQ(Reported("v3LevelIap:5-1:Unlock"), 0);
}

TEST_F(PurchaseInLevelTest, SpotsBoughtDuringALevelOpenAtOnceAndAreReportedOnce) {
    StartGame();
    EnterLevel(5);
    ASSERT_TRUE(WaitUntilPlayable());
    MyIAPManager::Instance().Purchase("busunlock");
    RunSeconds(0.2f);
    EXPECT_EQ(Room()->ParkNum, 7);
    EXPECT_EQ(PropStock::Instance().HeldUnlocks(), 0);
    EXPECT_EQ(Reported("v3LevelIap:5-1:Unlock"), 1);
}

TEST_F(PurchaseInLevelTest, TheSpotOfferReportsItsPurchaseFromItsWaitWindowOnce) {
    StartGame();
    EnterLevel(5);
    ASSERT_TRUE(WaitUntilPlayable());
    ShopUnlockWindow& offer = ShopUnlockWindow::Instance();
    offer.Open();
    RunSeconds(0.5f);
    engine::Transform* buy = offer.transform().Find("BG/rich/btnBuy");
    ASSERT_NE(buy, nullptr);
    buy->gameObject().GetComponent<engine::Button>()->Click();
    RunSeconds(0.5f);
    EXPECT_EQ(Room()->ParkNum, 7);
    EXPECT_FALSE(offer.IsOpen());
    EXPECT_EQ(Reported("v3LevelIap:5-1:Unlock"), 0) << "the offer reports it, not the grant";
    IAPWaitWindow::Instance().OnCloseTap();
    EXPECT_EQ(Reported("v3LevelIap:5-1:Unlock"), 1);
}

}  // namespace
}  // namespace kerbside::test
