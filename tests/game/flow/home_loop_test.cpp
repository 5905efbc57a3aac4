// The game around the levels, played headless on the game host by a player's finger: a new player
// taken straight into level 1, the home screen in building mode (the build button held until the
// waiting hammers have flown, the "next" action two seconds after the building stands, on to the
// next building), the piggy bank's rewards claimed, the pig bought in the desktop store and
// smashed, "Buy" below 100% sending the player into a level, and what the save holds afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/camera.h"
#include "engine/ui/ui_system.h"
#include "game/base/game_state_mgr.h"
#include "game/city/building_view_mgr.h"
#include "game/city/piggy_bank_view.h"
#include "game/data/local_save.h"
#include "game/data/prop_stock.h"
#include "game/level/scene/camera_view_mgr.h"
#include "game/meta/building_mgr.h"
#include "game/meta/piggy_bank_mgr.h"
#include "game/store/currency_mgr.h"
#include "game/store/my_ad_manager.h"
#include "game/store/no_ads_mgr.h"
#include "game/store/shop_mgr.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/menu_window.h"
#include "game/ui/piggy_bank_window.h"
#include "game/ui/reward_window.h"
#include "game/ui/ui_root_two_d.h"
#include "game/ui/window_helpers.h"
#include "game/ui/window_mgr.h"
#include "tests/game/flow/host_test_env.h"
#include "tests/game/ui/player_input.h"

namespace kerbside::test {
namespace {

class HomeLoopTest : public HostTest {
protected:
    // A player who has reached `level` with `hammers` won and a win streak of `streak`.
    void StartAt(int level, int hammers = 0, int streak = 0) {
        SetTables([=] {
            LocalSave::SetInt(save_keys::LEVEL_KEY, level);
            LocalSave::SetInt(save_keys::HAMMER_KEY, hammers);
            LocalSave::SetInt(save_keys::WIN_STREAK, streak);
        });
        finger.reset();  // it lets go of the game it drives, which StartGame ends
        StartGame();
        finger = std::make_unique<PlayerInput>(Host());
        ASSERT_TRUE(RunUntil([] { return Home() && Home()->IsFullyOpen(); }, 10.f));
        // The loading screen fades out over it first.
        RunSeconds(2.f);
    }
    static MenuWindow* Home() {
        return WindowMgr::Instance().IsOpen("MenuWindow") ? MenuWindow::Instance() : nullptr;
    }
    static engine::GameObject* Control(BaseWindow* window, const char* path) {
        return window ? ui::Node(&window->gameObject(), path) : nullptr;
    }
    static bool Shown(BaseWindow* window, const char* path) {
        engine::GameObject* node = Control(window, path);
        return node && node->ActiveInHierarchy();
    }
    void TapOn(BaseWindow* window, const char* path) {
        engine::GameObject* node = Control(window, path);
        ASSERT_TRUE(node && node->ActiveInHierarchy()) << path;
        finger->TapWidget(node);
    }
    static BuildingViewMgr& City() { return BuildingViewMgr::Instance(); }

    void TearDown() override {
        finger.reset();
        HostTest::TearDown();
    }

    std::unique_ptr<PlayerInput> finger;
};

TEST_F(HomeLoopTest, ANewPlayerGoesStraightIntoLevelOne) {
    StartGame();
    ASSERT_TRUE(RunUntil([] { return WindowMgr::Instance().IsOpen("MenuWindow"); }, 10.f));
    int homeFrames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (WindowMgr::Instance().IsOpen("MenuWindow")) homeFrames++;
            return GameStateMgr::Instance().curState == GameState::Battle;
        },
        5.f));
    EXPECT_LE(homeFrames, 2);
    EXPECT_FALSE(City().CityShown());
}

