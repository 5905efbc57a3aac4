// The level windows over a level of the running game (entered as the developer entry enters it,
// the lot then put together by hand): the HUD leaves the lot tappable, the prop buttons
// follow the lock rule and the purchase pop-up sells at the right price, the result screen walks
// its fail panels and revives, the win panel pays once, and the mini tip goes by itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "game/base/game_state_mgr.h"
#include "game/base/tool_mgr.h"
#include "game/data/ref_prop_use.h"
#include "game/services/lang_proxy.h"
#include "game/store/currency_mgr.h"
#include "game/store/my_iap_manager.h"
#include "game/ui/game_over_window.h"
#include "game/ui/hint_window.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/loading_window.h"
#include "game/ui/main_window.h"
#include "game/ui/msg_tip_mini_window.h"
#include "game/ui/shop_unlock_window.h"
#include "game/ui/top_data_window.h"
#include "game/ui/ui_root_two_d.h"
#include "game/ui/unlock_window.h"
#include "game/ui/window_helpers.h"
#include "game/ui/window_mgr.h"
#include "tests/game/flow/host_test_env.h"

namespace kerbside::test {
namespace {

// A bus of a lot made by hand. Its place in the list given to Build decides its id, so reordering
// the list renumbers the buses.
struct HandBus {
    ColorEnum color;
    BusType type;
};

// The game with its interface; the level simulator stands in for the 3D lot, which these tests
// build by hand.
class LevelWindowsTest : public HostTest {
protected:
    // The unlock levels are spread out so that the level a test enters decides which props are
    // open. At level 8, where many of the tests play, Refesh, Sort and VIP (3, 5 and 7) are past
    // their level, while Unlock (9) and Turbo (20) are not yet reached.
    void SetUp() override {
        HostTest::SetUp();
        SetTables([] {
            // The map is static and shared by the whole process, so rows already there are dropped
            // and the prices and levels below are the ones in force.
            RefPropUse::cacheMap.Clear();
            const std::tuple<PropTypeEnum, int, int> rows[] = {{PropTypeEnum::Refesh, 80, 3},
                                                               {PropTypeEnum::Sort, 100, 5},
                                                               {PropTypeEnum::VIP, 150, 7},
                                                               {PropTypeEnum::Unlock, 120, 9},
                                                               {PropTypeEnum::Turbo, 90, 20}};
            for (const auto& [type, cost, unlockLv] : rows) {
                RefPropUse row;
                row.propType = type;
                row.costNum = cost;
                row.unlockLv = unlockLv;
                row.name = EnumName(type);
                // The tests tell a locked button by the sprite name "lock", so the icon in these
                // rows must be called something else.
                row.icon = "coin";
                RefPropUse::cacheMap.Set(type, row);
            }
        });
    }
    // A fresh game and interface for the next case of a table.
    void Again() {
        // gtest runs SetUp before the test body and TearDown after it, so this middle pair keeps
        // the calls balanced and leaves a fresh game for the final TearDown. The counters go after
        // the old game because the callbacks made by Watch hold raw pointers to them. Watch
        // numbers start again from 0, and a case must fetch its room and windows anew.
        TearDown();
        counters.clear();
        SetUp();
    }
    // Enters `level` in a fresh game and gives its lot the buses given (ids from 1) and a queue of
    // the colours given (ids from 1, head first). The level screen and the intro the entry opened
    // are closed again and the loading screen has gone: each test opens the windows it looks at
    // over the lot it made.
    RoomInfo* Build(int level, const std::vector<HandBus>& buses,
                    const std::vector<ColorEnum>& queue) {
        StartGame([](HostOptions& o) { o.levelSimulator = true; });
        EnterLevel(level);
        HintWindow::Instance().Close();
        MainWindow::Instance().Close();
        // The loading screen of the entry has faded out and nothing covers the lot.
        RunUntil([] { return !LoadingWindow::Instance()->gameObject().ActiveSelf(); }, 5.f);
        // The order of the list is kept on the way to ReplaceLot, whose room is handed back so
        // that a test can change its fields before it opens a window.
        std::vector<std::pair<ColorEnum, BusType>> lot;
        for (const HandBus& b : buses) lot.emplace_back(b.color, b.type);
        return ReplaceLot(lot, queue);
    }
    // One small bus and two passengers of its colour are enough for tests that look at the windows
    // and not at the play in the lot.
    RoomInfo* BuildLevel(int level) {
        return Build(level, {{ColorEnum::Color_0, BusType::Small}},
                     {ColorEnum::Color_0, ColorEnum::Color_0});
    }
    // Moves the tweens alone, in equal steps: 0.5 s in 20 steps is 0.025 s each. The first time
    // given to Update stays zero and the second carries the whole duration. Neither Frame nor a
    // window's own Tick runs here, so timers fed by those have to be advanced separately.
    static void PassRealTime(float seconds, int steps = 20) {
        for (int i = 0; i < steps; ++i)
            engine::TweenManager::Get().Update(0.f, seconds / float(steps));
    }
    // Gives null when the path leads nowhere, so callers that dereference the result at once rely
    // on the path being right. An empty path stands for the root itself.
    template <typename T>
    static T* Widget(engine::GameObject& root, const std::string& path) {
        engine::Transform* t = root.transform().Find(path);
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }
    // A missing object counts as not active, and so does one whose parent is hidden. An
    // expectation of false therefore does not prove that the path exists.
    static bool Active(engine::GameObject& root, const std::string& path) {
        engine::Transform* t = root.transform().Find(path);
        return t && t->gameObject().ActiveInHierarchy();
    }
    // A missing label yields a text that names its path, so a comparison fails with a readable
    // message instead of a crash.
    static std::string TextAt(engine::GameObject& root, const std::string& path) {
        auto* text = Widget<engine::Text>(root, path);
        return text ? text->GetText() : "<missing " + path + ">";
    }
    // Calls the button directly and sends no pointer through the interface, so a window lying on
    // top does not stop the click. The assertion leaves only this helper: after a wrong path the
    // test is marked as failed but its body runs on.
    static void Click(engine::GameObject& root, const std::string& path) {
        auto* button = Widget<engine::Button>(root, path);
        ASSERT_NE(button, nullptr) << path;
        button->Click();
    }
    // Counts a message while the test runs.
    int Watch(SendType type) {
        // Each counter is allocated on its own because the callback keeps its address. Plain ints
        // in the vector would move when a second Watch makes it grow. Counting starts at
        // registration, so Watch has to come before the action under test.
        counters.push_back(std::make_unique<int>(0));
        int* c = counters.back().get();
        Send::RegisterMsg(type, BroadcastCallBack(c, 1, [c](const MsgArgs&) { ++*c; }));
        return int(counters.size()) - 1;
    }
    // Takes the index that Watch returned, which is valid until Again empties the list.
    int Count(int watch) const { return *counters[size_t(watch)]; }
    std::vector<std::unique_ptr<int>> counters;
};

TEST_F(LevelWindowsTest, TheHudTakesTapsOnlyAtTheEdgesSoTheLotStaysPlayable) {
    BuildLevel(8);
    MainWindow& hud = MainWindow::Instance();
    ASSERT_FALSE(hud.IsStandIn());
    hud.Open();
    WindowMgr::Instance().OpenWindow("TopDataWindow");
    // Hit tests need the final rectangles, and no frame has run since the windows opened, so the
    // layout is forced here.
    engine::UiSystem::Get().ForceLayout();
    auto& ui = engine::UiSystem::Get();
    // A grid of thirty points over the middle of the screen, where the lot is played. One wide
    // transparent panel that takes taps would be enough to fail it.
    for (float x : {60.f, 300.f, 540.f, 780.f, 1020.f})
        for (float y : {640.f, 800.f, 960.f, 1200.f, 1450.f, 1640.f})
            EXPECT_FALSE(ui.IsPointerOverUi({x, y})) << x << "," << y << " is covered by the HUD";
    // The prop buttons and the coin bar do take taps.
    EXPECT_TRUE(ui.IsPointerOverUi(glm::vec2(hud.GetGuidePoint(PropTypeEnum::VIP))));
    EXPECT_TRUE(ui.IsPointerOverUi({1000.f, 90.f}));
}

TEST_F(LevelWindowsTest, PropButtonsFollowTheLockRule) {
    // Refesh opens at level 3 in the table above, so the cases lie just below, on and just above
    // that level. On the level itself the stock decides: 0 keeps the lock and 1 lifts it.
    struct Case {
        int level, stock;
        bool locked;
        const char* name;
    } cases[] = {
        {2, 0, true, "Level {0}"},  // below its level: the lock and the level that opens it
        {3, 0, true, "Level {0}"},  // its own level, not owned yet: waits for the free one
        {3, 1, false, "Refesh"},    // its own level, owned
        {4, 0, false, "Refesh"},    // later levels: open, with the plus sign
    };
    for (const Case& c : cases) {
        BuildLevel(c.level);
        // Set before the HUD opens, so that its buttons are first shown with the stock of this
        // case.
        Data().SetPropRefesh(c.stock);
        MainWindow& hud = MainWindow::Instance();
        hud.Close();
        hud.Open();
        PropsBottonView* refesh = hud.BottomPanel().Button(PropTypeEnum::Refesh);
        ASSERT_NE(refesh, nullptr);
        engine::GameObject& go = *refesh->ItemGO;
        EXPECT_EQ(refesh->imgIcon->SpriteName() == "lock", c.locked) << c.level << "/" << c.stock;
        // The language key is compared and not the shown text, so the result does not depend on
        // the language, and the level number stays the placeholder {0}.
        EXPECT_EQ(Widget<LangProxy>(go, "icon/txtName")->LangKey(), c.name)
            << c.level << "/" << c.stock;
        // The quantity and the plus sign exclude each other, and a locked button shows neither.
        // Level 3 with one in stock shows the quantity, level 4 with none shows the plus.
        EXPECT_EQ(Active(go, "quantity"), !c.locked && c.stock > 0) << c.level << "/" << c.stock;
        EXPECT_EQ(Active(go, "+"), !c.locked && c.stock == 0) << c.level << "/" << c.stock;
        Again();
    }
}

TEST_F(LevelWindowsTest, OnlyTheFirstNewPropIsPresentedAndItsFreeUseArrivesWithTheWindow) {
    // Level 3 is the unlock level of Refesh and of no other prop in the table, and the new game
    // starts without any in stock.
    BuildLevel(3);
    MainWindow& hud = MainWindow::Instance();
    hud.Open();
    Send::SendMsg(SendType::ShowUnlock);
    UnlockWindow& unlock = UnlockWindow::Instance();
    ASSERT_TRUE(unlock.IsOpen());
    EXPECT_EQ(unlock.PropType(), PropTypeEnum::Refesh);
    EXPECT_EQ(Data().PropRefesh(), 0) << "given when the window goes";
    unlock.Close();
    EXPECT_EQ(Data().PropRefesh(), 1);
    PropsBottonView* refesh = hud.BottomPanel().Button(PropTypeEnum::Refesh);
    // The HUD stayed open all the while and the test sends it no refresh, so the button must have
    // changed as a result of the unlock window closing.
    EXPECT_NE(refesh->imgIcon->SpriteName(), "lock");
    EXPECT_TRUE(Active(*refesh->ItemGO, "quantity"));
    // Asked again, nothing more is presented or given.
    Send::SendMsg(SendType::ShowUnlock);
    EXPECT_FALSE(unlock.IsOpen());
    EXPECT_EQ(Data().PropRefesh(), 1);
}

TEST_F(LevelWindowsTest, BuyingAPropPaysItsPriceOrSendsThePlayerToTheShop) {
    // VIP costs 150 in the table and three times that on an ambulance level, 450. With 449 coins
    // the player is one short: nothing is paid, no prop is used and the shop opens.
    struct Case {
        bool ambulance;
        int gold, paid;
        bool used;
    } cases[] = {{false, 1000, 150, true}, {true, 1000, 450, true}, {true, 449, 0, false}};
    for (const Case& c : cases) {
        RoomInfo* room = BuildLevel(8);
        if (c.ambulance) room->LevelType = LevelType::Ambulance;
        CurrencyMgr::Instance().SetGold(c.gold);
        // Registered anew for each case, because Again throws the earlier counters away.
        const int uses = Watch(SendType::UseProps);
        MainWindow& hud = MainWindow::Instance();
        hud.Open();
        engine::GameObject& root = hud.gameObject();
        Click(root, "Root/Button/VIP");
        ASSERT_TRUE(Active(root, "Root/Hint"));
        EXPECT_TRUE(RoomMgr::Instance().StopOperate()) << "the lot waits while the pop-up is up";
        EXPECT_EQ(TextAt(root, "Root/Hint/coin/Text"), std::to_string(c.ambulance ? 450 : 150));
        Click(root, "Root/Hint/coin");
        // The pop-up goes and the lot is released whether or not the coins were enough. A refused
        // purchase must not leave the level blocked.
        EXPECT_FALSE(Active(root, "Root/Hint"));
        EXPECT_FALSE(RoomMgr::Instance().StopOperate());
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), c.gold - c.paid);
        EXPECT_EQ(Count(uses), c.used ? 1 : 0);
        EXPECT_EQ(WindowMgr::Instance().IsOpen("ShopWindow"), !c.used)
            << "too few coins open the shop";
        WindowMgr::Instance().CloseWindow("ShopWindow");
        Again();
    }
}

