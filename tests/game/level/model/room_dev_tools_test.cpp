// The room manager's developer tools: the automatic play-through, the endless used list filled
// by hand, and the colour-stage report.
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "game/base/game_global_mgr.h"
#include "game/base/tool_mgr.h"
#include "tests/game/level/model/level_test_env.h"

namespace kerbside::test {

using DevToolsTest = LevelTest;

TEST_F(DevToolsTest, ThePlayThroughWinsEverySubLevelOfTheTableAndExportsEach) {
    SetLevels({{1, 1}, {2, 1}, {40, 3}});  // 40 is the last level of this table
    StartGame(AnswerMode::OnFrames);
    scene->transitionTime = 0.5f;  // each sub-level stands before the next step comes
    int exports = 0;
    std::vector<std::pair<int, int>> exported;
    RoomMgr::Instance().SetCreateConfigHook([&] {
        ++exports;
        exported.emplace_back(Room()->Level, Room()->SubLv);
    });
    int clears = 0;
    BroadcastCallBack cb(this, 5, [&](const MsgArgs&) { ++clears; });
    Send::RegisterMsg(SendType::RoomViewClear, cb);
    Data().SetLevel(40);
    RoomMgr::Instance().GMEnterGame();
    scene->AdvanceSeconds(0.9f);
    EXPECT_EQ(exports, 0);  // each step waits a second
    scene->AdvanceSeconds(12.f);
    EXPECT_EQ(exported, (std::vector<std::pair<int, int>>{{40, 1}, {40, 2}, {40, 3}}));
    EXPECT_EQ(Data().Level(), 41);
    EXPECT_EQ(scene->SubLevelsBuilt(), 3);
    EXPECT_EQ(clears, 1);
    scene->AdvanceSeconds(3.f);
    EXPECT_EQ(exports, 3);  // level 41 is not in the table: the run is over
}

TEST_F(DevToolsTest, TheCheckingRunTurnsOnDeveloperModeStartsAtLevelTwoAndWritesNothing) {
    SetLevels({{1, 1}, {2, 2}});
    StartGame(AnswerMode::OnFrames);
    int exports = 0;
    RoomMgr::Instance().SetCreateConfigHook([&] { ++exports; });
    Data().SetLevel(7);
    RoomMgr::Instance().GMConfigAuto(true);
    // Developer mode exists in development builds only.
    EXPECT_EQ(GameGlobalMgr::Instance().GMMode, GameGlobalMgr::IsDevBuild);
    EXPECT_TRUE(GameGlobalMgr::Instance().NoHintWin);
    EXPECT_FALSE(RoomMgr::Instance().createConfig);
    EXPECT_EQ(Room()->Level, 2);
    scene->AdvanceSeconds(4.f);
    EXPECT_EQ(exports, 0);
    EXPECT_EQ(Data().Level(), 3);
}

TEST_F(DevToolsTest, TheUsedListCanBeFilledWithTwiceThePool) {
    StartGame();
    engine::LogCapture log;
    RoomMgr::Instance().GMAddLoopLevel();  // MaxLv 50: the pool is 5 levels
    ASSERT_EQ(Data().RandomUseLv().size(), 30u);
    EXPECT_EQ(Data().RandomUseLv().front(), (LevelItem{45, 1}));
    EXPECT_EQ(Data().RandomUseLv().back(), (LevelItem{54, 3}));
    EXPECT_TRUE(log.Contains("30 -- 15"));
}

TEST_F(DevToolsTest, TheColourReportListsStagesPerSubLevelAndNamesTheMissingOnes) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kerbside_dev_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::remove_all(dir);
    ToolMgr::SetDeveloperDataFolder(dir.string());
    SetLevels({{15, 2}, {500, 1}});
    StartGame();
    engine::LogCapture log;
    RoomMgr::Instance().GMLevelRoundColorCount();
    ToolMgr::SetDeveloperDataFolder("");
    std::ifstream in(dir / "Logs" / "colorCount.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("15,1,", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("15,2,", 0), 0u) << lines[1];
    EXPECT_GT(std::stoi(lines[0].substr(5)), 0);
    EXPECT_TRUE(log.Contains("关卡500-1无配置"));
}

}  // namespace kerbside::test
