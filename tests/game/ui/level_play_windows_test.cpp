// A level's windows met the way a player meets them: the game runs headless on the game host, the
// level simulator stands in for the 3D lot (its buses tapped through it), and every window button
// is pressed by a tap injected at its middle, through the pointer and the interface's hit test.
//   results:  a plain claim and one doubled by an advert, each paid once, then home or straight
//             on; a game that ends on the win panel is paid at the next start
//   failure:  the revives by coins (and too few of them) and by an advert, the "are you sure" and
//             "level failed" panels, try again and home
//   props:    bought with coins, with an advert, with too few coins; the turbo's countdown
//   windows:  the unlock window and its free use, the garage's introduction, later stages
//             without the intro, the developer panel's level jump, the coin flights
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_system.h"
#include "game/base/game_state_mgr.h"
#include "game/base/object_pool.h"
#include "game/data/local_save.h"
#include "game/level/model/level_claim.h"
#include "game/services/lang_proxy.h"
#include "game/store/currency_mgr.h"
#include "game/ui/game_over_window.h"
#include "game/ui/garage_window.h"
#include "game/ui/hint_window.h"
#include "game/ui/main_window.h"
#include "game/ui/msg_tip_mini_window.h"
#include "game/ui/pause_window.h"
#include "game/ui/top_data_window.h"
#include "game/ui/unlock_window.h"
#include "game/ui/window_helpers.h"
#include "game/ui/window_mgr.h"
#include "tests/game/flow/host_test_env.h"
#include "tests/game/ui/player_input.h"

namespace kerbside::test {
namespace {

namespace fs = std::filesystem;

constexpr ColorEnum RED = ColorEnum::Color_1;
constexpr ColorEnum BLUE = ColorEnum::Color_2;

class LevelPlayTest : public HostTest {
protected:
    // The game on the level simulator; `dataDir` empty keeps the save in memory.
    void Start(const std::string& dataDir = {}) {
        StartGame([&dataDir](HostOptions& o) {
            o.levelSimulator = true;
            // Every advert plays to its end at once: these tests are about what it pays.
            o.adMode = AdMode::Watch;
            o.adTimings = false;
            if (!dataDir.empty()) {
                o.inMemoryStore = false;
                o.dataDir = dataDir;
            }
        });
        // Taps go in at the start of a frame, as the pointer's do.
        Host().SetDriver([this](float) {
            for (const glm::vec2& p : taps) engine::Input::Get().Tap(p);
            taps.clear();
        });
    }
    // Enters `level`, waits for its intro to fly into the bar and takes what it presents.
    RoomInfo* Enter(int level) {
        {
            engine::LogCapture quiet;  // the simulated lot has no 3D scene to log about
            EnterLevel(level);
        }
        EXPECT_TRUE(WaitUntilPlayable());
        return Room();
    }
    // The lot of the current sub-level replaced by these buses (ids from 1) and this queue (head
    // first); with `last` it is the level's last sub-level.
    RoomInfo* Lot(const std::vector<std::pair<ColorEnum, BusType>>& buses,
                  const std::vector<ColorEnum>& queue, bool last = true) {
        RoomInfo* room = ReplaceLot(buses, queue);
        if (last) room->SubMax = room->SubLv;
        return room;
    }
    // One small red bus and its four passengers: one tap wins.
    void WinWithOneTap() {
        Lot({{RED, BusType::Small}}, {RED, RED, RED, RED});
        Host().Simulator()->Tap(1);
        Frame();
        RunUntil([] { return GameOverWindow::Instance().IsFullyOpen(); }, 3.f);
    }
    // Blue buses for a red queue, one more than the open spots: the lot fills and the failure
    // screen opens.
    void Fail() {
        const int spots = Room()->ParkNum;
        Lot(std::vector<std::pair<ColorEnum, BusType>>(size_t(spots + 1), {BLUE, BusType::Small}),
            {RED, RED, RED, RED});
        for (int bus = 1; bus <= spots; ++bus) Host().Simulator()->Tap(bus);
        Frame();
        ASSERT_TRUE(RunUntil([] { return GameOverWindow::Instance().IsFullyOpen(); }, 3.f));
    }
    // A tap on a button that plays an advert: it shows in its own window and pays when it closes.
    void TapAdvert(const std::string& window, const std::string& path) {
        Tap(window, path);
        RunUntil([] { return WindowMgr::Instance().IsOpen("AdWindow"); }, 1.f);
        RunUntil([] { return !WindowMgr::Instance().IsOpen("AdWindow"); }, 5.f);
    }
    // A tap at the middle of a window's node, on the next frame, then the frame after it.
    void Tap(const std::string& window, const std::string& path) {
        BaseWindow* w = WindowMgr::Instance().GetWindow(window);
        ASSERT_NE(w, nullptr) << window;
        engine::GameObject* node =
            path.empty() ? &w->gameObject() : ui::Node(&w->gameObject(), path);
        ASSERT_NE(node, nullptr) << window << "/" << path;
        ASSERT_TRUE(node->ActiveInHierarchy()) << window << "/" << path << " is not on screen";
        engine::UiSystem::Get().ForceLayout();
        taps.push_back(PlayerInput::PointerOf(node));
        Frame();
        Frame();
    }
    bool Shown(const std::string& window, const std::string& path) {
        BaseWindow* w = WindowMgr::Instance().GetWindow(window);
        engine::GameObject* node = w ? ui::Node(&w->gameObject(), path) : nullptr;
        return node && node->ActiveInHierarchy();
    }
    template <typename T>
    static T* Widget(BaseWindow* window, const std::string& path) {
        return window ? ui::Get<T>(&window->gameObject(), path) : nullptr;
    }
    bool Open(const std::string& window) const { return WindowMgr::Instance().IsOpen(window); }
    GameState State() const { return GameStateMgr::Instance().curState; }
    int Gold() const { return CurrencyMgr::Instance().Gold(); }
    int Watch(SendType type) {
        counters.push_back(std::make_unique<int>(0));
        int* c = counters.back().get();
        Send::RegisterMsg(type, BroadcastCallBack(c, 1, [c](const MsgArgs&) { ++*c; }));
        return int(counters.size()) - 1;
    }
    int Count(int watch) const { return *counters[size_t(watch)]; }
    int Events(const std::string& id) const {
        int n = 0;
        for (const std::string& e : analytics->Identifiers()) n += e == id;
        return n;
    }