TEST_F(LevelWindowsTest, APropSpentThreeTimesSaysSoInsteadOfSelling) {
    RoomInfo* room = BuildLevel(8);
    const int pops = Watch(SendType::HintwinOpen);
    MainWindow& hud = MainWindow::Instance();
    hud.Open();
    // The uses are counted in the room and the HUD is already open, so the refresh message is
    // needed for the button to take in the new count.
    room->PropsUseDic[PropTypeEnum::Sort] = 3;
    Send::SendMsg(SendType::MainBottomRefresh);
    engine::GameObject& sort = *hud.BottomPanel().Button(PropTypeEnum::Sort)->ItemGO;
    EXPECT_EQ(TextAt(sort, "number of use"), "3/3");
    EXPECT_EQ(Widget<engine::UiImage>(sort, "")->color,
              ToolMgr::HexToColor(PropsBottonView::COLOR_GREY));
    // The grey button still takes the click. What changes is the answer: one tip and no request
    // for the purchase pop-up.
    Click(sort, "");
    EXPECT_EQ(Count(pops), 0);
    EXPECT_EQ(MsgTipMiniWindow::Instance().CountOf("Usage limit has been reached."), 1);
}

TEST_F(LevelWindowsTest, TheFailPanelsStepFromReviveToGivingUp) {
    RoomInfo* room = BuildLevel(8);
    // The last step is expected to end in Main, so the state is first set to something else and
    // the final check sees a real change.
    GameStateMgr::Instance().curState = GameState::Battle;
    room->LevelGameState = LevelGameState::Fail;
    room->FailType = FailType::Normal;
    GameOverWindow& screen = GameOverWindow::Instance();
    screen.Open();
    engine::GameObject& root = screen.gameObject();
    // Fewer than seven spots: the offer is an extra spot.
    EXPECT_TRUE(Active(root, "BJ/FailRoot/over_01/Park"));
    EXPECT_FALSE(Active(root, "BJ/FailRoot/over_01/Sort"));
    EXPECT_FALSE(Active(root, "BJ/win"));
    // The same X serves all three panels, and its effect depends on the one showing: from the
    // offer to "are you sure", then to "level failed", then out of the level.
    Click(root, "BJ/FailRoot/X");
    EXPECT_TRUE(Active(root, "BJ/FailRoot/over_02"));
    EXPECT_EQ(TextAt(root, "BJ/FailRoot/over_02/Are you sure/text"), "X10");
    Click(root, "BJ/FailRoot/X");
    EXPECT_TRUE(Active(root, "BJ/FailRoot/over_03"));
    EXPECT_EQ(
        Widget<LangProxy>(root, "BJ/FailRoot/over_03/Level failed_BJ/Level failed")->LangKey(),
        "Level {0}-{1} failed");
    Click(root, "BJ/FailRoot/X");
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
}

