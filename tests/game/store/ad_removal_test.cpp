// The advert rules of the game on the instant advert network, with the clock set by the test:
// the 30-day removal across restarts and its once-a-second refresh, a permanent removal that
// nothing lowers, interstitials only without removal, the ad-removal offer tied to the
// interstitial it follows (once a run, never over the rating window), rewarded adverts with the
// not-ready tip, and the rating prompt after levels 3 and 10.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/base/game_global_mgr.h"
#include "game/base/message_payloads.h"
#include "game/base/send.h"
#include "game/base/window_service.h"
#include "game/data/local_save.h"
#include "game/sdk/ad_manager.h"
#include "game/sdk/in_app_review.h"
#include "game/sdk/instant_ad_network.h"
#include "game/store/my_ad_manager.h"
#include "game/store/no_ads_mgr.h"
#include "game/store/rate_mgr.h"

namespace kerbside {
namespace {

constexpr int64_t DAY = 86400;

// The managers are process-wide, so each test starts them afresh over an in-memory store. The raw
// pointers windows and network only observe objects owned by the window service slot and the
// advert manager.
class AdRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetPrefs(engine::PrefStore::OpenInMemory());
        engine::Clock().Reset();
        SetNow(DateTime::FromParts(2026, 12, 22, 20, 5, 9));
        auto service = std::make_unique<RecordingWindowService>();
        // Taken before the move, which leaves the local pointer empty. Restart keeps this service,
        // so the list of opened windows runs on across restarts.
        windows = service.get();
        SetWindowService(std::move(service));
        Restart();
    }
    void TearDown() override {
        DateTime::SetNowOverride(nullptr);
        SetWindowService(nullptr);
        Forget();
        Send::ResetForTests();
        engine::Clock().Reset();
    }
    // Drops the managers' memory but leaves the preferences alone, so whatever survives a Restart
    // must have come from the store.
    static void Forget() {
        AdManager::ResetInstanceForTests();
        MyAdManager::ResetInstanceForTests();
        NoAdsMgr::ResetInstanceForTests();
        RateMgr::ResetInstanceForTests();
        GameGlobalMgr::ResetInstanceForTests();
        InAppReview::ResetForTests();
    }
    // The game starts again on the same save, in the start-up order.
    void Restart(AdMode mode = AdMode::Watch) {
        Forget();
        // Old registrations go before the new ones are made. The test's own callbacks are
        // registered ahead of the managers' Init, so messages sent during start-up reach them too.
        Send::ResetForTests();
        Send::RegisterMsg(SendType::LimitNotAdMsg,
                          BroadcastCallBack(this, 1, [this](const MsgArgs&) { limitMsgs++; }));
        Send::RegisterMsg(SendType::ShowAdTip, BroadcastCallBack(this, 2, [this](const MsgArgs& a) {
                              tips.push_back(MsgArg<TipText>(a, 0).key);
                          }));
        AdManager& ads = AdManager::Instance();
        ads.SetSettings(AdSettings::Immediate());
        auto net = std::make_unique<InstantAdNetwork>(mode);
        // Each Restart makes a new network, so the pointer is refreshed and its shown list starts
        // empty.
        network = net.get();
        ads.SetNetwork(std::move(net));
        ads.Init();
        MyAdManager::Instance().Init();
        NoAdsMgr::Instance().Init();
        RateMgr::Instance().Init();
        Frames(2);
    }
    void SetNow(DateTime when) {
        now = when;
        DateTime::SetNowOverride([this] { return now; });
    }
    // Moves the clock only. The managers notice the new time when Frames or a Restart runs
    // afterwards.
    void Later(int64_t seconds) { SetNow(now.AddSeconds(seconds)); }
    // Frames of 0.1 s of real time for the advert service and the removal timer.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            AdManager::Instance().Update(0.1f);
            NoAdsMgr::Instance().Update(0.1f);
        }
    }
    // What the purchase of "busnoads30" grants.
    static void BuyThirtyDays() {
        // Two separate states: this stores the kind of removal, and SetLimit starts its time. A
        // test can therefore find the kind still at NoAds while CanSkipAD is false.
        MyAdManager::Instance().SetRemoveADType(RemoveADType::NoAds);
        NoAdsMgr::Instance().SetLimit(30);
    }
    static RemoveADType Kind() { return MyAdManager::Instance().GetRemoveADType(); }
    int Opened(const std::string& window) const {
        int n = 0;
        for (const std::string& w : windows->Opened()) n += w == window;
        return n;
    }

    DateTime now;
    RecordingWindowService* windows = nullptr;
    InstantAdNetwork* network = nullptr;
    int limitMsgs = 0;
    std::vector<std::string> tips;
};

