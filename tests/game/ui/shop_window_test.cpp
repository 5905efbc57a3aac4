// The shop in the running game, buying through the desktop store (which buys at once here) on a
// clock the test sets: every offer buys through the wait window and shows what it gave; the
// first-purchase card stays "SellOut" for the run and is gone after a restart; the free gift
// pays once per calendar day, and a midnight in the shop frees it again; the carousel pages by
// real drags and slides by itself; the groups follow the player's purchases; over a level the
// top bar opens the shop, which holds the level once and gives it back once. Pictures of the
// shop land in screenshots/ of the test's folder, and every label fits with every glyph drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/core/image.h"
#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/scene/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/soft_compositor.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/base/date_time.h"
#include "game/base/game_state_mgr.h"
#include "game/base/send.h"
#include "game/data/local_save.h"
#include "game/services/language_mgr.h"
#include "game/store/currency_mgr.h"
#include "game/store/my_ad_manager.h"
#include "game/store/no_ads_mgr.h"
#include "game/store/shop_mgr.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/msg_tip_window.h"
#include "game/ui/reward_window.h"
#include "game/ui/shop_window.h"
#include "game/ui/ui_root_two_d.h"
#include "game/ui/window_mgr.h"
#include "tests/game/flow/host_test_env.h"
#include "tests/game/ui/player_input.h"
#include "tests/support/text_fit.h"

namespace kerbside::test {
namespace {

namespace fs = std::filesystem;

using RewardList = std::vector<RewardWindow::Reward>;

RewardList Shown() {
    RewardWindow& window = RewardWindow::Instance();
    return window.IsOpen() ? window.Rewards() : RewardList();
}

class ShopTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        SetNow(DateTime::FromParts(2026, 12, 22, 20, 0, 0));
    }
    void TearDown() override {
        HostTest::TearDown();
        DateTime::SetNowOverride(nullptr);
    }
    void SetNow(DateTime when) {
        now = when;
        DateTime::SetNowOverride([this] { return now; });
    }
    // A fresh game of a player past the first levels (a new one goes straight into level 1), on
    // `dataDir` when given; `before` runs on its save before the shop opens.
    void Start(const std::function<void()>& before = nullptr, const std::string& dataDir = {}) {
        SetTables([] { LocalSave::SetInt(save_keys::LEVEL_KEY, 3); });
        StartGame([&dataDir](HostOptions& o) {
            if (dataDir.empty()) return;
            o.inMemoryStore = false;
            o.dataDir = dataDir;
        });
        // The shop opens over the home screen, once the loading window has faded away.
        ASSERT_TRUE(RunUntil([] {
            BaseWindow* loading = WindowMgr::Instance().GetWindow("LoadingWindow");
            return GameStateMgr::Instance().curState == GameState::Main &&
                   !(loading && loading->gameObject().ActiveSelf());
        }));
        if (before) before();
    }
    ShopWindow& Open(bool byFirst = false) {
        if (byFirst)
            ShopWindow::OpenByFirst();
        else
            WindowMgr::Instance().OpenWindow("ShopWindow");
        ShopWindow* shop = ShopWindow::Instance();
        EXPECT_NE(shop, nullptr);
        RunSeconds(0.5f);
        engine::UiSystem::Get().ForceLayout();
        return *shop;
    }
    static void Click(engine::Button* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->interactable);
        b->Click();
    }
    // Closes the wait window of a purchase once it shows its outcome.
    void FinishPurchase() {
        ASSERT_TRUE(RunUntil([] { return IAPWaitWindow::Instance().CanClose(); }, 10.f));
        EXPECT_EQ(IAPWaitWindow::Instance().ShownText(), "Purchase Success");
        IAPWaitWindow::Instance().OnCloseTap();
        RunSeconds(0.3f);
    }
    static float ListOffset(ShopWindow& shop) {
        engine::Transform* list = shop.gameObject().transform().Find("Root/BG/Scroll/groups");
        return list ? list->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.y
                    : -1.f;
    }
    static std::string TextOf(engine::Text* t) { return t ? t->GetText() : "<missing>"; }
    // Makes a save on which the banner has only the removal-plus card left: the first pack
    // bought and this week's limited pack bought in an earlier run.
    static void OnlyThePlusCardLeft() {
        ShopMgr::Instance().SetFirstCharge("busfirstcharge2");
        ChargeInfo limited = ShopMgr::Instance().GetChargeInfo("buslimittime1");
        limited.AddBuyNum();
        ShopMgr::Instance().SetChargeInfo(limited);
    }

    DateTime now;
};