TEST_F(LevelWindowsTest, ACoinReviveCostsEightyAndHandsTheLevelBack) {
    // The two amounts lie on either side of the price of 80. With 80 the revive is sent, the gold
    // drops to 0 and the HUD takes the place of the result screen. With 79 nothing is paid and the
    // screen stays.
    for (int gold : {79, 80}) {
        RoomInfo* room = BuildLevel(8);
        room->LevelGameState = LevelGameState::Fail;
        CurrencyMgr::Instance().SetGold(gold);
        const int revives = Watch(SendType::ReviveEvent);
        GameOverWindow& screen = GameOverWindow::Instance();
        screen.Open();
        engine::LogCapture log;
        Click(screen.gameObject(), "BJ/FailRoot/over_01/btnBuy");
        EXPECT_EQ(Count(revives), gold >= 80 ? 1 : 0) << gold;
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold >= 80 ? 0 : gold) << gold;
        EXPECT_EQ(screen.IsOpen(), gold < 80) << gold;
        EXPECT_EQ(MainWindow::Instance().IsOpen(), gold >= 80) << gold;
        Again();
    }
}

TEST_F(LevelWindowsTest, TheWinPanelPaysOnce) {
    RoomInfo* room = BuildLevel(8);
    room->LevelGameState = LevelGameState::Pass;
    room->PassAddCoin = 20;
    CurrencyMgr::Instance().SetGold(100);
    GameOverWindow& screen = GameOverWindow::Instance();
    screen.Open();
    engine::GameObject& root = screen.gameObject();
    EXPECT_EQ(TextAt(root, "BJ/win/Root/btnClaim/icon/txtNum"), "20");
    EXPECT_EQ(TextAt(root, "BJ/win/Root/btnDouble/icon/txtNum"), "40");
    // The first claim settles the reward, 100 + 20 = 120. The second claim and the double button
    // must then do nothing; if both paid as well, the gold would reach 180.
    Click(root, "BJ/win/Root/btnClaim");
    Click(root, "BJ/win/Root/btnClaim");
    Click(root, "BJ/win/Root/btnDouble");
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 120);
}