    std::vector<glm::vec2> taps;
    std::vector<std::unique_ptr<int>> counters;
};

// ---- results

TEST_F(LevelPlayTest, APlainClaimPaysTheCoinsOnceThenTheGameGoesHome) {
    Start();
    Enter(8);
    const int before = Gold();
    WinWithOneTap();
    ASSERT_EQ(State(), GameState::GameOver);
    const int coins = Room()->PassAddCoin;
    ASSERT_GT(coins, 0);
    EXPECT_EQ(LevelClaim::Pending(), coins) << "kept with the level's pass";
    EXPECT_EQ(Data().Level(), 9);
    RunSeconds(5.f);
    EXPECT_TRUE(Open("GameOverWindow")) << "the win panel waits for the claim";
    EXPECT_EQ(Gold(), before);
    const int rewards = Watch(SendType::ShowFlyCoin);
    Tap("GameOverWindow", "BJ/win/Root/btnClaim");
    Tap("GameOverWindow", "BJ/win/Root/btnClaim");
    EXPECT_EQ(Gold(), before + coins);
    EXPECT_EQ(Count(rewards), 1) << "a second claim is ignored";
    EXPECT_EQ(LevelClaim::Pending(), 0);
    EXPECT_EQ(Events("v3LevelADReward:8-1:DoubleCoin"), 1)
        << "the plain claim reports the doubling advert's event too";
    RunSeconds(1.6f);
    EXPECT_EQ(State(), GameState::Main);
    EXPECT_TRUE(Open("MenuWindow"));
    EXPECT_EQ(Gold(), before + coins);
}

TEST_F(LevelPlayTest, AClaimDoubledByAnAdvertPaysTwiceTheCoinsAndTheFirstLevelsGoStraightOn) {
    Start();
    Enter(2);
    const int before = Gold();
    WinWithOneTap();
    const int coins = Room()->PassAddCoin;
    TapAdvert("GameOverWindow", "BJ/win/Root/btnDouble");
    EXPECT_EQ(Gold(), before + 2 * coins);
    auto* bar = static_cast<TopDataWindow*>(WindowMgr::Instance().GetWindow("TopDataWindow"));
    EXPECT_EQ(bar->FlyingCount(), 16);
    Tap("GameOverWindow", "BJ/win/Root/btnClaim");
    EXPECT_EQ(Gold(), before + 2 * coins) << "claimed once";
    // Level 2 with no hammers: straight into level 3.
    RunSeconds(1.6f);
    EXPECT_EQ(State(), GameState::Battle);
    ASSERT_NE(Room(), nullptr);
    EXPECT_EQ(Room()->Level, 3);
}

TEST_F(LevelPlayTest, AGameThatEndsOnTheWinPanelIsPaidAtTheNextStart) {
    const fs::path dir = fs::temp_directory_path() / ("kerbside-claim-" + std::to_string(getpid()));
    fs::remove_all(dir);
    Start(dir.string());
    Enter(8);
    const int before = Gold();
    WinWithOneTap();
    const int coins = Room()->PassAddCoin;
    StopGame();  // the process ends here, the claim never made
    Start(dir.string());
    EXPECT_EQ(Gold(), before + coins);
    EXPECT_EQ(Data().Level(), 9);
    StopGame();
    Start(dir.string());
    EXPECT_EQ(Gold(), before + coins) << "paid once";
    StopGame();
    fs::remove_all(dir);
}

TEST_F(LevelPlayTest, ALateRevivePackLeavesTheWinPanelForItsClaim) {
    Start();
    Enter(8);
    WinWithOneTap();
    // The payment of a revive pack completes now (a store that answered late).
    GameStateMgr::Instance().curState = GameState::Battle;
    Send::SendMsg(SendType::ReviveEvent, Args(ReviveType::IapProp, PropTypeEnum::Sort));
    GameStateMgr::Instance().curState = GameState::GameOver;
    EXPECT_TRUE(Open("GameOverWindow"));
    EXPECT_TRUE(Shown("GameOverWindow", "BJ/win/Root/btnClaim"));
    const int before = Gold();
    Tap("GameOverWindow", "BJ/win/Root/btnClaim");
    EXPECT_EQ(Gold(), before + Room()->PassAddCoin);
}

// ---- failure

TEST_F(LevelPlayTest, ACoinReviveCostsEightyAndGivesASpotOrWithTooFewCoinsNothing) {
    for (int gold : {79, 100}) {
        Start();
        Enter(8);
        CurrencyMgr::Instance().SetGold(gold);
        Fail();
        EXPECT_TRUE(RoomMgr::Instance().StopOperate()) << "the lot waits under the result";
        EXPECT_TRUE(Shown("GameOverWindow", "BJ/FailRoot/over_01/Park")) << "four spots: a spot";
        Tap("GameOverWindow", "BJ/FailRoot/over_01/btnBuy");
        if (gold < FailView::REVIVE_COIN) {
            EXPECT_TRUE(Open("ShopWindow")) << "too few coins: the shop";
            EXPECT_EQ(Gold(), gold);
            EXPECT_TRUE(Open("GameOverWindow"));
            EXPECT_EQ(Room()->LevelGameState, LevelGameState::Fail);
        } else {
            EXPECT_EQ(Gold(), gold - 80);
            EXPECT_EQ(Room()->LevelGameState, LevelGameState::Playing);
            EXPECT_EQ(Room()->ParkNum, 5);
            EXPECT_FALSE(Open("GameOverWindow"));
            EXPECT_TRUE(Open("MainWindow"));
            EXPECT_FALSE(RoomMgr::Instance().StopOperate());
            EXPECT_EQ(Events("v3LevelCoinUse:8-1:ReviveAd"), 1);
        }
        StopGame();
    }
}

TEST_F(LevelPlayTest, AnAdvertReviveWithAllSpotsOpenGivesAFreeSort) {
    Start();
    Enter(8);
    RoomInfo* room = Room();
    for (int i = 0; i < 3; ++i) room->UseUnlock(nullptr);  // seven spots
    Lot({{BLUE, BusType::Small},
         {BLUE, BusType::Small},
         {BLUE, BusType::Small},
         {BLUE, BusType::Small},
         {BLUE, BusType::Small},
         {BLUE, BusType::Small},
         {BLUE, BusType::Small},
         {BLUE, BusType::Small}},
        {RED, RED, BLUE, BLUE, BLUE, BLUE});
    for (int bus = 1; bus <= 7; ++bus) Host().Simulator()->Tap(bus);
    Frame();
    ASSERT_TRUE(RunUntil([] { return GameOverWindow::Instance().IsFullyOpen(); }, 3.f));
    EXPECT_TRUE(Shown("GameOverWindow", "BJ/FailRoot/over_01/Sort"));
    TapAdvert("GameOverWindow", "BJ/FailRoot/over_01/btnAds");
    EXPECT_EQ(Room()->LevelGameState, LevelGameState::Playing);
    EXPECT_EQ(Room()->GetPropUse(PropTypeEnum::Sort), 1) << "the revive's sort was used";
    EXPECT_EQ(Data().PropSort(), 0);
    EXPECT_EQ(Events("v3LevelADReward:8-1:ReviveAd"), 1);
}

TEST_F(LevelPlayTest, AFullLotAfterThreeSortsOpensOnLevelFailedAndItsCloseGoesHome) {
    Start();
    Enter(8);
    for (int i = 0; i < 3; ++i) Room()->UseUnlock(nullptr);
    Room()->PropsUseDic[PropTypeEnum::Sort] = 3;
    Fail();
    EXPECT_TRUE(Shown("GameOverWindow", "BJ/FailRoot/over_03"));
    EXPECT_FALSE(Shown("GameOverWindow", "BJ/FailRoot/over_01"));
    Tap("GameOverWindow", "BJ/FailRoot/X");
    EXPECT_EQ(State(), GameState::Main);
}

TEST_F(LevelPlayTest, InterstitialsFollowPlainClaimsFromLevelFourAndEverySecondFailedExit) {
    struct Win {
        int level;
        bool doubled, due;
    } wins[] = {{3, false, false}, {4, false, true}, {4, true, false}, {12, false, true}};
    for (const Win& w : wins)
        EXPECT_EQ(NewWinView::InterstitialDue(w.level, w.doubled), w.due)
            << w.level << (w.doubled ? " doubled" : "");
    struct Exit {
        int exits, level;
        bool due;
    } exits[] = {{1, 8, false}, {2, 8, true}, {3, 8, false}, {4, 3, true}, {2, 2, false}};
    for (const Exit& e : exits)
        EXPECT_EQ(FailView::InterstitialDue(e.exits, e.level), e.due) << e.exits << "@" << e.level;
    // Home after a claim from level 3 on, or earlier once hammers were won.
    EXPECT_FALSE(NewWinView::GoesHome(1, 0));
    EXPECT_FALSE(NewWinView::GoesHome(2, 0));
    EXPECT_TRUE(NewWinView::GoesHome(2, 5));
    EXPECT_TRUE(NewWinView::GoesHome(3, 0));
}

TEST_F(LevelPlayTest, TheFailPanelsStepToLevelFailedThenTryAgainOrHome) {
    for (bool again : {true, false}) {
        Start();
        Enter(8);
        Fail();
        Tap("GameOverWindow", "BJ/FailRoot/X");
        EXPECT_TRUE(Shown("GameOverWindow", "BJ/FailRoot/over_02"));
        EXPECT_EQ(Room()->LevelGameState, LevelGameState::Fail);
        Tap("GameOverWindow", "BJ/FailRoot/over_02/btnBuy");  // still a revive on panel 2
        EXPECT_EQ(Room()->LevelGameState, LevelGameState::Playing);
        Fail();
        Tap("GameOverWindow", "BJ/FailRoot/X");
        Tap("GameOverWindow", "BJ/FailRoot/X");
        ASSERT_TRUE(Shown("GameOverWindow", "BJ/FailRoot/over_03"));
        if (again) {
            Tap("GameOverWindow", "BJ/FailRoot/over_03/btnTryAgain");
            EXPECT_EQ(State(), GameState::Battle);
            ASSERT_NE(Room(), nullptr);
            EXPECT_EQ(Room()->Level, 8);
            EXPECT_EQ(Room()->LevelGameState, LevelGameState::Playing);
        } else {
            Tap("GameOverWindow", "BJ/FailRoot/X");
            EXPECT_EQ(State(), GameState::Main);
            EXPECT_TRUE(Open("MenuWindow"));
        }
        EXPECT_EQ(Data().Level(), 8);
        StopGame();
    }
}

TEST_F(LevelPlayTest, TheRevivePackShowsUntilTheLastPanelAndRevivesWhenItsWaitEnds) {
    Start();
    Enter(8);
    Fail();
    EXPECT_TRUE(Shown("GameOverWindow", "BJ/FailRoot/ReviveProp"));
    EXPECT_FALSE(Shown("GameOverWindow", "BJ/FailRoot/NoAdsPlus")) << "the last panel's offer";
    auto* screen = static_cast<GameOverWindow*>(WindowMgr::Instance().GetWindow("GameOverWindow"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Widget<engine::Text>(screen, "BJ/FailRoot/ReviveProp/btnBuy/txtCount")->GetText(),
              "$4.99");
    EXPECT_EQ(Widget<LangProxy>(screen, "BJ/FailRoot/ReviveProp/txtDes")->LangKey(),
              "Respawn in Level {0}-{1}, no level restart needed! Unlock a parking spot and "
              "rearrange passengers.");
    const int flights = Watch(SendType::ShowFlyCoin);
    Tap("GameOverWindow", "BJ/FailRoot/ReviveProp/btnBuy");
    // The wait ends when the player closes it (where the store shows one).
    if (Open("IAPWaitWindow")) {
        RunSeconds(0.5f);
        Tap("IAPWaitWindow", "BG/btnClose");
    }
    EXPECT_EQ(Room()->LevelGameState, LevelGameState::Playing);
    EXPECT_EQ(Room()->ParkNum, 5) << "a spot, and a free sort";
    EXPECT_EQ(Count(flights), 1);
    EXPECT_EQ(Events("v3LevelIap:8-1:ReviveProp"), 1);
    EXPECT_FALSE(Open("GameOverWindow"));
    EXPECT_TRUE(Open("MainWindow"));
    // The last panel offers the ad removal instead (to a player who still sees adverts).
    Fail();
    Tap("GameOverWindow", "BJ/FailRoot/X");
    EXPECT_TRUE(Shown("GameOverWindow", "BJ/FailRoot/ReviveProp"));
    Tap("GameOverWindow", "BJ/FailRoot/X");
    EXPECT_FALSE(Shown("GameOverWindow", "BJ/FailRoot/ReviveProp"));
    EXPECT_TRUE(Shown("GameOverWindow", "BJ/FailRoot/NoAdsPlus"));
    EXPECT_EQ(Widget<engine::Text>(screen, "BJ/FailRoot/NoAdsPlus/btnBuy/txtCount")->GetText(),
              "$11.99")
        << "the regular offer, not its discounted twin";
}

// ---- props

TEST_F(LevelPlayTest, APropIsBoughtWithCoinsOrAnAdvertAndTooFewCoinsBuyNothing) {
    struct Case {
        const char* button;
        int gold, paid, used;
    } cases[] = {
        {"Root/Hint/coin", 200, 60, 1}, {"Root/Hint/use", 200, 0, 1}, {"Root/Hint/coin", 59, 0, 0}};
    for (const Case& c : cases) {
        Start();
        Enter(8);
        Lot({{RED, BusType::Medium}, {BLUE, BusType::Medium}}, {RED}, false);
        CurrencyMgr::Instance().SetGold(c.gold);
        Tap("MainWindow", "Root/Button/refesh");
        ASSERT_TRUE(Shown("MainWindow", "Root/Hint")) << "no stock: the pop-up asks";
        EXPECT_TRUE(RoomMgr::Instance().StopOperateHeldBy(OperateHolder::PropPopup));
        engine::LogCapture log;
        if (c.paid == 0 && c.used == 1)
            TapAdvert("MainWindow", c.button);
        else
            Tap("MainWindow", c.button);
        EXPECT_FALSE(Shown("MainWindow", "Root/Hint"));
        EXPECT_FALSE(RoomMgr::Instance().StopOperateHeldBy(OperateHolder::PropPopup));
        EXPECT_EQ(Gold(), c.gold - c.paid) << c.button;
        EXPECT_EQ(Room()->GetPropUse(PropTypeEnum::Refesh), c.used) << c.button;
        EXPECT_EQ(Data().PropRefesh(), 0) << "bought and used at once";
        EXPECT_EQ(Open("ShopWindow"), c.used == 0) << c.button;
        StopGame();
    }
}

TEST_F(LevelPlayTest, TheTurboCountsAMinuteOnItsButtonAndIgnoresTapsMeanwhile) {
    Start();
    Enter(14);
    Data().SetPropTurbo(2);
    Send::SendMsg(SendType::MainBottomRefresh);
    MainWindow& hud = MainWindow::Instance();
    PropsBottonView* turbo = hud.BottomPanel().Button(PropTypeEnum::Turbo);
    Tap("MainWindow", "Root/Button/turbo");
    EXPECT_TRUE(Room()->turboStart);
    EXPECT_TRUE(turbo->turboStart);
    EXPECT_TRUE(Shown("MainWindow", "Root/Button/turbo/txtTime"));
    RunSeconds(18.05f);
    EXPECT_EQ(turbo->txtDown->GetText(), "00:42");
    EXPECT_NEAR(turbo->imgTimeFilled->fillAmount, 42.f / 60.f, 1e-4f);
    Tap("MainWindow", "Root/Button/turbo");
    EXPECT_EQ(Data().PropTurbo(), 1) << "a tap while it counts is ignored";
    RunSeconds(42.f);
    EXPECT_FALSE(Room()->turboStart);
    EXPECT_FALSE(turbo->turboStart);
    EXPECT_FALSE(Shown("MainWindow", "Root/Button/turbo/txtTime"));
}

// ---- windows

TEST_F(LevelPlayTest, TheUnlockWindowPresentsTheNewPropAndGetSendsItToItsButton) {
    Start();
    const int unlocks = Watch(SendType::BottomRefresh);
    {
        engine::LogCapture quiet;
        EnterLevel(5);  // the sort's level
    }
    ASSERT_TRUE(RunUntil([] { return UnlockWindow::Instance().IsFullyOpen(); }, 10.f));
    EXPECT_EQ(UnlockWindow::Instance().PropType(), PropTypeEnum::Sort);
    EXPECT_TRUE(RoomMgr::Instance().StopOperateHeldBy(OperateHolder::Unlock));
    PropsBottonView* sort = MainWindow::Instance().BottomPanel().Button(PropTypeEnum::Sort);
    EXPECT_EQ(sort->imgIcon->SpriteName(), "lock") << "locked until the free one arrives";
    // A tap beside the window does not close it.
    taps.push_back({20.f, 20.f});
    Frame();
    EXPECT_TRUE(Open("UnlockWindow"));
    Tap("UnlockWindow", "BG/btnGet");
    EXPECT_TRUE(UnlockWindow::Instance().IsFlying());
    EXPECT_EQ(Data().PropSort(), 0);
    RunSeconds(1.5f);
    EXPECT_FALSE(Open("UnlockWindow"));
    EXPECT_EQ(Data().PropSort(), 1);
    EXPECT_EQ(Count(unlocks), 1);
    EXPECT_NE(sort->imgIcon->SpriteName(), "lock");
    EXPECT_TRUE(Shown("MainWindow", "Root/Button/sort/quantity"));
    EXPECT_FALSE(RoomMgr::Instance().StopOperate());
}

TEST_F(LevelPlayTest, TheUnlockWindowClosedAnyOtherWayStillGivesTheFreeUse) {
    Start();
    {
        engine::LogCapture quiet;
        EnterLevel(5);
    }
    ASSERT_TRUE(RunUntil([] { return UnlockWindow::Instance().IsFullyOpen(); }, 10.f));
    GameStateMgr::Instance().SwitchState(GameState::Main);  // every window closes
    EXPECT_EQ(Data().PropSort(), 1);
    EXPECT_FALSE(RoomMgr::Instance().StopOperateHeldBy(OperateHolder::Unlock));
}

TEST_F(LevelPlayTest, TheGarageLevelIntroducesTheGarageAndPresentsNewPropsWhenItCloses) {
    Start();
    const int unlocks = Watch(SendType::ShowUnlock);
    {
        engine::LogCapture quiet;
        EnterLevel(6);
    }
    ASSERT_TRUE(RunUntil([] { return GarageWindow::Instance().IsFullyOpen(); }, 10.f));
    EXPECT_EQ(Count(unlocks), 0) << "the garage comes instead of the props";
    EXPECT_TRUE(RoomMgr::Instance().StopOperate());
    Tap("GarageWindow", "Root");
    RunSeconds(0.5f);
    EXPECT_FALSE(Open("GarageWindow"));
    EXPECT_EQ(Count(unlocks), 1);
    EXPECT_FALSE(RoomMgr::Instance().StopOperate());
}

TEST_F(LevelPlayTest, ALaterStageGetsNoIntroUnlessItIsVeryTough) {
    Start();
    Enter(2);  // two stages
    const int opened = HintWindow::Instance().OpenCount();
    Lot({{RED, BusType::Small}}, {RED, RED, RED, RED}, false);
    Host().Simulator()->Tap(1);
    Frame();
    ASSERT_TRUE(RunUntil([this] { return Room()->SubLv == 2; }, 5.f));
    RunSeconds(3.f);
    EXPECT_EQ(HintWindow::Instance().OpenCount(), opened);
    EXPECT_FALSE(RoomMgr::Instance().StopOperate());
    // A stage of 300 passengers is announced once, with the banner alone.
    Room()->TotalNum = 300;
    Send::SendMsg(SendType::ShowLevelIntro);
    EXPECT_TRUE(HintWindow::Instance().IsOpen());
    EXPECT_TRUE(HintWindow::Instance().IsBannerShown());
    EXPECT_TRUE(RoomMgr::Instance().StopOperate());
    RunSeconds(HintWindow::BANNER_SECONDS + 0.5f);
    EXPECT_FALSE(HintWindow::Instance().IsOpen());
    EXPECT_FALSE(RoomMgr::Instance().StopOperate());
    Send::SendMsg(SendType::ShowLevelIntro);
    EXPECT_FALSE(HintWindow::Instance().IsOpen()) << "once per level";
}

TEST_F(LevelPlayTest, TheDeveloperPanelJumpsOnlyToWholeLevelsFromOne) {
    EXPECT_EQ(PauseWindow::ParseLevel("12"), 12);
    EXPECT_EQ(PauseWindow::ParseLevel("99999"), 99999);
    for (const char* bad : {"", "0", "-3", "+3", "1.5", "abc", "123456", "12a"})
        EXPECT_FALSE(PauseWindow::ParseLevel(bad).has_value()) << bad;
    Start();
    Enter(8);
    PauseWindow::Instance().Open();
    RunSeconds(0.5f);
    EXPECT_TRUE(RoomMgr::Instance().StopOperateHeldBy(OperateHolder::Developer));
    Tap("PauseWindow", "ChangeLv/InputLv");
    engine::InputField::TypeFocused("0");
    Tap("PauseWindow", "ChangeLv/btnChangeLv");
    EXPECT_EQ(Data().Level(), 8) << "level 0 is refused";
    EXPECT_EQ(MsgTipMiniWindow::Instance().CountOf("Enter a level number of 1 or more."), 1);
    PauseWindow::Instance().LevelInput()->SetText("x27");
    Tap("PauseWindow", "ChangeLv/btnChangeLv");
    EXPECT_EQ(Data().Level(), 27);
    const int gold = Gold();
    Tap("PauseWindow", "btnAddCoin");
    EXPECT_EQ(Gold(), gold + PauseWindow::ADD_COIN);
    Tap("PauseWindow", "X");
    RunSeconds(0.5f);
    EXPECT_FALSE(RoomMgr::Instance().StopOperate());
}

TEST_F(LevelPlayTest, EachFlyingCoinGoesBackToThePoolOnceHoweverItIsCollected) {
    Start();
    Enter(8);
    auto* bar = static_cast<TopDataWindow*>(WindowMgr::Instance().GetWindow("TopDataWindow"));
    engine::UiSystem::Get().ForceLayout();
    Send::SendMsg(SendType::ShowFlyCoin,
                  Args(CurrencyType::Gold, glm::vec3(540.f, 960.f, 0.f), 8, false));
    EXPECT_EQ(bar->FlyingCount(), 8);
    // A finger sweeps over the icons once they may be collected.
    RunSeconds(0.4f);
    engine::Input::Get().Press({540.f, 1040.f});
    for (int i = 0; i < 5; ++i) Frame();
    engine::Input::Get().Release({540.f, 1040.f});
    RunSeconds(3.f);
    EXPECT_EQ(bar->FlyingCount(), 0);
    EXPECT_EQ(ObjectPool::Instance().FreeCount("FxFly(Clone)"), 8u) << "parked once each";
    Send::SendMsg(SendType::ShowFlyCoin,
                  Args(CurrencyType::Hammer, glm::vec3(540.f, 960.f, 0.f), 8, false));
    EXPECT_EQ(bar->FlyingCount(), 8) << "the parked icons fly again";
    EXPECT_EQ(ObjectPool::Instance().FreeCount("FxFly(Clone)"), 0u);
}

}  // namespace
}  // namespace kerbside::test
