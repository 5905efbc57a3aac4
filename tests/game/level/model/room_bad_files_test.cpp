// A level whose files are missing or broken is logged by file name and played as far as it can
// be: never a crash.
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "tests/game/level/model/level_test_env.h"

namespace kerbside::test {

struct BadLevelCase {
    const char* name;
    int level;
    const char* logged;  // part of the error line, naming the file
    size_t buses;        // buses the scene could build
    int seats;           // passengers the sub-level should have had
};

class BadLevelTest : public LevelTest, public ::testing::WithParamInterface<BadLevelCase> {};

TEST_P(BadLevelTest, IsLoggedByFileAndLeavesASafeSubLevel) {
    const BadLevelCase& c = GetParam();
    std::vector<std::pair<int, int>> rows;
    for (int l = 1; l <= 100; ++l) rows.emplace_back(l, 1);
    SetLevels(rows);
    // Only the test content: the game's own levels must not fill in what these lack.
    engine::Resources::SetRoots({std::string(KERBSIDE_TEST_FIXTURES) + "/levels"});
    StartGame();
    engine::LogCapture log;
    EnterLevel(c.level);
    RoomInfo* room = Room();
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(log.ContainsPart(c.logged)) << c.logged;
    EXPECT_EQ(room->LevelType, LevelType::Normal);
    EXPECT_FLOAT_EQ(room->AmbulanceTime, 0.f);
    EXPECT_EQ(room->BusDic.size(), c.buses);
    EXPECT_EQ(room->TotalNum, c.seats);
    EXPECT_EQ(room->CurNum, c.seats);
    EXPECT_TRUE(room->PeopleList.empty());
    EXPECT_EQ(room->LevelGameState, LevelGameState::Playing);
    // The player can still tap what stands there; nobody boards and nothing breaks.
    for (BusInfo* bus : scene->FreeBuses()) scene->Tap(bus);
    EXPECT_TRUE(room->PeopleList.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadLevelTest,
    ::testing::Values(
        BadLevelCase{"LayoutIsNoJson", 90, "refjson/LevelMap_90_1", 0, 0},
        BadLevelCase{"LayoutHasAWrongType", 91, "refjson/LevelMap_91_1", 0, 0},
        BadLevelCase{"LayoutHasAnUnknownBus", 92, "LevelMap_92_1", 0, 0},
        BadLevelCase{"NoColourFile", 93, "Failed Load_RefJson from refjson/LevelColor_93_1", 3, 26},
        BadLevelCase{"NoFilesAtAll", 95, "Failed Load_RefJson from refjson/LevelMap_95_1", 0, 0}),
    [](const ::testing::TestParamInfo<BadLevelCase>& i) { return std::string(i.param.name); });

}  // namespace kerbside::test