TEST_F(LevelWindowsTest, TheBarCountsTheSeatedPassengers) {
    // The queue of eight sets the total that the bar shows. No more than the count matters here,
    // so the colours are all the same.
    RoomInfo* room = Build(8, {{ColorEnum::Color_0, BusType::Small}},
                           std::vector<ColorEnum>(8, ColorEnum::Color_0));
    MainWindow& hud = MainWindow::Instance();
    hud.Open();
    engine::GameObject& root = hud.gameObject();
    EXPECT_EQ(TextAt(root, "Root/Top/progress bar_BJ/progress bar/Text"), "0/8");
    // CurNum holds those still waiting, so 8 - 3 = 5 have boarded. The one sitting down makes it
    // 6/8, a fill of 0.75. The bar as first opened adds no such extra one and reads 0/8.
    room->CurNum = 3;  // five have boarded; the level counts one more as the next sits down
    Send::SendMsg(SendType::PeopleInBus);
    EXPECT_EQ(TextAt(root, "Root/Top/progress bar_BJ/progress bar/Text"), "6/8");
    EXPECT_FLOAT_EQ(
        Widget<engine::UiImage>(root, "Root/Top/progress bar_BJ/progress bar")->fillAmount, 0.75f);
    // Only the pip bar of this level's three stages shows, with the first pip lit.
    EXPECT_FALSE(Active(root, "Root/Top/level progress bar_01"));
    EXPECT_TRUE(Active(root, "Root/Top/level progress bar_03"));
    EXPECT_TRUE(Active(root, "Root/Top/level progress bar_03/progress bar/light_01"));
    EXPECT_FALSE(Active(root, "Root/Top/level progress bar_03/progress bar/light_02"));
}