TEST_F(ShopTest, EveryOfferBuysThroughTheWaitWindowAndShowsWhatItGave) {
    struct Case {
        const char* name;
        std::function<engine::Button*(ShopWindow&)> button;
        int coins;
        RewardList shown;
    };
    const Case cases[] = {
        {"coin pack",
         [](ShopWindow& s) {
             for (auto& item : s.Coins()->Items())
                 if (item->ProductId() == "busgold2") return item->btnBG;
             return static_cast<engine::Button*>(nullptr);
         },
         700,
         {{"coin", 700}}},
        {"best value",
         [](ShopWindow& s) { return s.BestValue()->Card()->btnBuy; },
         1000,
         {{"coin", 1000}, {"vip_01", 10}, {"sx_01", 10}, {"px_01", 10}}},
        {"first purchase",
         [](ShopWindow& s) { return s.Banner()->FirstPurchase()->btnBuy; },
         300,
         {{"coin", 300}, {"vip_01", 3}, {"sx_01", 3}, {"px_01", 3}}},
        {"limited time",
         [](ShopWindow& s) { return s.Banner()->LimitedTime()->btnBuy; },
         150,
         {{"coin", 150}, {"vip_01", 3}, {"sx_01", 3}, {"px_01", 3}}},
        // The sale table runs both removals at a discount: their sale buttons sell.
        {"removal plus",
         [](ShopWindow& s) { return s.Banner()->NoAdsPlus()->btnBuySale; },
         250,
         {{"coin", 250}, {"vip_01", 3}, {"sx_01", 5}, {"px_01", 2}}},
        {"removal", [](ShopWindow& s) { return s.NoAds()->NoAds()->btnBuySale; }, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        ShopWindow& shop = Open();
        const int gold = CurrencyMgr::Instance().Gold();
        Click(c.button(shop));
        FinishPurchase();
        EXPECT_EQ(CurrencyMgr::Instance().Gold() - gold, c.coins);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_TRUE(shop.hasOpen) << "a purchase leaves the shop open";
    }
    // The last case: a 30-day removal runs.
    EXPECT_TRUE(NoAdsMgr::Instance().CanSkipAD());
    EXPECT_EQ(MyAdManager::Instance().GetRemoveADType(), RemoveADType::NoAds);
}

TEST_F(ShopTest, TheFirstPackIsSoldOutForTheRunAndGoneAfterARestart) {
    const fs::path dir = fs::path(::testing::TempDir()) / "kerbside_shop_first";
    fs::remove_all(dir);
    fs::create_directories(dir);
    Start(nullptr, dir.string());
    ShopWindow* shop = &Open();
    GiftView* first = shop->Banner()->FirstPurchase();
    EXPECT_EQ(shop->Banner()->Snap().CardCount(), 3);
    Click(first->btnBuy);
    FinishPurchase();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        EXPECT_TRUE(first->IsShown());
        EXPECT_TRUE(first->SellOut());
        EXPECT_EQ(TextOf(first->txtCount), "SellOut");
        EXPECT_FALSE(first->btnBuy->interactable);
        EXPECT_EQ(shop->Banner()->Snap().CardCount(), 3);
        shop->OnCloseClick();
        RunSeconds(0.5f);
        if (visit == 0) shop = &Open();
    }
    // A tap on the sold-out card buys nothing.
    const int gold = CurrencyMgr::Instance().Gold();
    first->Buy();
    RunSeconds(0.3f);
    EXPECT_FALSE(IAPWaitWindow::Instance().IsOpen());
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold);

    StopGame();
    Start(nullptr, dir.string());
    shop = &Open();
    EXPECT_FALSE(shop->Banner()->FirstPurchase()->IsShown());
    EXPECT_EQ(shop->Banner()->FirstPurchase()->ThisTimeBuy(), 2);
    EXPECT_EQ(shop->Banner()->Snap().CardCount(), 2);
    EXPECT_TRUE(shop->Banner()->IsShown());
    StopGame();
    fs::remove_all(dir);
}

