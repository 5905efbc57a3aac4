// The advert facade on the instant network: the opening countdown of the first and of later runs,
// the interval and its restart, the milestones, the bundle's own removal flag, and rewarded
// adverts that pay once, after the advert, only when watched; one advert at a time, each event
// for its own show, and game time held while one is on screen.
#include "game/sdk/ad_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/sdk/instant_ad_network.h"
#include "game/sdk/sdk_bundle.h"

namespace kerbside {
namespace {

// Drives the advert facade through pacing, rewards, milestones and reporting, with a network that
// answers on the next update instead of a real service. Start builds a new facade on the current
// save, and the test then moves time by calling Update in 0.05 s frames. Outcomes are seen in the
// callbacks, the counters, the holds on the game clock and the events gathered by an in-memory
// analytics backend. The save and that backend outlive a call to Start, which is how a later run
// of the game is imitated.
class AdManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetPrefs(engine::PrefStore::OpenInMemory());
        engine::Clock().Reset();
        // Ownership is shared with SDKBundle, so the test can still read the events after the
        // facade has been replaced.
        events = std::make_shared<MemoryAnalyticsBackend>();
        SDKBundle::SetBackend(events);
    }
    void TearDown() override {
        // The facade goes first, while the analytics backend is still set and before the clock is
        // reset.
        AdManager::ResetInstanceForTests();
        SDKBundle::SetBackend(nullptr);
        engine::Clock().Reset();
    }
    static AdSettings Pacing(bool countdown, float first, float later, float interval) {
        // Starts from the immediate settings and changes just the four pacing values, so
        // everything else is equal in all pacing tests.
        AdSettings s = AdSettings::Immediate();
        s.openCountdown = countdown;
        s.firstOpenCountdown = first;
        s.laterOpenCountdown = later;
        s.interstitialInterval = interval;
        return s;
    }
    // A fresh facade on the same save, as the next start of the game makes it.
    AdManager& Start(const AdSettings& settings, AdMode mode = AdMode::Watch) {
        // Ends the previous facade, so a reference from an earlier Start must not be used after
        // this call.
        AdManager::ResetInstanceForTests();
        AdManager& ads = AdManager::Instance();
        ads.SetSettings(settings);
        auto net = std::make_unique<InstantAdNetwork>(mode);
        // The raw pointer is taken before the move because the facade owns the network from then
        // on; tests use it to change the mode and read what was shown.
        network = net.get();
        ads.SetNetwork(std::move(net));
        ads.Init();
        // A step of zero delivers the start event without using up any of the countdown being
        // measured.
        ads.Update(0.f);  // the service reports it has started
        return ads;
    }
    // Seconds of real time in frames of 0.05 s.
    static void Pass(AdManager& ads, float seconds) {
        // Repeated addition of 0.05f is not exact; the small slack keeps a rounding error from
        // adding a frame. Pass(ads, 0.2f) therefore makes four updates.
        for (float t = 0.f; t < seconds - 1e-4f; t += 0.05f) ads.Update(0.05f);
    }
    // The first moment (in 0.05 s steps, up to `limit`) at which an interstitial may show.
    static float FirstShowable(AdManager& ads, float limit) {
        float t = 0.f;
        // Returns 0 when an advert may show at once, and about `limit` when none becomes showable,
        // so a limit well above the expected time makes a failure plain.
        while (!ads.IsInterstitialCanShow() && t < limit) {
            ads.Update(0.05f);
            t += 0.05f;
        }
        return t;
    }
    int Count(const std::string& id) const {
        int n = 0;
        // Adds one for each identifier equal to the whole string, so a longer name with the same
        // beginning is not counted.
        for (const std::string& e : events->Identifiers()) n += e == id;
        return n;
    }

    std::shared_ptr<MemoryAnalyticsBackend> events;
    // Not owned: it is valid until the next Start or TearDown.
    InstantAdNetwork* network = nullptr;
};