TEST_F(AdRulesTest, ThirtyDaysOfRemovalStopInterstitialsAndEndAcrossARestart) {
    BuyThirtyDays();
    EXPECT_EQ(Kind(), RemoveADType::NoAds);
    EXPECT_TRUE(NoAdsMgr::Instance().CanSkipAD());
    EXPECT_EQ(NoAdsMgr::Instance().GetLimitTime(), 30 * DAY);
    EXPECT_EQ(LocalSave::GetString("REMOVE_AD_TYPE"), "NoAds");
    EXPECT_EQ(LocalSave::GetInt("LIMIT_NOT_ADS"), 1);
    MyAdManager::Instance().ShowInterstitialAD(false);
    EXPECT_TRUE(network->shown.empty());
    // A second a refresh of the time shown.
    limitMsgs = 0;
    // Thirty frames of 0.1 s make 3 s, hence three refresh messages. The clock itself stands still
    // meanwhile, so the 30 days are not used up.
    Frames(30);
    EXPECT_EQ(limitMsgs, 3);
    // The next start, 29 days on: still running.
    Later(29 * DAY);
    Restart();
    EXPECT_EQ(Kind(), RemoveADType::NoAds);
    EXPECT_EQ(NoAdsMgr::Instance().GetLimitTime(), DAY);
    // A day later, while the game is closed: the start ends it.
    Later(DAY);
    // Now exactly 30 days have passed since the purchase. The limit is inclusive: with zero
    // seconds left the removal is over, and the start resets the stored kind to None.
    engine::LogCapture log;
    Restart();
    EXPECT_TRUE(log.Contains("Reset"));
    EXPECT_EQ(Kind(), RemoveADType::None);
    EXPECT_EQ(LocalSave::GetString("REMOVE_AD_TYPE"), "None");
    EXPECT_FALSE(NoAdsMgr::Instance().LimitNotAds());
    MyAdManager::Instance().ShowInterstitialAD(false);
    EXPECT_EQ(network->shown.size(), 1u) << "interstitials are back";
}

TEST_F(AdRulesTest, ARemovalThatRunsOutWhileTheGamePlaysEndsWithinASecond) {
    BuyThirtyDays();
    // One second remains, so a full second of frames must leave the removal in place. The next
    // Later(1) lands exactly on the end, and the following second of frames must notice it.
    Later(30 * DAY - 1);
    Frames(10);
    EXPECT_EQ(Kind(), RemoveADType::NoAds);
    Later(1);
    engine::LogCapture log;
    Frames(10);
    EXPECT_EQ(Kind(), RemoveADType::None);
    EXPECT_FALSE(NoAdsMgr::Instance().CanSkipAD());
    limitMsgs = 0;
    Frames(30);
    EXPECT_EQ(limitMsgs, 0) << "no refresh once it ended";
}

TEST_F(AdRulesTest, ASecondPurchaseStartsThirtyNewDaysFromNow) {
    BuyThirtyDays();
    Later(10 * DAY);
    BuyThirtyDays();
    // The time starts anew instead of adding up: the 20 days still left are not carried over, so
    // the result is 30 days and not 50.
    EXPECT_EQ(NoAdsMgr::Instance().GetLimitTime(), 30 * DAY);
    EXPECT_TRUE(NoAdsMgr::Instance().NoAdsThisTimeBuy);
}

TEST_F(AdRulesTest, NothingLowersAPermanentRemoval) {
    MyAdManager& rules = MyAdManager::Instance();
    BuyThirtyDays();
    rules.SetRemoveADType(RemoveADType::Plus);
    {
        engine::LogCapture quiet;
        rules.SetRemoveADType(RemoveADType::NoAds);  // a later 30-day purchase
    }
    EXPECT_EQ(Kind(), RemoveADType::Plus);
    // The 30 days bought earlier are over by now. Eleven frames cover more than one second, long
    // enough for an expiry check to lower the kind if it ignored Plus.
    Later(31 * DAY);
    {
        engine::LogCapture log;
        Frames(11);
        EXPECT_FALSE(log.Contains("Reset"));
    }
    EXPECT_EQ(Kind(), RemoveADType::Plus);
    Restart();
    EXPECT_EQ(Kind(), RemoveADType::Plus);
    EXPECT_EQ(LocalSave::GetString("REMOVE_AD_TYPE"), "Plus");
    MyAdManager::Instance().ShowInterstitialAD(true);
    EXPECT_TRUE(network->shown.empty());
}