TEST_F(ShopTest, TheFreeGiftPaysOncePerDayAndMidnightInTheShopFreesIt) {
    Start();
    ShopWindow& shop = Open();
    FreeView* free = shop.Coins()->Free();
    ASSERT_NE(free, nullptr);
    EXPECT_TRUE(free->tipTR->ActiveSelf());
    EXPECT_EQ(TextOf(free->txtQuantity), "10");
    const int gold = CurrencyMgr::Instance().Gold();
    Click(free->btnFree);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold + 10);
    EXPECT_EQ(Shown(), (RewardList{{"coin", 10}}));
    EXPECT_EQ(LocalSave::GetInt(ShopMgr::FREE_COIN_LIMIT_KEY), 1);
    EXPECT_FALSE(free->tipTR->ActiveSelf());
    EXPECT_FALSE(free->btnBG->interactable);

    // Again the same day: the tip, and nothing paid.
    MsgTipWindow::Instance().ClearShownTips();
    Click(free->btnFree);
    EXPECT_EQ(MsgTipWindow::Instance().CountOf("Claimed today, come back tomorrow"), 1);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold + 10);

    // Midnight while the shop is open.
    SetNow(DateTime::FromParts(2026, 12, 23, 0, 0, 5));
    RunSeconds(1.5f);
    EXPECT_EQ(ShopMgr::Instance().FreeCoinLimit(), 0);
    EXPECT_TRUE(free->tipTR->ActiveSelf());
    EXPECT_TRUE(free->btnBG->interactable);
    Click(free->btnBG);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold + 20);
}

TEST_F(ShopTest, TheCarouselPagesByDragsAndSlidesByItself) {
    struct Case {
        const char* name;
        bool oneCard;
        bool byFirst;
        float dragUnits;  // leftwards, in canvas units; 0: no drag
        int indexAfter;
        float slideTime;
        // Where it is after waiting this long past the drag.
        float wait;
        int indexAfterWait;
    };
    const Case cases[] = {
        {"three cards slide every 3 s", false, false, 0.f, 0, ScrollSnap::SLIDE_TIME, 3.1f, 1},
        {"short drag snaps back", false, false, 200.f, 0, ScrollSnap::SLIDE_TIME, 0.f, 0},
        {"long drag moves one card and waits 5 s", false, false, 700.f, 1, 5.f, 4.5f, 1},
        {"a drag past the first card stays on it", false, false, -700.f, 0, ScrollSnap::SLIDE_TIME,
         0.f, 0},
        {"opened for the first pack stays on the last", false, true, 0.f, 2, ScrollSnap::SLIDE_TIME,
         10.f, 2},
        {"one card never slides", true, false, 700.f, 0, ScrollSnap::SLIDE_TIME, 10.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.oneCard ? std::function<void()>(OnlyThePlusCardLeft) : nullptr);
        ShopWindow& shop = Open(c.byFirst);
        ScrollSnap& snap = shop.Banner()->Snap();
        ASSERT_EQ(snap.CardCount(), c.oneCard ? 1 : 3);
        const int shownDots =
            int(std::count_if(snap.Dots().begin(), snap.Dots().end(),
                              [](const NodeItemView& d) { return d.go->ActiveSelf(); }));
        EXPECT_EQ(shownDots, snap.CardCount());
        if (c.dragUnits != 0.f) {
            // A real finger: mostly sideways over the carousel, in ten moves over ten frames.
            auto* rect =
                shop.Banner()->Scroll()->gameObject().GetComponent<engine::RectTransform>();
            const glm::vec2 from = rect->LocalToScreen(rect->LocalRect().Center());
            const glm::vec2 to =
                rect->LocalToScreen(rect->LocalRect().Center() - glm::vec2(c.dragUnits, 20.f));
            engine::UiSystem::Get().PointerDown(from);
            for (int i = 1; i <= 10; ++i) {
                engine::UiSystem::Get().PointerMove(from + (to - from) * (float(i) / 10.f));
                Frame();
            }
            engine::UiSystem::Get().PointerUp(to);
            RunSeconds(0.4f);
            EXPECT_NEAR(shop.Banner()->Scroll()->HorizontalNormalizedPosition(),
                        snap.TargetPosition(), 0.01f)
                << "the carousel rests on a card";
        }
        EXPECT_EQ(snap.CurClosestIndex(), c.indexAfter);
        EXPECT_FLOAT_EQ(snap.AutoSlideTime(), c.slideTime);
        RunSeconds(c.wait);
        EXPECT_EQ(snap.CurClosestIndex(), c.indexAfterWait);
        EXPECT_TRUE(snap.Dots()[size_t(snap.CurClosestIndex())].sel->ActiveSelf());
        // The list around it never moved with a sideways drag.
        EXPECT_NEAR(ListOffset(shop), 0.f, 1.f);
    }
}

