// The shop's rules on the one clock: the limited-time offer's cycles across jumps of 2, 7 and 30
// days and a clock set back, the daily limits and the new day, first purchases, stored values that
// make no sense.
#include "game/store/shop_mgr.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/services/time_mgr.h"
#include "tests/game/store/store_test_env.h"

namespace kerbside::test {
namespace {

class ShopMgrTest : public StoreTest {};

constexpr const char* kOffer = "buslimittime1";

TEST_F(ShopMgrTest, TheLimitedOfferSellsOnceInTheFirstTwoDaysOfEachSevenDayCycle) {
    ShopMgr& shop = ShopMgr::Instance();
    shop.InitLimitTimeList();  // the shop opens: the cycle starts now and is stored
    ASSERT_EQ(shop.Charges().size(), 1u);
    EXPECT_EQ(shop.Charges()[0].LimitStart, NOON);
    EXPECT_EQ(shop.Charges()[0].Version, ShopMgr::LIMIT_TIME_VERSION);
    struct Step {
        int64_t seconds;  // moved from the last step
        bool buy;
        bool canBuyAfter;
        int64_t lastTimeAfter;
        int64_t cycleStart;  // the stored cycle's start after looking at the offer
    } steps[] = {
        {0, false, true, 2 * 86400, NOON},
        {86400, true, false, 86400, NOON},                  // bought on day 1: sold out
        {86400 - 1, false, false, 1, NOON},                 // still the same cycle
        {5 * 86400, false, false, 0, NOON},                 // day 7: the cycle has not ended yet
        {2, false, true, 2 * 86400, NOON + 7 * 86400 + 1},  // past 7 days: a new cycle
        {2 * 86400, false, true, 0, NOON + 7 * 86400 + 1},  // exactly at its end still buyable
        {1, false, false, 0, NOON + 7 * 86400 + 1},
        {30 * 86400, false, true, 2 * 86400, NOON + 39 * 86400 + 2},
    };
    int64_t now = NOON;
    for (const Step& s : steps) {
        now += s.seconds;
        WallClock::SetFixed(now);
        SCOPED_TRACE(now - NOON);
        if (s.buy) Buy(kOffer);
        ChargeInfo info = shop.GetChargeInfo(kOffer);
        EXPECT_EQ(info.CheckCanBuy(), s.canBuyAfter);
        EXPECT_EQ(info.GetLastTime(), s.lastTimeAfter);
        EXPECT_EQ(info.LimitStart, s.cycleStart);
    }
}

TEST_F(ShopMgrTest, AClockSetBackNeitherEndsTheCycleNorLengthensTheOffer) {
    ShopMgr& shop = ShopMgr::Instance();
    shop.InitLimitTimeList();
    Buy(kOffer);
    WallClock::SetFixed(NOON - 3 * 86400);
    ChargeInfo info = shop.GetChargeInfo(kOffer);
    EXPECT_EQ(info.LimitStart, NOON);
    EXPECT_FALSE(info.CheckCanBuy());  // bought in this cycle
    EXPECT_EQ(info.GetLastTime(), 2 * 86400);
    EXPECT_EQ(info.GetBuyNum(), 1);
}

TEST_F(ShopMgrTest, TheOfferIsCheckedOnceASecondOnlyAfterTheShopOpened) {
    ShopMgr& shop = ShopMgr::Instance();
    for (int i = 0; i < 120; ++i) shop.Update(1.f / 60.f);
    EXPECT_EQ(Heard(SendType::LimitTimeMsg), 0);
    shop.InitLimitTimeList();
    shop.InitLimitTimeList();  // once per run
    for (int i = 0; i < 59; ++i) shop.Update(1.f / 60.f);
    EXPECT_EQ(Heard(SendType::LimitTimeMsg), 0);
    shop.Update(1.f / 60.f + 1e-4f);
    EXPECT_EQ(Heard(SendType::LimitTimeMsg), 1);
    // Bought: the offer is no longer announced.
    Buy(kOffer);
    for (int i = 0; i < 120; ++i) shop.Update(1.f / 60.f);
    EXPECT_EQ(Heard(SendType::LimitTimeMsg), 1);
}

TEST_F(ShopMgrTest, ANewCalendarDayClearsBothDailyLimits) {
    ShopMgr& shop = ShopMgr::Instance();
    Buy("busunlock");
    shop.SetFreeCoinLimit(1);
    TimeMgr::ResetInstanceForTests();
    TimeMgr::Instance().Init();
    EXPECT_EQ(shop.UnlockLimit(), 1);
    WallClock::AdvanceDays(1);
    TimeMgr::Instance().CheckDayInterval();
    EXPECT_EQ(shop.UnlockLimit(), 0);
    EXPECT_EQ(shop.FreeCoinLimit(), 0);
    EXPECT_EQ(LocalSave::GetInt(ShopMgr::UNLOCK_LIMIT_KEY), 0);
    EXPECT_EQ(LocalSave::GetInt(ShopMgr::FREE_COIN_LIMIT_KEY), 0);
    TimeMgr::ResetInstanceForTests();
}

TEST_F(ShopMgrTest, FirstPurchasesAndDoublePacks) {
    ShopMgr& shop = ShopMgr::Instance();
    EXPECT_TRUE(shop.CheckFirstCharge("busfirstcharge2"));
    EXPECT_FALSE(shop.CheckIsDouble("busgold1"));  // no pack pays double in this game
    shop.SetFirstCharge("busfirstcharge2");
    EXPECT_FALSE(shop.CheckFirstCharge("busfirstcharge2"));
    Restart();
    EXPECT_FALSE(ShopMgr::Instance().CheckFirstCharge("busfirstcharge2"));
    engine::LogCapture log;
    ShopMgr::Instance().CoinBuySuccess(nullptr);
    EXPECT_TRUE(log.Contains("IAP is null"));
    EXPECT_EQ(Gold(), 120);
}

TEST_F(ShopMgrTest, StoredValuesThatMakeNoSenseAreLoggedAndReadAsDefaults) {
    LocalSave::SetInt(ShopMgr::UNLOCK_LIMIT_KEY, -4);
    LocalSave::SetString(ShopMgr::CHARGES_KEY, R"({"target":[{"IapID":"x"}]})");
    LocalSave::SetString(ShopMgr::FIRST_CHARGES_KEY, "not a list");
    engine::LogCapture log;
    Restart();
    EXPECT_EQ(ShopMgr::Instance().UnlockLimit(), 0);
    EXPECT_TRUE(ShopMgr::Instance().Charges().empty());
    EXPECT_TRUE(ShopMgr::Instance().FirstCharges().empty());
    EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 3);
    // An old record's version starts a new cycle.
    ChargeInfo old = ChargeInfo::Fresh(kOffer);
    old.Version = 1;
    old.BuyNum = 1;
    ShopMgr::Instance().SetCharges({old});
    EXPECT_TRUE(ShopMgr::Instance().GetChargeInfo(kOffer).CheckCanBuy());
}

}  // namespace
}  // namespace kerbside::test