TEST_F(LevelWindowsTest, TheTopBarFliesCoinsAndClosesItsStackFromTheTop) {
    BuildLevel(8);
    // OpenWindow finds a window by its name and returns a more general type, so the cast holds
    // only as long as the name and the class agree.
    auto* bar = static_cast<TopDataWindow*>(WindowMgr::Instance().OpenWindow("TopDataWindow"));
    ASSERT_NE(bar, nullptr);
    engine::UiSystem::Get().ForceLayout();
    Send::SendMsg(SendType::ShowFlyCoin,
                  Args(CurrencyType::Gold, glm::vec3(540.f, 960.f, 0.f), 8, false));
    EXPECT_EQ(bar->FlyingCount(), 8);
    // The icons fly on tweens, so moving those is enough to bring all eight home.
    PassRealTime(3.f);
    EXPECT_EQ(bar->FlyingCount(), 0) << "every icon reached the counter";
    WindowMgr::Instance().OpenWindow("MsgTipMiniWindow");
    WindowMgr::Instance().OpenWindow("ShopUnlockWindow");
    // The order of these two messages is the order of the stack: the offer is announced last, so
    // the first click on the close button takes it and leaves the tip. The button itself stays
    // until the last entry has gone.
    Send::SendMsg(SendType::ShowTopClose, Args(std::string("MsgTipMiniWindow")));
    Send::SendMsg(SendType::ShowTopClose, Args(std::string("ShopUnlockWindow")));
    Click(bar->gameObject(), "Root/Top/btnClose");
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("ShopUnlockWindow"));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("MsgTipMiniWindow"));
    EXPECT_TRUE(Active(bar->gameObject(), "Root/Top/btnClose"));
    Click(bar->gameObject(), "Root/Top/btnClose");
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("MsgTipMiniWindow"));
    EXPECT_FALSE(Active(bar->gameObject(), "Root/Top/btnClose"));
}