TEST_F(ShopTest, TheGroupsFollowWhatThePlayerOwns) {
    struct Case {
        const char* name;
        std::function<void()> save;
        bool banner;
        bool noAdsGroup;
        int cards;
    };
    const Case cases[] = {
        {"a new player", nullptr, true, true, 3},
        {"only the plus card left", OnlyThePlusCardLeft, true, true, 1},
        {"no offer left",
         [] {
             OnlyThePlusCardLeft();
             // A removal bought in an earlier run hides the removal-plus card.
             MyAdManager::Instance().SetRemoveADType(RemoveADType::NoAds);
             NoAdsMgr::Instance().SetLimit(30);
             NoAdsMgr::Instance().NoAdsThisTimeBuy = false;
         },
         false, true, 0},
        {"the permanent removal",
         [] { MyAdManager::Instance().SetRemoveADType(RemoveADType::Plus); }, true, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.save);
        ShopWindow& shop = Open();
        EXPECT_EQ(shop.Banner()->IsShown(), c.banner);
        EXPECT_EQ(shop.NoAds()->IsShown(), c.noAdsGroup);
        EXPECT_EQ(shop.Banner()->Snap().CardCount(), c.cards);
        EXPECT_TRUE(shop.BestValue()->Card()->IsShown());
        EXPECT_EQ(shop.Coins()->Items().size(), 6u);
    }
}

TEST_F(ShopTest, OverALevelTheTopBarOpensTheShopWhichHoldsTheLevelOnce) {
    Start();
    std::vector<bool> paused;
    Send::RegisterMsg(SendType::PauseTimer, BroadcastCallBack(this, 1, [&paused](const MsgArgs& a) {
                          paused.push_back(MsgArg<bool>(a, 0));
                      }));
    EnterLevel(2);
    ASSERT_TRUE(WaitUntilPlayable());
    PlayerInput finger(Host());
    BaseWindow* bar = WindowMgr::Instance().GetWindow("TopDataWindow");
    ASSERT_NE(bar, nullptr);
    const int holds = engine::Clock().TimeHolds();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        paused.clear();
        engine::UiSystem::Get().ForceLayout();
        finger.TapWidget(
            &bar->gameObject().transform().Find("Root/Top/money/btnShop")->gameObject());
        RunSeconds(0.5f);
        ShopWindow* shop = ShopWindow::Instance();
        ASSERT_TRUE(shop && shop->hasOpen);
        EXPECT_EQ(engine::Clock().TimeHolds(), holds + 1);
        EXPECT_EQ(paused, std::vector<bool>{true});
        engine::UiSystem::Get().ForceLayout();
        finger.TapWidget(
            &shop->gameObject().transform().Find("Root/BG/Top/btnClose")->gameObject());
        RunSeconds(0.5f);
        EXPECT_FALSE(shop->hasOpen);
        EXPECT_EQ(engine::Clock().TimeHolds(), holds);
        EXPECT_EQ(paused, (std::vector<bool>{true, false}));
    }
    Send::UnregisterMsg(SendType::PauseTimer, BroadcastCallBack(this, 1, [](const MsgArgs&) {}));
}

