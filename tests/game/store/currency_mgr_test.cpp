/*
 * Checks the coin and hammer balances against preferences held in memory: the starting values, the
 * bounds, the stored keys and the GoldChange message. The fixture records every GoldChange as a
 * pair of the amount and the new balance, so a test can compare what was announced with what was
 * stored. The managers are freshly reset before a test, which calls Init() before it reads or
 * changes a balance.
 */
#include "game/store/currency_mgr.h"

#include <gtest/gtest.h>

#include "engine/store/pref_store.h"
#include "game/base/player_mgr.h"
#include "game/base/send.h"
#include "game/data/content_limits.h"

namespace kerbside {
namespace {

class CurrencyMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetPrefs(engine::PrefStore::OpenInMemory());
        Send::ResetForTests();
        CurrencyMgr::ResetInstanceForTests();
        PlayerMgr::ResetInstanceForTests();
        Send::RegisterMsg(SendType::GoldChange,
                          BroadcastCallBack(this, 1, [this](const MsgArgs& a) {
                              changes.push_back({MsgArg<int>(a, 0), MsgArg<int>(a, 1)});
                          }));
    }
    void TearDown() override { Send::ResetForTests(); }
    std::vector<std::pair<int, int>> changes;
};

TEST_F(CurrencyMgrTest, AFreshInstallHas120CoinsAndNoHammers) {
    CurrencyMgr::Instance().Init();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 120);
    EXPECT_EQ(CurrencyMgr::Instance().Hammer(), 0);
    EXPECT_TRUE(changes.empty());  // reading sends nothing
    EXPECT_EQ(PlayerMgr::Instance().PieceCount(), 2);
}

TEST_F(CurrencyMgrTest, SpendingStoresAndAnnouncesTheChange) {
    CurrencyMgr& c = CurrencyMgr::Instance();
    c.Init();
    c.AddCoin(-100);
    EXPECT_EQ(c.Gold(), 20);
    EXPECT_EQ(engine::Prefs().GetInt("Gold", 0), 20);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(-100, 20));
    c.AddHammer(3);
    // Hammers are announced through the same GoldChange message as coins: 3 added, 3 held. The
    // pair does not say which balance moved, so the coins are read again below.
    EXPECT_EQ(changes.back(), std::make_pair(3, 3));
    EXPECT_EQ(engine::Prefs().GetInt("HAMMER_KEY", 0), 3);
    EXPECT_EQ(c.Gold(), 20);  // a coin display reading the balance again still sees the coins
}

TEST_F(CurrencyMgrTest, BalancesStayWithinTheirBoundsWhateverIsAdded) {
    CurrencyMgr& c = CurrencyMgr::Instance();
    c.Init();
    c.AddCoin(2147483647);
    EXPECT_EQ(c.Gold(), limits::MAX_BALANCE);
    c.AddCoin(2147483647);  // the sum is worked out wide: no overflow
    EXPECT_EQ(c.Gold(), limits::MAX_BALANCE);
    c.AddHammer(-5);
    EXPECT_EQ(c.Hammer(), 0);
    // The lowest int is written as a subtraction because 2147483648 does not fit an int.
    c.AddCoin(-2147483647 - 1);
    EXPECT_EQ(c.Gold(), 0);
}

TEST_F(CurrencyMgrTest, StoredBalancesAreRead) {
    // Written before Init(), which has to pick these values up instead of the starting ones.
    engine::Prefs().SetInt("Gold", 777);
    engine::Prefs().SetInt("HAMMER_KEY", 5);
    CurrencyMgr::Instance().Init();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 777);
    EXPECT_EQ(CurrencyMgr::Instance().Hammer(), 5);
}

}  // namespace
}  // namespace kerbside
