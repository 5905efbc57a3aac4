// A level that cannot be played sends the whole game home, whether it is refused as it is entered
// or between two of its sub-levels: the home screen is up, no level stands, and the stored level
// and the balances are as they were.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "game/base/game_state_mgr.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/room_view_mgr.h"
#include "game/store/currency_mgr.h"
#include "game/ui/window_mgr.h"
#include "tests/game/flow/host_test_env.h"

namespace kerbside::test {
namespace {

class LevelRefusalTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("kerbside_refusal_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "refjson");
        std::vector<std::string> roots = engine::Resources::Roots();
        roots.insert(roots.begin(), dir.string());
        engine::Resources::SetRoots(roots);
    }
    void TearDown() override {
        HostTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / "refjson" / (name + ".txt")) << text;
    }
    // The home screen as a player sees it: the state, its window, no level.
    void ExpectHome() {
        EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
        EXPECT_TRUE(WindowMgr::Instance().IsOpen("MenuWindow"));
        EXPECT_FALSE(WindowMgr::Instance().IsOpen("MainWindow"));
    }
    std::filesystem::path dir;
};

constexpr const char* ONE_BUS =
    R"({"Normal":[{"Pos":{"x":0,"y":0,"z":0},"RotationY":90,"Color":1,"Type":4}]})";

TEST_F(LevelRefusalTest, ALevelRefusedOnEntryLeavesThePlayerOnTheHomeScreen) {
    // Seats for four, passengers for six: somebody would wait for ever.
    Write("LevelMap_12_1", ONE_BUS);
    Write("LevelColor_12_1", R"({"ColorStage":[{"ColorList":[1],"WeightList":[6]}]})");
    StartGame();
    Data().SetLevel(12);
    CurrencyMgr::Instance().SetGold(345);
    engine::LogCapture log;
    // The home screen's play button.
    GameStateMgr::Instance().SwitchState(GameState::Battle);
    Frame();
    EXPECT_TRUE(log.Contains(
        "RoomInfo: level 12 (layout 12_1) cannot be played: colour 1 has 4 seats on its buses but "
        "6 passengers; back to the home screen"));
    ExpectHome();
    EXPECT_EQ(Room(), nullptr);
    EXPECT_EQ(Data().Level(), 12);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 345);
    // The game goes on: the next level that can be played is played.
    Data().SetLevel(1);
    GameStateMgr::Instance().SwitchState(GameState::Battle);
    Frame();
    ASSERT_NE(Room(), nullptr);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Battle);
}

TEST_F(LevelRefusalTest, ABrokenSecondSubLevelTakesTheLotDownAndGoesHomeUnwon) {
    SetLevels({{1, 1}, {2, 2}});
    Write("LevelMap_2_1", ONE_BUS);
    Write("LevelColor_2_1", R"({"ColorStage":[{"ColorList":[1],"WeightList":[4]}]})");
    Write("LevelMap_2_2", R"({"Normal":[]})");
    Write("LevelColor_2_2", R"({"ColorStage":[]})");
    StartGame();
    Data().SetLevel(2);
    GameStateMgr::Instance().SwitchState(GameState::Battle);
    Frame();
    ASSERT_NE(Room(), nullptr);
    engine::LogCapture log;
    Room()->GmPassSubLv();
    RunSeconds(0.1f);
    EXPECT_TRUE(log.Contains(
        "RoomInfo: level 2 (layout 2_2) cannot be played: its lot has no buses; back to the home "
        "screen"));
    ExpectHome();
    EXPECT_EQ(Data().Level(), 2);
    RoomView* view = RoomViewMgr::Instance().currentRoomView;
    EXPECT_TRUE(view == nullptr || view->RoomInfo == nullptr);
    RunSeconds(1.f);  // nothing of the old lot is left to run
    ExpectHome();
}

}  // namespace
}  // namespace kerbside::test