TEST_F(ShopTest, TheHomeScreensButtonsOpenTheShopTheFirstPurchaseOneOnItsCard) {
    Start();
    PlayerInput finger(Host());
    BaseWindow* home = WindowMgr::Instance().GetWindow("MenuWindow");
    ASSERT_TRUE(home && home->hasOpen);
    struct Case {
        const char* button;
        int card;
        bool slides;
    };
    const Case cases[] = {{"Root/Top/LeftPanel/shop_BG/btnShop", 0, true},
                          {"Root/Top/RightPanel/first_BG/btnFirst", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        engine::UiSystem::Get().ForceLayout();
        engine::Transform* button = home->gameObject().transform().Find(c.button);
        ASSERT_NE(button, nullptr);
        finger.TapWidget(&button->gameObject());
        RunSeconds(0.5f);
        ShopWindow* shop = ShopWindow::Instance();
        ASSERT_TRUE(shop && shop->hasOpen);
        EXPECT_EQ(shop->Banner()->Snap().CurClosestIndex(), c.card);
        RunSeconds(ScrollSnap::SLIDE_TIME);
        EXPECT_EQ(shop->Banner()->Snap().CurClosestIndex(), c.slides ? 1 : c.card);
        shop->OnCloseClick();
        RunSeconds(0.5f);
        EXPECT_FALSE(shop->LocationFirst) << "the stay on the last card ends with the visit";
    }
    // Asked for the pack while the shop is already open, the banner pages to it and stays.
    ShopWindow& shop = Open();
    RunSeconds(ScrollSnap::SLIDE_TIME);  // the banner slides on from the pack's card
    ASSERT_NE(shop.Banner()->Snap().CurClosestIndex(), 2);
    ShopWindow::OpenByFirst();
    RunSeconds(ScrollSnap::SLIDE_TIME + 0.5f);
    EXPECT_TRUE(shop.hasOpen);
    EXPECT_EQ(shop.Banner()->Snap().CurClosestIndex(), 2);
}

class ShopPicturesTest : public ShopTest, public ::testing::WithParamInterface<SystemLanguage> {};

TEST_P(ShopPicturesTest, TheShopFitsItsTextsAndDrawsEveryGlyph) {
    constexpr int WIDTH = 540, HEIGHT = 960;
    Start();
    engine::Screen::SetSize(WIDTH, HEIGHT);
    UIRootTwoD::Resize(WIDTH, HEIGHT);
    LanguageMgr::Instance().SetCurLang(GetParam());
    const std::string code = UIRootTwoD::LanguageCodeOf(GetParam());
    ShopWindow& shop = Open();
    engine::GameObject* groups =
        &shop.gameObject().transform().Find("Root/BG/Scroll/groups")->gameObject();
    auto* content = groups->GetComponent<engine::RectTransform>();
    // The top of the shop with each card of the banner, then scrolled to the coin packs.
    engine::ScrollRect* banner = shop.Banner()->Scroll();
    for (const char* part : {"top", "first", "limited", "coins"}) {
        const std::string name = part;
        if (name == "first") banner->SetHorizontalNormalizedPosition(0.5f);
        if (name == "limited") banner->SetHorizontalNormalizedPosition(1.f);
        if (name == "coins") content->anchoredPosition.y = 1400.f;
        engine::UiSystem::Get().ForceLayout();
        engine::DrawList list;
        UIRootTwoD::BuildFrame(list);
        engine::Image frame;
        engine::CompositeDrawList(list, frame);
        const fs::path out = fs::current_path() / "screenshots";
        fs::create_directories(out);
        EXPECT_TRUE(
            engine::SavePng(frame, (out / ("shop_" + code + "_" + part + ".png")).string()));
    }
    for (const TextProblem& p : CheckTexts(shop.gameObject()))
        ADD_FAILURE() << code << ": " << p.path << " \"" << p.text << "\" " << p.what;
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopPicturesTest,
                         ::testing::Values(SystemLanguage::English, SystemLanguage::Thai,
                                           SystemLanguage::Japanese, SystemLanguage::Russian));

}  // namespace
}  // namespace kerbside::test