TEST_F(AdManagerTest, TheOpeningCountdownIsLongerOnTheFirstRunThanOnLaterOnes) {
    struct Case {
        const char* what;
        float first, later, interval;
        float firstRun, laterRun;  // when an interstitial may first show
    };
    const Case cases[] = {
        {"countdowns at least the interval", 60.f, 50.f, 45.f, 60.f, 50.f},
        // After a short countdown the interval still has to pass from the start.
        {"a later countdown shorter than the interval", 60.f, 20.f, 45.f, 60.f, 45.f},
        {"no countdown at all: the interval counts as passed", 0.f, 0.f, 45.f, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        // Each case needs an empty save, otherwise its first run would count as a later one.
        engine::SetPrefs(engine::PrefStore::OpenInMemory());
        AdManager& first = Start(Pacing(c.first > 0.f, c.first, c.later, c.interval));
        // The longer of the two waits decides: 60 against 45 gives 60 on the first run, while 20
        // against 45 gives 45 on a later one. The tolerance is a little over one 0.05 s step.
        EXPECT_NEAR(FirstShowable(first, 200.f), c.firstRun, 0.06f) << c.what;
        AdManager& later = Start(Pacing(c.first > 0.f, c.first, c.later, c.interval));
        if (c.first > 0.f) {
            EXPECT_FALSE(later.IsFirstOpen()) << c.what;
        }
        EXPECT_NEAR(FirstShowable(later, 200.f), c.laterRun, 0.06f) << c.what;
    }
}

TEST_F(AdManagerTest, AZeroCountdownDoesNotLeaveTheIntervalAtZero) {
    // The countdown is switched on but lasts 0 s, so the first advert may show at once; the wait
    // after it must still be the full 45 s.
    AdManager& ads = Start(Pacing(true, 0.f, 0.f, 45.f));
    ASSERT_TRUE(ads.IsInterstitialCanShow());
    ASSERT_TRUE(ads.ShowInterstitialAD());
    ads.Update(0.05f);  // it closes
    EXPECT_NEAR(FirstShowable(ads, 100.f), 45.f, 0.06f);
}

TEST_F(AdManagerTest, AnInterstitialWaitsTheIntervalAgainAndAPaidRewardRestartsIt) {
    AdManager& ads = Start(Pacing(false, 0.f, 0.f, 30.f));
    ASSERT_TRUE(ads.ShowInterstitialAD());
    EXPECT_FALSE(ads.IsInterstitialCanShow());
    ads.Update(0.05f);  // closed
    // 20 of the 30 s have passed, so the interval alone still blocks the advert.
    Pass(ads, 20.f);
    EXPECT_FALSE(ads.IsInterstitialCanShow());
    int paid = 0;
    ASSERT_TRUE(ads.ShowRewardAD("AddVIP", [&] { paid++; }));
    Pass(ads, 0.2f);
    ASSERT_EQ(paid, 1);
    // More than 40 s have now passed since the interstitial, longer than its 30 s wait, so only a
    // restart by the reward can still block it.
    Pass(ads, 20.f);
    EXPECT_FALSE(ads.IsInterstitialCanShow()) << "the reward restarted the wait";
    // 20 of the new 30 s are used, which leaves 10; the wider tolerance covers the moment of
    // payment inside the 0.2 s passed above.
    EXPECT_NEAR(FirstShowable(ads, 20.f), 10.f, 0.2f);
}

TEST_F(AdManagerTest, TheCountMilestonesGoToEachProviderOnce) {
    AdManager& ads = Start(AdSettings::Immediate());
    for (int i = 0; i < 6; ++i) {
        ads.Update(0.05f);
        ASSERT_TRUE(ads.ShowInterstitialAD()) << i;
        // Delivers the close; without it the next show would be refused because one is still on
        // screen.
        ads.Update(0.05f);
    }
    EXPECT_EQ(ads.InterstitialAdCount(), 6);
    EXPECT_EQ(engine::Prefs().GetInt("PLAYER_INTERSTITIAL_AD_COUNT", 0), 6);
    std::vector<std::string> milestones;
    // Keeps the provider events alone, so the reports of each show do not mix in. Six shows pass
    // the milestones 1 and 5, giving three providers twice; counts 2, 3, 4 and 6 add nothing.
    for (const AnalyticsEvent& e : events->Events())
        if (e.kind == "provider") milestones.push_back(e.provider + " " + e.identifier);
    EXPECT_EQ(milestones,
              (std::vector<std::string>{
                  "design ad_Interstitial_Count_1", "attribution ad_Interstitial_Count_1",
                  "product ad_Interstitial_Count_1", "design ad_Interstitial_Count_5",
                  "attribution ad_Interstitial_Count_5", "product ad_Interstitial_Count_5"}));
}

TEST_F(AdManagerTest, TheBundlesOwnRemovalStopsInterstitialsAndLeavesRewardsReady) {
    AdManager& ads = Start(AdSettings::Immediate(), AdMode::Unloaded);
    ads.RemoveAds();
    EXPECT_EQ(engine::Prefs().GetInt("REMOVE_NO_KEY", 0), 1);
    // The facade is new but the save is the same, so the removal must come from the stored key.
    AdManager& again = Start(AdSettings::Immediate(), AdMode::Unloaded);
    EXPECT_TRUE(again.IsRemoveAD());
    EXPECT_FALSE(again.IsInterstitialCanShow());
    EXPECT_FALSE(again.ShowInterstitialAD());
    // No unit is loaded in this mode, so the readiness comes from the removal and not from the
    // network.
    EXPECT_TRUE(again.IsRewardADReady());
}

TEST_F(AdManagerTest, ARewardedAdvertPaysOnceAfterItWasWatchedAndNeverWhenSkippedOrFailed) {
    struct Case {
        AdMode mode;
        int paid, failed, rewardCount;
    };
    // A skipped advert calls neither callback: it is not a failure, yet nothing was earned.
    for (const Case& c : {Case{AdMode::Watch, 1, 0, 1}, Case{AdMode::Skip, 0, 0, 0},
                          Case{AdMode::FailShow, 0, 1, 0}}) {
        engine::SetPrefs(engine::PrefStore::OpenInMemory());
        AdManager& ads = Start(AdSettings::Immediate(), c.mode);
        int paid = 0, failed = 0;
        ASSERT_TRUE(ads.ShowRewardAD(
            "DoubleCoin", [&] { paid++; }, [&] { failed++; }));
        EXPECT_TRUE(ads.IsPlayingAD());
        EXPECT_EQ(engine::Clock().TimeHolds(), 1) << "game time stands still behind the advert";
        ads.Update(0.05f);  // the advert ends
        EXPECT_EQ(paid, 0) << "the reward waits a moment after the close";
        EXPECT_FALSE(ads.IsPlayingAD()) << AdModeName(c.mode);
        EXPECT_EQ(engine::Clock().TimeHolds(), 0) << AdModeName(c.mode);
        // Long enough for the delayed reward to arrive, and for a second payment to be noticed if
        // there were one.
        Pass(ads, 1.f);
        EXPECT_EQ(paid, c.paid) << AdModeName(c.mode);
        EXPECT_EQ(failed, c.failed) << AdModeName(c.mode);
        EXPECT_EQ(ads.RewardAdCount(), c.rewardCount) << AdModeName(c.mode);
    }
}

TEST_F(AdManagerTest, OneAdvertAtATimeAndEventsOfOtherShowsAreIgnored) {
    AdManager& ads = Start(AdSettings::Immediate());
    int first = 0, second = 0;
    ASSERT_TRUE(ads.ShowRewardAD("AddSort", [&] { first++; }));
    EXPECT_FALSE(ads.ShowRewardAD("AddVIP", [&] { second++; })) << "refused while one plays";
    EXPECT_FALSE(ads.ShowInterstitialAD());
    {
        engine::LogCapture quiet;
        // Both events carry a number that belongs to no show; the advert on screen must stay open
        // and unpaid.
        ads.OnRVRewardUser(999);  // no such show
        ads.OnRVClose(999);
    }
    EXPECT_TRUE(ads.IsPlayingAD());
    ads.Update(0.05f);
    {
        engine::LogCapture quiet;
        // The first show of this facade has number 1. Its reward event comes again after the close
        // and before the delayed payment, so the later count of 1 proves that it did not pay
        // twice.
        ads.OnRVRewardUser(1);  // the same show again, after it ended
    }
    Pass(ads, 1.f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(ads.RewardAdCount(), 1);
    // The two refused requests did not get as far as the network.
    EXPECT_EQ(network->shown, (std::vector<std::string>{"AddSort"}));
}

TEST_F(AdManagerTest, ARewardedAdvertReportsItsStepsAndANotLoadedOneOnlyEveryFiveSeconds) {
    AdManager& ads = Start(AdSettings::Immediate());
    // A show without a reward callback still reports every step and still counts.
    ads.ShowRewardAD("DoubleCoin", nullptr);
    Pass(ads, 0.5f);
    EXPECT_EQ(events->Identifiers(),
              (std::vector<std::string>{
                  "ad_aa_Total_Event:ad_DoubleCoin_Reward_BtnClick",
                  "ad_aa_Total_Event:ad_DoubleCoin_Reward_Showed",
                  "ad_aa_Total_Event:ad_aa_Reward_Showed:ad_DoubleCoin_Reward_Showed",
                  // The count rises first (its milestone), then the reward is reported.
                  "ad_Reward_Count_1", "ad_Reward_Count_1", "ad_Reward_Count_1",
                  "ad_aa_Total_Event:ad_DoubleCoin_Reward_Done"}));
    events->Clear();
    network->mode = AdMode::Unloaded;
    int paid = 0;
    // Three tries without an update between them fall into one five-second window, so they are
    // reported once.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ads.ShowRewardAD("AddVIP", [&] { paid++; }));
    // Just past the window, so the fourth try is reported again. Four tries thus give two reports,
    // and the button clicks of unloaded adverts follow the same limit.
    Pass(ads, 5.1f);
    EXPECT_FALSE(ads.ShowRewardAD("AddVIP", [&] { paid++; }));
    Pass(ads, 1.f);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(Count("ad_aa_Total_Event:ad_Total_Reward_Not_Load"), 2);
    EXPECT_EQ(Count("ad_aa_Total_Event:ad_AddVIP_Reward_Not_Load"), 2);
    EXPECT_EQ(Count("ad_aa_Total_Event:ad_AddVIP_Reward_BtnClick"), 2);
}

TEST_F(AdManagerTest, AnInterstitialEndsOnceAsClosedOrFailedAndANotLoadedOneIsReported) {
    AdManager& ads = Start(AdSettings::Immediate());
    std::vector<bool> ended;
    ASSERT_TRUE(ads.ShowInterstitialAD([&](bool shown) { ended.push_back(shown); }));
    EXPECT_EQ(engine::Clock().TimeHolds(), 1);
    ads.Update(0.05f);
    // A further frame after the close, in which a second call of the callback would add another
    // entry.
    ads.Update(0.05f);
    network->mode = AdMode::FailShow;
    // The request is accepted and the failure arrives with the next update, so the result is true
    // here and the callback later gets false.
    ASSERT_TRUE(ads.ShowInterstitialAD([&](bool shown) { ended.push_back(shown); }));
    {
        engine::LogCapture quiet;
        ads.Update(0.05f);
    }
    EXPECT_EQ(ended, (std::vector<bool>{true, false}));
    EXPECT_FALSE(ads.IsPlayingAD());
    EXPECT_EQ(engine::Clock().TimeHolds(), 0);
    network->mode = AdMode::Unloaded;
    ads.Update(0.05f);
    EXPECT_FALSE(ads.ShowInterstitialAD([&](bool shown) { ended.push_back(shown); }));
    // A request refused at once returns false and does not call the callback, so the list keeps
    // its two entries.
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(Count("ad_aa_Total_Event:ad_Total_Interstitial_Not_Load"), 1);
}

}  // namespace
}  // namespace kerbside