TEST_F(HomeLoopTest, HeldBuildButtonFliesTheHammersInAndTheNextActionFollows) {
    SetBuildings({{1, 206, 20, 10, 50}, {2, 30, 60, 15, 60}, {3, 100000, 100000, 20, 80}});
    StartAt(5, 10);
    MenuWindow* home = Home();
    // Building mode: the hammers went into the model at once and wait to be watched.
    EXPECT_EQ(CurrencyMgr::Instance().Hammer(), 0);
    EXPECT_EQ(LocalSave::GetInt("BuildingCurValue_1", 0), 206);
    EXPECT_EQ(LocalSave::GetInt("BuildingCurValue_2", 0), 4);
    EXPECT_TRUE(City().BuildModel);
    EXPECT_EQ(City().HammerNum, 10);
    EXPECT_FALSE(Shown(home, "Root/btnEnter"));
    EXPECT_FALSE(Shown(home, "Root/Switch"));
    EXPECT_TRUE(Shown(home, "Root/build"));
    EXPECT_TRUE(Shown(home, "bubble"));

    // Held until building 1 stands: six hammers are all it takes; the rest wait.
    finger->Hold(Control(home, "Root/build"));
    ASSERT_TRUE(RunUntil([] { return City().GetCurBuildingView()->IsFinished(); }, 10.f));
    finger->Lift();
    EXPECT_EQ(City().HammerNum, 4);
    EXPECT_FALSE(Shown(home, "Root/build"));
    EXPECT_FALSE(Shown(home, "bubble"));
    RunSeconds(1.f);
    EXPECT_FALSE(Shown(home, "Root/btnNextAction")) << "the next action waits for the fireworks";
    RunSeconds(1.5f);
    ASSERT_TRUE(Shown(home, "Root/btnNextAction"));

    // On to building 2, which takes the four left.
    TapOn(home, "Root/btnNextAction");
    ASSERT_TRUE(RunUntil(
        [] { return City().CurShowID == 2 && Home() && Shown(Home(), "Root/build"); }, 5.f));
    EXPECT_TRUE(Shown(home, "Root/Switch/btnPre") == false) << "browsing stays off while building";
    finger->Hold(Control(home, "Root/build"));
    ASSERT_TRUE(RunUntil([] { return City().HammerNum == 0; }, 10.f));
    finger->Lift();
    RunSeconds(2.f);
    EXPECT_EQ(City().GetCurBuildingView()->CurValue, 4);
    // Out of hammers on an unfinished building: "next" starts the next level.
    ASSERT_TRUE(Shown(home, "Root/btnNextAction"));
    TapOn(home, "Root/btnNextAction");
    ASSERT_TRUE(
        RunUntil([] { return GameStateMgr::Instance().curState == GameState::Battle; }, 5.f));
    EXPECT_FALSE(City().CityShown());
    EXPECT_EQ(LocalSave::GetInt("BuildingCurValue_2", 0), 4);
}

TEST_F(HomeLoopTest, HomeWithoutHammersOffersPlayAndBrowsing) {
    StartAt(5);
    MenuWindow* home = Home();
    EXPECT_FALSE(City().BuildModel);
    EXPECT_TRUE(Shown(home, "Root/btnEnter"));
    EXPECT_FALSE(Shown(home, "Root/build"));
    EXPECT_FALSE(Shown(home, "Root/Switch/btnPre")) << "no building before the first";
    EXPECT_TRUE(Shown(home, "Root/Switch/btnNext"));
    // A press with nothing to fly sends nothing.
    home->OnBuildPress();
    EXPECT_EQ(City().GetCurBuildingView()->FlightsInAir(), 0);
    TapOn(home, "Root/Switch/btnNext");
    TapOn(home, "Root/Switch/btnNext");
    EXPECT_EQ(City().CurShowID, 3);
    EXPECT_FALSE(Shown(home, "Root/Switch/btnNext")) << "no building after the last";
    EXPECT_FALSE(Shown(home, "bubble")) << "the bubble is for the building under construction";
    TapOn(home, "Root/btnEnter");
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Battle);
}

