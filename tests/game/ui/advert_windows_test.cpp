// The advert window, the tips and the rating window in the running game (the game host,
// headless, with its interface): a rewarded advert pays once and only when its countdown ran out
// before the close, game time stands still behind it, Watch, Skip and FailShow end it by
// themselves; the tips of adverts and menus close by themselves or by their button, in the
// player's language; the rating window's buttons.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/base/message_payloads.h"
#include "game/base/send.h"
#include "game/sdk/ad_manager.h"
#include "game/sdk/in_app_review.h"
#include "game/services/language_mgr.h"
#include "game/store/my_ad_manager.h"
#include "game/store/rate_mgr.h"
#include "game/ui/ad_window.h"
#include "game/ui/kestro_msg_tip_window.h"
#include "game/ui/msg_tip_window.h"
#include "game/ui/rate_window.h"
#include "game/ui/window_mgr.h"
#include "tests/game/flow/host_test_env.h"

namespace kerbside::test {
namespace {

// Starts the game with a chosen advert mode, enters a level and works the windows through their
// transform paths, as a player's taps would.
class AdvertWindowsTest : public HostTest {
protected:
    // A level being played, with adverts that do what `mode` says and take their time when
    // `timed` (5 s rewarded, 3 s interstitial, loaded at once).
    void Play(AdMode mode, bool timed) {
        StartGame([&](HostOptions& o) {
            o.levelSimulator = true;
            o.adMode = mode;
            o.adTimings = timed;
            o.adSettings->desktop = {5.f, 3.f, 0.f};
        });
        EnterLevel(8);
        ASSERT_TRUE(WaitUntilPlayable());
        RunSeconds(0.2f);  // the advert units load
    }
    // A missing node or text gives a marker with its path, so the comparison fails with a readable
    // message instead of reading through a null pointer.
    static std::string TextAt(engine::GameObject& root, const std::string& path) {
        engine::Transform* t = root.transform().Find(path);
        auto* text = t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<missing " + path + ">";
    }
    // A failed ASSERT leaves only this helper; the test is marked as failed but carries on after
    // the call.
    static void Click(engine::GameObject& root, const std::string& path) {
        engine::Transform* t = root.transform().Find(path);
        auto* button = t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
        ASSERT_NE(button, nullptr) << path;
        button->Click();
    }
    static bool Open(const std::string& window) { return WindowMgr::Instance().IsOpen(window); }
    // Asks for a rewarded advert; `paid` counts its payments.
    void AskForReward() {
        MyAdManager::Instance().ShowRewardAD(AdType::ReviveAd, [this] { paid++; });
        Frame();
    }
    // Starts at 0 for each test, because the runner builds a new fixture; a test that loops over
    // cases has to reset it.
    int paid = 0;
};

TEST_F(AdvertWindowsTest, ARewardedAdvertClosedEarlyPaysNothingAndOneWatchedToTheEndPaysOnce) {
    Play(AdMode::Ask, true);
    AskForReward();
    AdWindow* ad = AdWindow::Instance();
    ASSERT_TRUE(ad && Open("AdWindow"));
    EXPECT_EQ(TextAt(ad->gameObject(), "Root/txtCountdown"), "Reward in 5");
    RunSeconds(2.f);
    // 2 of the 5 seconds have run, so 3 are left.
    EXPECT_EQ(TextAt(ad->gameObject(), "Root/txtCountdown"), "Reward in 3");
    Click(ad->gameObject(), "Root/btnClose");
    RunSeconds(1.f);
    EXPECT_FALSE(Open("AdWindow"));
    EXPECT_EQ(paid, 0) << "closed before the end";

    AskForReward();
    ASSERT_TRUE(Open("AdWindow"));
    // Just past the 5 s countdown.
    RunSeconds(5.2f);
    EXPECT_EQ(TextAt(ad->gameObject(), "Root/txtCountdown"), "Reward earned!");
    EXPECT_TRUE(Open("AdWindow")) << "the player closes it";
    EXPECT_EQ(paid, 0) << "it pays after the close";
    Click(ad->gameObject(), "Root/btnClose");
    Click(ad->gameObject(), "Root/btnClose");  // a second tap on the way out
    RunSeconds(1.f);
    EXPECT_EQ(paid, 1);
    // Two adverts were shown, but the one closed early does not count.
    EXPECT_EQ(AdManager::Instance().RewardAdCount(), 1);
}

TEST_F(AdvertWindowsTest, GameTimeStandsStillWhileAnAdvertIsOnScreen) {
    Play(AdMode::Ask, true);
    RoomInfo* room = Room();
    // With the turbo on, turboTime grows with the level's time, which makes it a probe for whether
    // the level runs behind the advert.
    room->turboStart = true;
    room->turboTime = 10.f;
    const double before = engine::Clock().Time();
    MyAdManager::Instance().ShowInterstitialAD(false);
    Frame();
    ASSERT_TRUE(Open("AdWindow"));
    // An interstitial pays nothing, so its countdown is a bare number.
    EXPECT_EQ(TextAt(AdWindow::Instance()->gameObject(), "Root/txtCountdown"), "3");
    // Longer than the 3 s countdown: its end does not release the time, only the close does.
    RunSeconds(4.f);
    EXPECT_EQ(engine::Clock().TimeHolds(), 1);
    // The tolerance leaves room for a single frame of 1/60 s.
    EXPECT_NEAR(engine::Clock().Time(), before, 0.02);
    EXPECT_NEAR(room->turboTime, 10.f, 0.02f) << "no level clock runs behind the advert";
    Click(AdWindow::Instance()->gameObject(), "Root/btnClose");
    RunSeconds(1.f);
    EXPECT_EQ(engine::Clock().TimeHolds(), 0);
    // Time runs again. Of the 1 s since the close only half is required, which leaves room for the
    // window to go away.
    EXPECT_GT(room->turboTime, 10.5f);
}

TEST_F(AdvertWindowsTest, HeadlessModesEndTheAdvertByThemselves) {
    struct Case {
        AdMode mode;
        int paid;
        bool window;
    };
    // Watch and Skip both open the window and only Watch pays; FailShow and Unloaded open none and
    // pay nothing.
    for (const Case& c : {Case{AdMode::Watch, 1, true}, Case{AdMode::Skip, 0, true},
                          Case{AdMode::FailShow, 0, false}, Case{AdMode::Unloaded, 0, false}}) {
        paid = 0;
        Play(c.mode, false);
        MyAdManager::Instance().ShowRewardAD(AdType::ReviveAd, [this] { paid++; });
        // Read before the next frames run, since the window closes by itself within the second
        // that follows.
        const int adWindows = Open("AdWindow");
        {
            engine::LogCapture quiet;
            RunSeconds(1.f);
        }
        EXPECT_EQ(paid, c.paid) << AdModeName(c.mode);
        EXPECT_EQ(adWindows, c.window ? 1 : 0) << AdModeName(c.mode);
        EXPECT_FALSE(Open("AdWindow")) << AdModeName(c.mode);
        // The hold on game time has to be gone however the advert ended, or the game would stay
        // frozen.
        EXPECT_EQ(engine::Clock().TimeHolds(), 0) << AdModeName(c.mode);
        StopGame();
    }
}

TEST_F(AdvertWindowsTest, TheNotReadyTipShowsInThePlayersLanguage) {
    Play(AdMode::Unloaded, false);
    AskForReward();
    KestroMsgTipWindow& tip = KestroMsgTipWindow::Instance();
    ASSERT_TRUE(tip.IsOpen());
    EXPECT_EQ(TextAt(tip.gameObject(), "Root/imgBG/txtTitle"),
              "The ad is not ready yet, please wait a moment!");
    // The language changes while the tip window exists; the next tip has to take its text in the
    // new one.
    LanguageMgr::Instance().SetCurLang(SystemLanguage::ChineseTraditional);
    AskForReward();
    EXPECT_EQ(TextAt(tip.gameObject(), "Root/imgBG/txtTitle"), "尚未準備好廣告，請稍候！");
    tip.ShowNoAdTip();
    EXPECT_EQ(tip.CountOf("No Ad Ready!"), 1);
    EXPECT_EQ(paid, 0);
}

TEST_F(AdvertWindowsTest, TheMenuTipsCloseByThemselvesOrByTheirButton) {
    Play(AdMode::Watch, false);
    MsgTipWindow& tip = MsgTipWindow::Instance();
    tip.ShowTip("You already own this.");
    RunSeconds(1.f);
    // A tip shown while another is open replaces the text but not the time. The first opened at 0
    // s and this one at 1 s; at 1.45 s the window still stands, at 1.55 s it is closing.
    tip.ShowTip("Claimed today, come back tomorrow");
    EXPECT_EQ(TextAt(tip.gameObject(), "Root/imgBG/txtTitle"), "Claimed today, come back tomorrow");
    RunSeconds(0.45f);
    EXPECT_FALSE(tip.IsClosing());
    RunSeconds(0.1f);
    EXPECT_TRUE(tip.IsClosing()) << "1.5 s after the first tip opened";
    RunSeconds(0.6f);
    EXPECT_FALSE(tip.IsOpen());
    // The close button starts the fade at once.
    tip.ShowTip("You already own this.");
    RunSeconds(0.3f);
    Click(tip.gameObject(), "Root/btnClose");
    Frame();
    EXPECT_TRUE(tip.IsClosing());
    // A tip while the old one fades starts over with its full time.
    tip.ShowTip("Please claim the hammer");
    // Unlike the replacement above, this one gets the whole 1.5 s: still open after 1 s, gone
    // after 2.2 s with the fade included.
    EXPECT_FALSE(tip.IsClosing());
    RunSeconds(1.f);
    EXPECT_TRUE(tip.IsOpen());
    RunSeconds(1.2f);
    EXPECT_FALSE(tip.IsOpen());
}

TEST_F(AdvertWindowsTest, TheRatingWindowAsksForAReviewOnlyOnYes) {
    Play(AdMode::Watch, false);
    struct Case {
        const char* button;
        int reviews;
    };
    // The cases are sent with levels 3, 10 and 3, so both levels are seen to open the window.
    int level = 3;
    for (const Case& c : {Case{"Root/BtnNo", 0}, Case{"Root/X", 0}, Case{"Root/BtnYes", 1}}) {
        // The count starts again for each button, so the expected number belongs to that button
        // alone.
        InAppReview::ResetForTests();
        Send::SendMsg(SendType::ShowRate, Args(level));
        level = level == 3 ? 10 : 3;
        RunSeconds(0.5f);
        ASSERT_TRUE(Open("RateWindow")) << c.button;
        EXPECT_TRUE(RateMgr::Instance().IsRateWindowOpen());
        Click(RateWindow::Instance()->gameObject(), c.button);
        RunSeconds(0.5f);
        EXPECT_FALSE(Open("RateWindow")) << c.button;
        EXPECT_FALSE(RateMgr::Instance().IsRateWindowOpen());
        EXPECT_EQ(InAppReview::RequestCount(), c.reviews) << c.button;
    }
    // Level 4 does not ask for a rating, so the same message opens nothing.
    Send::SendMsg(SendType::ShowRate, Args(4));
    EXPECT_FALSE(Open("RateWindow"));
}

}  // namespace
}  // namespace kerbside::test