TEST_F(AdRulesTest, AClockSetBackBeforeThePurchaseNeitherRunsNorEndsTheRemoval) {
    BuyThirtyDays();
    // The clock is now before the purchase. That counts as not running, so adverts are not skipped
    // and no refresh is sent, but it is not an end either: the kind stays. Two days and five
    // seconds later the clock is 5 s past the purchase and the removal runs again.
    Later(-2 * DAY);
    limitMsgs = 0;
    Frames(20);
    EXPECT_FALSE(NoAdsMgr::Instance().CanSkipAD());
    EXPECT_EQ(limitMsgs, 0);
    EXPECT_EQ(Kind(), RemoveADType::NoAds);
    Later(2 * DAY + 5);
    Frames(20);
    EXPECT_TRUE(NoAdsMgr::Instance().CanSkipAD());
}

TEST_F(AdRulesTest, StoredValuesThatCannotBeReadCountAsNothing) {
    LocalSave::SetString("Remove_AD_Time", "soon");
    // A number followed by a letter is refused as a whole, not read as 12. Together with the word
    // in the first value and the unknown kind in the third this gives three errors, one per value.
    LocalSave::SetString("Last_Remove_AD_Time", "12x");
    LocalSave::SetString("REMOVE_AD_TYPE", "Forever");
    engine::LogCapture log;
    Restart();
    EXPECT_EQ(NoAdsMgr::Instance().RemoveADTime(), 0);
    EXPECT_EQ(NoAdsMgr::Instance().LastRemoveADTime(), 0);
    EXPECT_FALSE(NoAdsMgr::Instance().CanSkipAD());
    EXPECT_EQ(Kind(), RemoveADType::None);
    EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 3);
}

TEST_F(AdRulesTest, AGrantOfNoDaysOrOfYearsBeyondReasonIsRefused) {
    // Zero, a negative count and the first value above the maximum: each is refused with one error
    // and grants nothing.
    for (int days : {0, -30, NoAdsMgr::MAX_REMOVE_DAYS + 1}) {
        engine::LogCapture log;
        NoAdsMgr::Instance().SetLimit(days);
        EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1) << days;
        EXPECT_FALSE(NoAdsMgr::Instance().CanSkipAD()) << days;
    }
}

TEST_F(AdRulesTest, TheOfferFollowsTheInterstitialItWasAskedWithOnceARun) {
    MyAdManager& rules = MyAdManager::Instance();
    rules.ShowInterstitialAD(true);
    // The interstitial's closing is reported in a later Update, so the offer it carries can open
    // only once a frame has run.
    EXPECT_EQ(Opened("RemoveAdsWindow"), 0) << "not before the interstitial closed";
    Frames(1);
    EXPECT_EQ(Opened("RemoveAdsWindow"), 1);
    rules.ShowInterstitialAD(true);
    Frames(1);
    EXPECT_EQ(network->shown.size(), 2u);
    EXPECT_EQ(Opened("RemoveAdsWindow"), 1) << "once a run";
    Restart();
    MyAdManager::Instance().ShowInterstitialAD(true);
    Frames(1);
    // The count includes the window opened before the restart. The memory of having made the offer
    // is not stored, so a new run starts without it.
    EXPECT_EQ(Opened("RemoveAdsWindow"), 2) << "the next run may offer it again";
}

TEST_F(AdRulesTest, TheOfferNeverOpensOverTheRatingWindowNorAfterAnInterstitialThatDidNotShow) {
    MyAdManager& rules = MyAdManager::Instance();
    RateMgr::Instance().SetRateWindowOpen(true);
    rules.ShowInterstitialAD(true);
    Frames(1);
    // The offer is dropped here, not postponed: closing the rating window does not bring it back,
    // as the final count of 0 shows.
    EXPECT_EQ(Opened("RemoveAdsWindow"), 0);
    RateMgr::Instance().SetRateWindowOpen(false);
    // Not loaded: no interstitial, and no offer waiting for the next one.
    network->mode = AdMode::Unloaded;
    rules.ShowInterstitialAD(true);
    // With nothing loaded no closing will ever be reported, so the callback must be empty at once.
    // A leftover one would open the offer after the next interstitial.
    EXPECT_FALSE(rules.interADDoneCallback);
    network->mode = AdMode::FailShow;
    rules.ShowInterstitialAD(true);
    {
        engine::LogCapture quiet;
        Frames(1);
    }
    EXPECT_FALSE(rules.interADDoneCallback) << "a failed show drops it too";
    network->mode = AdMode::Watch;
    rules.ShowInterstitialAD(false);
    Frames(1);
    // The network lists the failed attempt as well: one watched, none while unloaded, one failed
    // and one watched make 3.
    EXPECT_EQ(network->shown.size(), 3u);
    EXPECT_EQ(Opened("RemoveAdsWindow"), 0);
}