// On a phone the pig stands clear of the piggy bank window's bottom panel: its lowest point (a
// foot) is drawn above the panel's top edge with room to spare, on the shortest phone shape too.
TEST_F(HomeLoopTest, ThePigStandsClearOfThePiggyBanksBottomPanel) {
    StartAt(12);
    for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(540, 1170)}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        engine::Screen::SetSize(screen.x, screen.y);
        UIRootTwoD::Resize(screen.x, screen.y);
        WindowMgr::Instance().OpenWindow("PiggyBankWindow");
        RunSeconds(0.5f);
        engine::UiSystem::Get().ForceLayout();
        PiggyBankWindow* piggy = PiggyBankWindow::Instance();
        ASSERT_TRUE(piggy && piggy->hasOpen);
        View::PiggyBankView* pig = City().PiggyBankScene();
        ASSERT_TRUE(pig && pig->SceneCamera());
        engine::Transform* body = pig->Trans->Find("pig/Pig_01");
        auto* drawn = body ? body->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
        ASSERT_TRUE(drawn && drawn->mesh);
        float feet = 0.f;  // pixels from the top, as the interface counts them
        for (const glm::vec3& p : drawn->mesh->positions) {
            const glm::vec3 world(body->LocalToWorld() * glm::vec4(p, 1.f));
            feet =
                std::max(feet, float(screen.y) - pig->SceneCamera()->WorldToScreenPoint(world).y);
        }
        auto* panel = ui::Get<engine::RectTransform>(&piggy->gameObject(), "Root/Bottom/BG");
        ASSERT_TRUE(panel);
        glm::vec2 corners[4];
        panel->ScreenCorners(corners);
        const float panelTop = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
        EXPECT_GE(panelTop - feet, 0.03f * float(screen.y))
            << "feet at " << feet << ", panel at " << panelTop;
        WindowMgr::Instance().CloseWindow("PiggyBankWindow");
        RunSeconds(0.5f);
    }
}

TEST_F(HomeLoopTest, PiggyBankRewardsPurchaseAndSmash) {
    StartAt(12, 0, 10);
    MenuWindow* home = Home();
    EXPECT_TRUE(Shown(home, "Root/Top/RightPanel/pig_BG/tip"));
    EXPECT_EQ(
        ui::Get<engine::Text>(&home->gameObject(), "Root/Top/RightPanel/pig_BG/txtPro")->GetText(),
        "100%");
    TapOn(home, "Root/Top/RightPanel/pig_BG/btnPiggy");
    RunSeconds(0.5f);
    PiggyBankWindow* piggy = PiggyBankWindow::Instance();
    ASSERT_TRUE(piggy && piggy->hasOpen);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("MenuWindow"));
    EXPECT_EQ(City().Cover(), reinterpret_cast<CityScene*>(City().PiggyBankScene()));

    // Each reward by a tap: the first claimable one stands out; the window lists what it gave.
    const int gold = CurrencyMgr::Instance().Gold();
    const int sorts = PropStock::Instance().Get(PropTypeEnum::Sort);
    for (const auto& [id, item] : piggy->Items()) {
        ASSERT_TRUE(item->button->interactable) << id;
        EXPECT_NEAR(item->buttonRect->transform().LocalScale().x, RewardItemView::HIGHLIGHT_SCALE,
                    1e-4)
            << id;
        finger->TapWidget(&item->button->gameObject());
        RunSeconds(0.3f);
        ASSERT_TRUE(RewardWindow::Instance().IsOpen()) << id;
        EXPECT_EQ(RewardWindow::Instance().Rewards(),
                  (std::vector<RewardWindow::Reward>{{item->ref->iconImg, item->ref->propNum}}));
        WindowMgr::Instance().CloseWindow("RewardWindow");
        RunSeconds(0.3f);
        EXPECT_TRUE(item->isGet) << id;
    }
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold + 30 + 50 + 80);
    EXPECT_EQ(PropStock::Instance().Get(PropTypeEnum::Sort), sorts + 1);
    EXPECT_EQ(LocalSave::GetList<int>(save_keys::REWARD_GETS),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(PiggyBankMgr::Instance().CompleteCount(), 1) << "the pig waits to be bought";

    // The hammer claimed: buy the pig in the desktop store, close the wait, watch the smash.
    TapOn(piggy, "Root/Bottom/btnBuy");
    ASSERT_TRUE(RunUntil([] { return IAPWaitWindow::Instance().CanClose(); }, 5.f));
    EXPECT_TRUE(IAPWaitWindow::Instance().IsSuccess());
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold + 160 + 200);
    IAPWaitWindow::Instance().OnCloseTap();
    ASSERT_TRUE(RunUntil([] { return RewardWindow::Instance().IsOpen(); }, 10.f)) << "no smash";
    EXPECT_EQ(RewardWindow::Instance().Rewards(),
              (std::vector<RewardWindow::Reward>{{"coin", 200}, {"sx_01", 3}, {"px_01", 3}}));
    // Every reward and the pig: a new cycle, stored.
    EXPECT_EQ(LocalSave::GetInt(save_keys::WIN_STREAK, -1), 0);
    EXPECT_TRUE(LocalSave::GetList<int>(save_keys::REWARD_GETS).empty());
    EXPECT_FALSE(piggy->Items().at(piggy->HammerID())->button->interactable);

    // Closed from the top bar: home again, the pig gone.
    WindowMgr::Instance().CloseWindow("RewardWindow");
    WindowMgr::Instance().CloseWindow("PiggyBankWindow");
    RunSeconds(0.5f);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("MenuWindow"));
    EXPECT_EQ(City().Cover(), nullptr);
}