TEST_F(LevelWindowsTest, TheSpotOfferSellsThreeSpotsThroughTheStoreAndClosesEitherWay) {
    RoomInfo* room = BuildLevel(8);
    int spots = 0;
    // The callback adds to a local variable by reference, so the variable has to live as long as
    // messages of this type can arrive.
    Send::RegisterMsg(
        SendType::IapUseUnlock,
        BroadcastCallBack(this, 7, [&spots](const MsgArgs& a) { spots += MsgArg<int>(a, 0); }));
    ShopUnlockWindow& offer = ShopUnlockWindow::Instance();
    // The first round buys and the second only closes. Both must end with the offer gone, but just
    // the purchase may add spots.
    for (const char* button : {"BG/rich/btnBuy", "BG/X"}) {
        offer.Open();
        PassRealTime(0.5f);
        // The offer shows the picture of what it sells, the catalogue's.
        const IAPData* product = MyIAPManager::Instance().FirstOfReward("Unlock");
        ASSERT_TRUE(product);
        const auto* icon = ui::Get<engine::UiImage>(&offer.gameObject(), "BG/rich/icon");
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->SpriteName(), product->iconStr);
        EXPECT_TRUE(icon->Sprite() && !icon->Sprite()->Empty()) << product->iconStr;
        Click(offer.gameObject(), button);
        // The store answers on its next frame; the grant opens the spots and the level closes
        // the offer.
        Frame();
        Frame();
        PassRealTime(0.5f);
        // A window can count as closed while its object is still showing, so both are checked once
        // the closing animation has had its time.
        EXPECT_FALSE(offer.IsOpen()) << button;
        EXPECT_FALSE(offer.gameObject().ActiveSelf()) << button << " leaves the offer on screen";
    }
    // The total after both rounds: three from the purchase and none from the X. The room ends with
    // seven spots, and the purchase is counted once in UnlockLimit.
    EXPECT_EQ(spots, 3);
    EXPECT_EQ(room->ParkNum, 7);
    EXPECT_EQ(offer.UnlockLimit(), 1);
    IAPWaitWindow& wait = IAPWaitWindow::Instance();
    // The waiting window still shows the result of the first round's purchase and stays until it
    // is tapped. It did not hinder the second round because Click goes straight to the button.
    EXPECT_EQ(wait.ShownText(), "Purchase Success");
    wait.OnCloseTap();
    EXPECT_FALSE(wait.IsOpen());
}

