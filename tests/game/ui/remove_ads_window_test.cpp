// The ad-removal offer and its shop card in the running game, buying through the desktop store
// (which buys at once in these tests) on a clock the test sets: the offer follows an interstitial
// after a win and sells the 30-day removal, then shows the time left and stays open; a permanent
// removal shows "Owned"; the card shows each offer, its sale and "SellOut" as the removal says,
// and refuses an offer the player already has.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/base/date_time.h"
#include "game/base/local_asset_mgr.h"
#include "game/base/send.h"
#include "game/data/ref_sale.h"
#include "game/store/iap_data.h"
#include "game/store/my_ad_manager.h"
#include "game/store/my_iap_manager.h"
#include "game/store/no_ads_mgr.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/msg_tip_window.h"
#include "game/ui/no_ads_view.h"
#include "game/ui/remove_ads_window.h"
#include "game/ui/ui_root_two_d.h"
#include "game/ui/window_mgr.h"
#include "tests/game/flow/host_test_env.h"

namespace kerbside::test {
namespace {

// Runs the game on a fixed clock and checks the ad-removal window and the shop card against the
// removal the player holds. A test sets that state through the managers or by buying, then reads
// the widgets by path for visibility, text and buttons. Purchases pass through the wait window,
// which has to be closed before the seller's result is complete. The card is built outside the
// shop from its own template, so the fixture owns it and replaces it for each offer.
class RemoveAdsTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The clock is set before the game starts, so start-up already reads the test's date.
        SetNow(DateTime::FromParts(2026, 12, 22, 20, 0, 0));
        StartGame();
        // Records the flag of each ShowNoAds message in order, so a test can compare the whole
        // sequence.
        Send::RegisterMsg(SendType::ShowNoAds, BroadcastCallBack(this, 1, [this](const MsgArgs& a) {
                              shownNoAds.push_back(MsgArg<bool>(a, 0));
                          }));
    }
    void TearDown() override {
        // The card goes before the game that holds its canvas. The clock override goes last, as
        // its callback reads this fixture and must not outlive it.
        card.reset();
        HostTest::TearDown();
        DateTime::SetNowOverride(nullptr);
    }
    void SetNow(DateTime when) {
        now = when;
        // The callback reads the member, and frames don't advance it: game time may run on while
        // the date stands still until the next SetNow.
        DateTime::SetNowOverride([this] { return now; });
    }
    static engine::GameObject& Root(BaseWindow& w) { return w.gameObject(); }
    static engine::Transform* At(engine::GameObject& root, const std::string& path) {
        return root.transform().Find(path);
    }
    // Asks for activity in the hierarchy, so a widget below a hidden parent counts as hidden. A
    // path that isn't found counts as hidden too.
    static bool Shown(engine::GameObject& root, const std::string& path) {
        engine::Transform* t = At(root, path);
        return t && t->gameObject().ActiveInHierarchy();
    }
    // A missing node or text gives a marker with the path, so a failed comparison tells which
    // widget was absent.
    static std::string TextAt(engine::GameObject& root, const std::string& path) {
        engine::Transform* t = At(root, path);
        auto* text = t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<missing " + path + ">";
    }
    static engine::Button* ButtonAt(engine::GameObject& root, const std::string& path) {
        engine::Transform* t = At(root, path);
        return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
    }
    // Presses the button component directly, without layout or pointer. A failed assertion leaves
    // only this helper; the calling test continues.
    static void Click(engine::GameObject& root, const std::string& path) {
        engine::Button* b = ButtonAt(root, path);
        ASSERT_NE(b, nullptr) << path;
        b->Click();
    }
    // Closes the wait window of a purchase once it shows its outcome.
    void FinishPurchase() {
        // The wait also becomes closable when a purchase goes unanswered for some seconds, so
        // callers check for themselves what was granted.
        ASSERT_TRUE(RunUntil([] { return IAPWaitWindow::Instance().CanClose(); }, 10.f));
        // Closing the wait is what reports the outcome to the seller; the frames after it let the
        // window finish closing.
        IAPWaitWindow::Instance().OnCloseTap();
        RunSeconds(0.5f);
    }
    // A fresh card of the shop showing the offer of `reward`, with its sale when `sale`.
    NoAdsView& Card(const std::string& reward, bool sale) {
        // The previous card is destroyed first, so a reference returned by an earlier call is no
        // longer valid.
        card.reset();
        auto tmpl = LocalAssetMgr::Instance().Load_UIPrefab("NoAdsView");
        EXPECT_TRUE(tmpl);
        engine::GameObject* go =
            tmpl->Instantiate(&UIRootTwoD::Instance()->CanvasOf(WindowType::Normal)->transform());
        card = std::make_unique<NoAdsView>(go);
        const MyIAPManager& iap = MyIAPManager::Instance();
        const RefSale* row = RefSale::GetRef(reward);
        // The sale product is passed whenever the reward has a sale row, but the row itself only
        // when `sale` is set; that last argument puts the card on sale.
        card->SetData(iap.FirstOfReward(reward), row ? iap.GetIAPData(row->saleID) : nullptr,
                      sale ? row : nullptr);
        return *card;
    }