TEST_F(HomeLoopTest, BuyBelowAFullStreakSendsThePlayerIntoALevel) {
    StartAt(12, 0, 7);
    TapOn(Home(), "Root/Top/RightPanel/pig_BG/btnPiggy");
    RunSeconds(0.5f);
    PiggyBankWindow* piggy = PiggyBankWindow::Instance();
    EXPECT_EQ(ui::Get<engine::Text>(&piggy->gameObject(), "Root/Bottom/progress bar_BJ/txtProBar")
                  ->GetText(),
              "70%");
    TapOn(piggy, "Root/Bottom/btnBuy");
    RunSeconds(1.f);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Battle);
    EXPECT_FALSE(piggy->hasOpen);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("MenuWindow"));
    EXPECT_FALSE(City().CityShown());
    engine::Camera* camera = CameraViewMgr::Instance().MainCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->gameObject().ActiveInHierarchy());
    EXPECT_EQ(PiggyBankMgr::Instance().WinStreak(), 7);
}

TEST_F(HomeLoopTest, TopBadgesShowWhatTheSaveHolds) {
    struct Case {
        const char* name;
        std::function<void()> set;
        bool timeShown;
        const char* time;
        bool pigDot;
        const char* percent;
        bool firstShown;
    };
    const Case cases[] = {
        {"a fresh player", [] {}, false, nullptr, false, "0%", true},
        {"thirty days without adverts", [] { NoAdsMgr::Instance().SetLimit(30); }, true,
         "720:00:00", false, "0%", true},
        {"adverts removed for good",
         [] { MyAdManager::Instance().SetRemoveADType(RemoveADType::Plus); }, true, "Owned", false,
         "0%", true},
        {"three wins", [] { PiggyBankMgr::Instance().WinStreakSet(3); }, false, nullptr, true,
         "30%", true},
        {"the hammer claimed, the pig not bought",
         [] { PiggyBankMgr::Instance().SetRewardGet({7}); }, false, nullptr, true, "0%", true},
        {"the first purchase made",
         [] { ShopMgr::Instance().SetFirstCharge(MenuWindow::FIRST_CHARGE_ID); }, false, nullptr,
         false, "0%", false},
    };
    for (const Case& c : cases) {
        StartAt(5);
        MenuWindow* home = Home();
        c.set();
        home->Refresh();
        home->RefreshLimitTime();
        const char* TIME = "Root/Top/LeftPanel/ads_BG/txtTime";
        EXPECT_EQ(Shown(home, TIME), c.timeShown) << c.name;
        if (c.time) {
            EXPECT_EQ(ui::Get<engine::Text>(&home->gameObject(), TIME)->GetText(), c.time)
                << c.name;
        }
        EXPECT_EQ(Shown(home, "Root/Top/RightPanel/pig_BG/tip"), c.pigDot) << c.name;
        EXPECT_EQ(ui::Get<engine::Text>(&home->gameObject(), "Root/Top/RightPanel/pig_BG/txtPro")
                      ->GetText(),
                  c.percent)
            << c.name;
        EXPECT_EQ(Shown(home, "Root/Top/RightPanel/first_BG"), c.firstShown) << c.name;
        EXPECT_FALSE(Shown(home, "Root/Top/LeftPanel/shop_BG/tip")) << c.name;
    }
}