TEST_F(LevelWindowsTest, TheMiniTipGoesByItselfAndASecondTipKeepsTheFirstOnesTime) {
    BuildLevel(8);
    MsgTipMiniWindow& tip = MsgTipMiniWindow::Instance();
    tip.ShowTip("Parking full.");
    PassRealTime(0.3f);  // the open animation
    // The time on screen runs on Tick and not on the tweens, so the 0.3 s above do not count
    // towards it.
    tip.Tick(1.0f);
    tip.ShowTip("Insufficient Props");
    EXPECT_EQ(TextAt(tip.gameObject(), "Root/imgBG/txtTitle"), "Insufficient Props");
    // This makes 1.0 + 0.4 = 1.4 s, still short of the limit, and the next 0.1 s reaches 1.5. Had
    // the second tip restarted the clock, only 0.5 s would have passed by then.
    tip.Tick(0.4f);
    EXPECT_FALSE(tip.IsClosing());
    tip.Tick(0.1f);
    EXPECT_TRUE(tip.IsClosing()) << "the tip closes 1.5 s after the first one opened";
    // While it fades the tip is closing but still open. It takes the fade and then a further
    // animation, both moved by tweens, before the window counts as closed.
    EXPECT_TRUE(tip.IsOpen());
    PassRealTime(MsgTipMiniWindow::CLOSE_FADE + 0.1f);
    PassRealTime(0.3f);
    EXPECT_FALSE(tip.IsOpen());
    // Each text keeps its own count, so the first tip is still on record after the second replaced
    // it on screen.
    EXPECT_EQ(tip.CountOf("Parking full."), 1);
    EXPECT_EQ(tip.CountOf("Insufficient Props"), 1);
}

TEST_F(LevelWindowsTest, TheIntroHoldsTheLotUntilItHasFlownIntoTheBar) {
    BuildLevel(8);
    // Watched before the intro opens, so that a guide shown too early would be counted and fail
    // the check at 2.4 s.
    const int guides = Watch(SendType::ShowGuide);
    MainWindow::Instance().Open();
    HintWindow& intro = HintWindow::Instance();
    intro.Open();
    EXPECT_TRUE(RoomMgr::Instance().StopOperate());
    PassRealTime(2.4f);
    EXPECT_TRUE(intro.IsOpen());
    EXPECT_EQ(Count(guides), 0);
    // Brings the total to 2.8 s. Somewhere after 2.4 s the intro closes, releases the lot and asks
    // for the guide exactly once.
    PassRealTime(0.4f);
    EXPECT_FALSE(RoomMgr::Instance().StopOperate());
    EXPECT_EQ(Count(guides), 1);
    EXPECT_FALSE(intro.IsOpen());
}

}  // namespace
}  // namespace kerbside::test
