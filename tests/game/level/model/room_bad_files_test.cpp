// A level whose files are missing, broken or cannot be finished is refused when it loads: logged
// by file name and reason, no level stands, nothing stored changes and the analytics hear of no
// level. An endless level draws another layout of its pool instead of a broken one.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "game/data/local_save.h"
#include "tests/game/level/model/level_test_env.h"

namespace kerbside::test {

struct BadLevelCase {
    const char* name;
    int level;
    const char* logged;  // part of an error line, naming the file
    const char* why;     // the end of the refusal line
};

class BadLevelTest : public LevelTest, public ::testing::WithParamInterface<BadLevelCase> {};

TEST_P(BadLevelTest, IsRefusedWithItsReasonAndTouchesNothingStored) {
    const BadLevelCase& c = GetParam();
    std::vector<std::pair<int, int>> rows;
    for (int l = 1; l <= 100; ++l) rows.emplace_back(l, 1);
    SetLevels(rows);
    // Only the test content: the game's own levels must not fill in what these lack.
    engine::Resources::SetRoots({std::string(KERBSIDE_TEST_FIXTURES) + "/levels"});
    StartGame();
    Data().SetLevel(c.level);
    LocalSave::SetInt(save_keys::GOLD_KEY, 300);
    MessageWatch refused({SendType::LevelRefused, SendType::EnterRoomView});
    engine::LogCapture log;
    EnterStoredLevel();
    EXPECT_EQ(Room(), nullptr);
    EXPECT_TRUE(log.ContainsPart(c.logged)) << c.logged;
    EXPECT_TRUE(log.ContainsPart(std::string("RoomInfo: level ") + std::to_string(c.level) +
                                 " (layout " + std::to_string(c.level) +
                                 "_1) cannot be played: " + c.why + "; back to the home screen"))
        << c.why;
    EXPECT_EQ(refused.Count(SendType::LevelRefused), 1);
    EXPECT_EQ(refused.Count(SendType::EnterRoomView), 0);
    EXPECT_EQ(Data().Level(), c.level);
    EXPECT_EQ(LocalSave::GetInt(save_keys::GOLD_KEY, 0), 300);
    EXPECT_TRUE(Events().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadLevelTest,
    ::testing::Values(BadLevelCase{"LayoutIsNoJson", 90, "refjson/LevelMap_90_1 is not valid JSON",
                                   "its layout LevelMap_90_1 is missing or broken"},
                      BadLevelCase{"LayoutHasAWrongType", 91, "refjson/LevelMap_91_1 is malformed",
                                   "its layout LevelMap_91_1 is missing or broken"},
                      BadLevelCase{"LayoutHasAnUnknownBus", 92, "Normal[1].Type is no bus type: 7",
                                   "its layout LevelMap_92_1 is missing or broken"},
                      BadLevelCase{"NoColourFile", 93,
                                   "Failed Load_RefJson from refjson/LevelColor_93_1",
                                   "its colour file LevelColor_93_1 is missing or broken"},
                      BadLevelCase{"NoFilesAtAll", 95,
                                   "Failed Load_RefJson from refjson/LevelMap_95_1",
                                   "its layout LevelMap_95_1 is missing or broken"}),
    [](const ::testing::TestParamInfo<BadLevelCase>& i) { return std::string(i.param.name); });

}  // namespace kerbside::test

namespace kerbside::test {

TEST_F(LevelTest, AnEndlessLevelDrawsPastTheBrokenLayoutsOfItsPool) {
    // The pool is levels 45 and 46; every layout but 46_1 is broken in a folder in front, so
    // whatever the draw's order (it differs between C++ libraries), broken ones are met first.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("kerbside_broken_pool_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "refjson");
    for (const char* layout : {"45_1", "45_2", "45_3", "46_2", "46_3"})
        std::ofstream(dir / "refjson" / (std::string("LevelMap_") + layout + ".txt"))
            << R"({"Normal":[]})";
    engine::Resources::SetRoots(
        {dir.string(), std::string(KERBSIDE_TEST_FIXTURES) + "/levels", KERBSIDE_SOURCE_RESOURCES});
    std::vector<std::pair<int, int>> rows;
    for (int l = 1; l <= 47; ++l) rows.emplace_back(l, 1);
    SetLevels(rows);
    StartGame();
    engine::LogCapture log;
    EnterLevel(48);
    ASSERT_NE(Room(), nullptr);
    EXPECT_EQ(Room()->RandomLv, 46);
    EXPECT_TRUE(log.ContainsPart("cannot be played: its lot has no buses; another is drawn"));
    // The broken layouts count as drawn in this pass; the one played is remembered.
    ASSERT_EQ(Data().RandomLv().size(), 1u);
    EXPECT_EQ(Data().RandomLv()[0].Lv, 46);
    EXPECT_EQ(Data().RandomLv()[0].SubLv, 1);
    for (const LevelItem& used : Data().RandomUseLv())
        if (used.Lv != 46 || used.SubLv != 1) {
            EXPECT_TRUE(log.ContainsPart("layout " + std::to_string(used.Lv) + "_" +
                                         std::to_string(used.SubLv)));
        }
    std::filesystem::remove_all(dir);
}

}  // namespace kerbside::test

namespace kerbside::test {

TEST_F(LevelTest, WithAnEmptyLevelTableNoLevelIsPlayedInAnotherOnesPlace) {
    SetLevels({});
    StartGame();
    engine::LogCapture log;
    EnterStoredLevel();
    EXPECT_EQ(Room(), nullptr);
    EXPECT_TRUE(
        log.Contains("RoomInfo: the level table has no levels, so level 1 has no layout; "
                     "back to the home screen"));
    EXPECT_TRUE(Data().RandomLv().empty());
}

}  // namespace kerbside::test