    DateTime now;
    // Flags received so far: true when the offer opens, false when it closes.
    std::vector<bool> shownNoAds;
    std::unique_ptr<NoAdsView> card;
};

TEST_F(RemoveAdsTest, TheOfferFollowsAnInterstitialAndSellsThirtyDaysThenShowsTheTimeLeft) {
    MyAdManager::Instance().ShowInterstitialAD(true);
    RunSeconds(0.5f);
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("RemoveAdsWindow"));
    RemoveAdsWindow& offer = *RemoveAdsWindow::Instance();
    EXPECT_EQ(shownNoAds, std::vector<bool>{true}) << "the city shows the television";
    EXPECT_EQ(offer.ProductId(), "busnoads30");
    EXPECT_EQ(offer.OnceProductId(), "") << "no product of the catalogue is permanent";
    EXPECT_TRUE(Shown(Root(offer), "Root/btnBuy"));
    EXPECT_EQ(TextAt(Root(offer), "Root/btnBuy/line/txtPrice"), "$9.99");
    EXPECT_FALSE(Shown(Root(offer), "Root/btnBuyOnce"));
    EXPECT_FALSE(Shown(Root(offer), "Root/txtTime"));

    Click(Root(offer), "Root/btnBuy");
    FinishPurchase();
    EXPECT_EQ(MyAdManager::Instance().GetRemoveADType(), RemoveADType::NoAds);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("RemoveAdsWindow")) << "it stays open";
    EXPECT_FALSE(Shown(Root(offer), "Root/btnBuy"));
    ASSERT_TRUE(Shown(Root(offer), "Root/txtTime"));
    EXPECT_EQ(TextAt(Root(offer), "Root/txtTime"), "Current valid time:\n30 days, 00:00:00");
    // Moves the date on by 1 day, 1 hour, 1 minute and 1 second. 30 days less 90061 s leaves
    // 2501939 s, which is 28 days and 82739 s, or 22:58:59.
    SetNow(now.AddSeconds(86400 + 3661));
    // Runs for over a second so the window renews its text; the date itself doesn't move, which
    // keeps the expected seconds exact.
    RunSeconds(1.1f);
    EXPECT_EQ(TextAt(Root(offer), "Root/txtTime"), "Current valid time:\n28 days, 22:58:59");

    Click(Root(offer), "Root/btnClose");
    RunSeconds(0.5f);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("RemoveAdsWindow"));
    EXPECT_EQ(shownNoAds, (std::vector<bool>{true, false}));
}

TEST_F(RemoveAdsTest, APermanentRemovalShowsOwnedAndNoButtons) {
    // Set before the window opens, which then shows "Owned" in the label otherwise used for the
    // time left.
    MyAdManager::Instance().SetRemoveADType(RemoveADType::Plus);
    WindowMgr::Instance().OpenWindow("RemoveAdsWindow");
    RemoveAdsWindow& offer = *RemoveAdsWindow::Instance();
    EXPECT_EQ(TextAt(Root(offer), "Root/txtTime"), "Owned");
    EXPECT_TRUE(Shown(Root(offer), "Root/txtTime"));
    EXPECT_FALSE(Shown(Root(offer), "Root/btnBuy"));
    EXPECT_FALSE(Shown(Root(offer), "Root/btnBuyOnce"));
}