TEST_F(HomeLoopTest, TheBubbleStandsOnTheTopOfTheProgressOnEveryScreen) {
    const glm::ivec2 screens[] = {{540, 960}, {1080, 1920}, {1536, 2048}, {720, 1600}};
    for (const glm::ivec2& size : screens) {
        StartAt(5, 3);
        engine::Screen::SetSize(size.x, size.y);
        UIRootTwoD::Resize(size.x, size.y);
        RunSeconds(0.2f);
        engine::GameObject* bubble = Control(Home(), "bubble");
        ASSERT_TRUE(bubble && bubble->ActiveInHierarchy());
        engine::UiSystem::Get().ForceLayout();
        const glm::vec3 bar =
            engine::Camera::Main()->WorldToScreenPoint(*City().GetCurBuildingViewBarPoint());
        const glm::vec2 barUi{bar.x, float(size.y) - bar.y};
        const glm::vec3 centre = ui::ScreenCentre(bubble);
        // Straight above the bar point, a little way up whatever the screen's scale.
        EXPECT_NEAR(centre.x, barUi.x, 2.f) << size.x << "x" << size.y;
        EXPECT_LT(centre.y, barUi.y) << size.x << "x" << size.y;
        EXPECT_GT(centre.y, barUi.y - size.y * 0.1f) << size.x << "x" << size.y;
    }
}

TEST(HomeTexts, TimeLeftAndPercentsAsAPlayerReadsThem) {
    struct {
        int64_t seconds;
        const char* shown;
    } times[] = {
        {0, "0:00:00"}, {59, "0:00:59"}, {3600 * 49 + 5 * 60 + 9, "49:05:09"}, {-5, "0:00:00"}};
    for (const auto& t : times) EXPECT_EQ(MenuWindow::FormatTimeLeft(t.seconds), t.shown);
    struct {
        float fraction;
        const char* shown;
    } shares[] = {{0.f, "0%"}, {0.3f, "30%"}, {0.7f, "70%"}, {1.2f, "120%"}, {NAN, "0%"}};
    for (const auto& s : shares) EXPECT_EQ(ui::PercentText(s.fraction), s.shown);
    // Rewards along a 900-wide bar: the first two sit closer to the start.
    EXPECT_NEAR(PiggyBankWindow::RewardX(1, 0.f, 900.f), 900.f / 14.f, 1e-3);
    EXPECT_NEAR(PiggyBankWindow::RewardX(10, 0.f, 900.f), 900.f, 1e-3);
    EXPECT_NEAR(PiggyBankWindow::BarFill(2, 0.2f), 0.2f / 1.4f, 1e-6);
    EXPECT_NEAR(PiggyBankWindow::BarFill(3, 0.3f), 0.3f, 1e-6);
}

}  // namespace
}  // namespace kerbside::test