TEST_F(AdRulesTest, InterstitialsWaitForTheirDueTime) {
    AdManager& ads = AdManager::Instance();
    AdSettings paced = AdSettings::Immediate();
    paced.interstitialInterval = 60.f;
    ads.SetSettings(paced);
    // Init runs again after the settings change. The 60 s interval does not hold back the first
    // interstitial, but only one frame passes before the second request, so that one is skipped
    // and the reason logged.
    ads.Init();
    Frames(1);
    MyAdManager& rules = MyAdManager::Instance();
    EXPECT_TRUE(rules.IsInterADTimeReady()) << "one is loaded";
    rules.ShowInterstitialAD(false);
    Frames(1);
    ASSERT_EQ(network->shown.size(), 1u);
    engine::LogCapture log;
    rules.ShowInterstitialAD(false);
    EXPECT_TRUE(log.Contains("【Skip Inter! IsRemoveAD_None:InterTime_false】"));
    EXPECT_EQ(network->shown.size(), 1u);
}

TEST_F(AdRulesTest, ARewardedAdvertPaysOnlyWhenWatchedAndTellsWhenNoneIsLoaded) {
    MyAdManager& rules = MyAdManager::Instance();
    int paid = 0;
    rules.ShowRewardAD(AdType::AddUnlock, [&] { paid++; });
    // The reward callback runs from a later Update, after the advert has been watched, and not
    // inside ShowRewardAD.
    EXPECT_EQ(paid, 0) << "nothing before the advert";
    Frames(3);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(network->shown, (std::vector<std::string>{"AddUnlock"}));
    network->mode = AdMode::Skip;
    rules.ShowRewardAD(AdType::ReviveAd, [&] { paid++; });
    Frames(3);
    EXPECT_EQ(paid, 1) << "a skipped advert pays nothing";
    network->mode = AdMode::Unloaded;
    rules.ShowRewardAD(AdType::DoubleCoin, [&] { paid++; });
    Frames(3);
    EXPECT_EQ(paid, 1);
    // Exactly one tip over the three requests so far: the unloaded advert causes it, while the
    // watched and the skipped one cause none.
    EXPECT_EQ(tips, (std::vector<std::string>{"尚未准备好广告，请稍候！"}));
    // The removal kind changes nothing for rewarded adverts.
    network->mode = AdMode::Watch;
    BuyThirtyDays();
    rules.ShowRewardAD(AdType::AddVIP, [&] { paid++; });
    Frames(3);
    EXPECT_EQ(paid, 2);
}

#if KERBSIDE_DEV_BUILD
// The developer switch exists in development builds only.
TEST_F(AdRulesTest, WithTheDeveloperSwitchEveryRewardIsGrantedAtOnce) {
    GameGlobalMgr::Instance().NoAD = true;
    int paid = 0;
    MyAdManager::Instance().ShowRewardAD(AdType::AddSort, [&] { paid++; });
    // No frame has run yet, so the reward was granted inside the call itself. The switch also
    // holds back the interstitial below, and Forget resets it for the next test.
    EXPECT_EQ(paid, 1);
    MyAdManager::Instance().ShowInterstitialAD(true);
    Frames(2);
    EXPECT_TRUE(network->shown.empty());
}
#endif

TEST_F(AdRulesTest, TheRatingWindowOpensAfterLevelsThreeAndTen) {
    // Only 3 and 10 of these eight levels open the window. It is a fixed pair, not a repeating
    // interval, as 9, 11 and 30 show.
    for (int level : {1, 2, 3, 4, 9, 10, 11, 30}) Send::SendMsg(SendType::ShowRate, Args(level));
    EXPECT_EQ(Opened("RateWindow"), 2);
    RateMgr::Instance().ShowRate();
    EXPECT_EQ(InAppReview::RequestCount(), 1);
}

}  // namespace
}  // namespace kerbside