TEST_F(RemoveAdsTest, TheCardShowsEachOfferAsTheRemovalSays) {
    {
        NoAdsView& c = Card("NoAds", false);
        EXPECT_TRUE(c.IsShown());
        EXPECT_TRUE(Shown(*c.ItemGO, "btnBuy"));
        EXPECT_FALSE(Shown(*c.ItemGO, "btnBuySale"));
        EXPECT_EQ(TextAt(*c.ItemGO, "btnBuy/txtCount"), "$9.99");
    }
    {
        // On sale the second button replaces the first and shows both prices: $5.99 against $9.99
        // is 40 % off when rounded.
        NoAdsView& c = Card("NoAds", true);
        EXPECT_FALSE(Shown(*c.ItemGO, "btnBuy"));
        EXPECT_TRUE(Shown(*c.ItemGO, "btnBuySale"));
        EXPECT_EQ(TextAt(*c.ItemGO, "saleTip/Text"), "-40%");
        EXPECT_EQ(TextAt(*c.ItemGO, "btnBuySale/txtSaleVal"), "-40%");
        EXPECT_EQ(TextAt(*c.ItemGO, "btnBuySale/txtOrigin"), "$9.99");
        EXPECT_EQ(TextAt(*c.ItemGO, "btnBuySale/txtSale"), "$5.99");
    }
    // Bought in an earlier run: the plus offer hides, the 30-day card hides its buttons.
    MyAdManager::Instance().SetRemoveADType(RemoveADType::NoAds);
    // Sets up a running 30-day removal without a purchase; the cleared flag below makes it count
    // as bought in an earlier run.
    NoAdsMgr::Instance().SetLimit(30);
    NoAdsMgr::Instance().NoAdsThisTimeBuy = false;
    {
        // A sale is asked for here, yet the running removal wins and neither button shows.
        NoAdsView& c = Card("NoAds", true);
        EXPECT_TRUE(c.IsShown());
        EXPECT_FALSE(Shown(*c.ItemGO, "btnBuy"));
        EXPECT_FALSE(Shown(*c.ItemGO, "btnBuySale"));
    }
    EXPECT_FALSE(Card("NoAdsPlus", false).IsShown());
    // Bought in this run: the plus offer shows sold out and takes no tap.
    NoAdsMgr::Instance().NoAdsThisTimeBuy = true;
    {
        // Sold out also wins over the sale: the plain button carries the text and the sale button
        // stays hidden.
        NoAdsView& c = Card("NoAdsPlus", true);
        EXPECT_TRUE(c.IsShown());
        EXPECT_EQ(TextAt(*c.ItemGO, "btnBuy/txtCount"), "SellOut");
        EXPECT_TRUE(Shown(*c.ItemGO, "btnBuy"));
        EXPECT_FALSE(ButtonAt(*c.ItemGO, "btnBuy")->interactable);
        EXPECT_FALSE(Shown(*c.ItemGO, "btnBuySale"));
    }
    // A permanent removal hides the 30-day card altogether, where a running one only hid its
    // buttons.
    MyAdManager::Instance().SetRemoveADType(RemoveADType::Plus);
    EXPECT_FALSE(Card("NoAds", false).IsShown());
}

TEST_F(RemoveAdsTest, TheCardSellsAnOfferOnceAndRefusesOneThePlayerHas) {
    NoAdsView& plus = Card("NoAdsPlus", false);
    int rewardsShown = 0;
    // Counts the calls that follow a successful plus purchase; the refused attempt further down
    // must not add one.
    plus.onPlusBought = [&] { rewardsShown++; };
    Click(*plus.ItemGO, "btnBuy");
    FinishPurchase();
    EXPECT_EQ(rewardsShown, 1);
    // Even the plus offer grants NoAds here, not the permanent Plus state.
    EXPECT_EQ(MyAdManager::Instance().GetRemoveADType(), RemoveADType::NoAds);
    EXPECT_TRUE(NoAdsMgr::Instance().CanSkipAD());
    // A removal runs: the plus offer is one the player has.
    plus.Refresh();
    // Earlier tips are cleared, so the count of 1 can only come from the refusal below.
    MsgTipWindow::Instance().ClearShownTips();
    // Calls Buy itself instead of clicking, so the refusal is tested in Buy and doesn't rest on
    // the button being disabled.
    plus.Buy(false);
    EXPECT_EQ(MsgTipWindow::Instance().CountOf("You already own this."), 1);
    EXPECT_FALSE(IAPWaitWindow::Instance().IsOpen()) << "no purchase";
    EXPECT_EQ(rewardsShown, 1);
}

}  // namespace
}  // namespace kerbside::test
