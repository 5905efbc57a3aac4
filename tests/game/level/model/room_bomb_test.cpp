// Where bombs go: the levels that have them, the chance carried across sub-levels, how many, on
// which buses, and the bomb tutorial.
#include "game/base/tool_mgr.h"
#include "tests/game/level/model/level_test_env.h"

namespace kerbside::test {

// Checks which buses InitBomb arms and how it moves the carried chance, with the generator's next
// draw fixed beforehand. Most tests build a room by hand, set its sub-level or chance, seed for a
// chosen draw and then call InitBomb directly. Seeding comes last before that call, since a draw
// made in between would use up the prepared one. The last test enters a stored level instead and
// follows the chance into the next sub-level.
constexpr ColorEnum RED = ColorEnum::Color_1;
using BombTest = HandBuiltTest;

// Seeds the game's generator so that its next draw in 1..100 is `draw`.
void SeedForDraw(int draw) {
    ToolMgr& tool = ToolMgr::Instance();
    // Tries seeds from 1 upward, so `draw` must lie in 1..100; for another value the search would
    // not end.
    for (uint64_t seed = 1;; ++seed) {
        tool.Seed(seed);
        if (tool.RangeWithMax(1, 100) == draw) {
            // The comparison used up the draw, so the same seed is set again to make it the next
            // one.
            tool.Seed(seed);
            return;
        }
    }
}

// Five buses that may carry a bomb (on the lot, not in the first wave).
std::vector<HandBus> Candidates(int n) {
    return std::vector<HandBus>(static_cast<size_t>(n), {RED, BusType::Small, 1});
}

struct BombCase {
    const char* name;
    int level;
    int subLv;
    int chance;  // bombProbability before the draw
    int draw;
    int bombsMin, bombsMax;
    int chanceAfter;
};

class BombPlacementTest : public HandBuiltTest, public ::testing::WithParamInterface<BombCase> {};

TEST_P(BombPlacementTest, TheDrawDecidesTheBombsAndMovesTheChance) {
    const BombCase& c = GetParam();
    RoomInfo* room = Build(c.level, Candidates(5), {});
    room->SubLv = c.subLv;
    room->bombProbability = c.chance;
    SeedForDraw(c.draw);
    room->InitBomb();
    EXPECT_GE(static_cast<int>(room->BombDic.size()), c.bombsMin);
    EXPECT_LE(static_cast<int>(room->BombDic.size()), c.bombsMax);
    EXPECT_EQ(room->bombNum, static_cast<int>(room->BombDic.size()));
    EXPECT_EQ(room->bombProbability, c.chanceAfter);
    // Bus and bomb must point at each other; the bus holds a plain pointer to the object kept in
    // BombDic.
    for (const auto& [id, bomb] : room->BombDic) {
        ASSERT_NE(bomb->BusInfo, nullptr);
        EXPECT_EQ(bomb->BusInfo->BombInfo, bomb.get());
        EXPECT_EQ(bomb->State, BombStage::Wait);
    }
}

// A draw of 20 at chance 20 is a hit and 21 a miss. A miss lifts 20 to 60, while placing lowers 20
// to 0 and 60 to 40; level 14 leaves the chance alone.
INSTANTIATE_TEST_SUITE_P(
    Draws, BombPlacementTest,
    ::testing::Values(BombCase{"LevelFourteenNever", 14, 1, 20, 1, 0, 0, 20},
                      BombCase{"LevelFifteenFirstSubLevelAlways", 15, 1, 20, 100, 1, 1, 0},
                      BombCase{"LevelFifteenLaterByChance", 15, 2, 20, 21, 0, 0, 60},
                      BombCase{"ADrawAtTheChancePlacesOne", 16, 1, 20, 20, 1, 1, 0},
                      BombCase{"ADrawAboveTheChancePlacesNone", 16, 1, 20, 21, 0, 0, 60},
                      BombCase{"LevelThirtyPlacesOne", 30, 2, 60, 1, 1, 1, 40},
                      BombCase{"AboveThirtyTheSubLevelOrOneMore", 40, 2, 20, 5, 2, 3, 0},
                      BombCase{"AboveThirtyOnTheThirdSubLevel", 40, 3, 20, 5, 3, 4, 0}),
    [](const ::testing::TestParamInfo<BombCase>& i) { return std::string(i.param.name); });

// Level 40 on sub-level 3 asks for 3 or 4 bombs, but each of the first four buses fails one
// condition, so only bus 5 gets one.
TEST_F(BombTest, BombsGoOnlyOnLotBusesPastTheFirstWaveAndNeverMoreThanThereAre) {
    RoomInfo* room = Build(40,
                           {{RED, BusType::Small, 0},
                            {RED, BusType::Small, 2, PlaceEnum::Cheku},
                            {RED, BusType::Small, 2, PlaceEnum::Conveyor},
                            {RED, BusType::Ambulance, 1},
                            {RED, BusType::Medium, 1}},
                           {});
    room->SubLv = 3;
    SeedForDraw(1);
    room->InitBomb();
    ASSERT_EQ(room->BombDic.size(), 1u);
    EXPECT_EQ(room->BombDic.begin()->second->BusInfo, room->GetBus(5));
}

// Bus 3 is armed although it is in wave 0. Bus 2 would suit the ordinary placement, and draw 1
// would hit at chance 20, so its missing bomb shows that the ordinary placement did not run as
// well.
TEST_F(BombTest, TheBombTutorialArmsItsOwnBusesAndLeavesTheChance) {
    RoomInfo* room = Build(31,
                           {{RED, BusType::Small, 1, PlaceEnum::Normal, 1},
                            {RED, BusType::Small, 1},
                            {RED, BusType::Small, 0, PlaceEnum::Normal, 2}},
                           {});
    room->bombProbability = 20;
    SeedForDraw(1);
    room->InitBomb();
    ASSERT_EQ(room->BombDic.size(), 2u);
    EXPECT_NE(room->GetBus(1)->BombInfo, nullptr);
    EXPECT_EQ(room->GetBus(2)->BombInfo, nullptr);
    EXPECT_NE(room->GetBus(3)->BombInfo, nullptr);
    EXPECT_EQ(room->bombProbability, 20);
}

TEST_F(BombTest, TheChanceCarriesOverToTheNextSubLevel) {
    StartGame();
    scene.reset();
    RoomMgr::Instance().InitRomByLevel(16);
    RoomInfo* room = Room();
    room->bombProbability = 35;
    room->GmPassSubLv();
    EXPECT_EQ(room->SubLv, 2);
    EXPECT_EQ(room->bombProbability, 35);
    EXPECT_EQ(room->bombNum, 0);
}

}  // namespace kerbside::test
