// The passenger queue generated from a colour file: counts, order, stages, pools and layers.
#include <filesystem>
#include <fstream>

#include "engine/resources/resources.h"
#include "game/data/level_color.h"
#include "tests/game/level/model/level_test_env.h"

namespace kerbside::test {

constexpr ColorEnum RED = ColorEnum::Color_1;
constexpr ColorEnum BLUE = ColorEnum::Color_2;
constexpr ColorEnum GREEN = ColorEnum::Color_3;
constexpr ColorEnum YELLOW = ColorEnum::Color_4;
constexpr ColorEnum PINK = ColorEnum::Color_5;

using Stage = std::vector<std::pair<ColorEnum, int>>;

// Each test describes its stages as colour and count pairs. Generate turns them into a real colour
// file in a temporary folder and lets the room read it, so the file format is exercised along with
// the queue logic.
class QueueTest : public HandBuiltTest {
protected:
    void TearDown() override {
        HandBuiltTest::TearDown();
        // Tests that call Build directly never set the folder, so there is nothing to remove for
        // them.
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    // Writes the colour file of `level` (sub-level 1), builds the buses and generates the queue.
    RoomInfo* Generate(int level, const std::vector<HandBus>& buses,
                       const std::vector<Stage>& stages) {
        // The test's own name is part of the folder, so tests running at the same time do not
        // overwrite each other's colour file.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("kerbside_queue_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::create_directories(dir / "refjson");
        LevelColor color;
        for (const Stage& s : stages) {
            kerbside::ColorStage cs;
            // Colours and counts go into two parallel lists matched by index, so both must grow
            // together.
            for (const auto& [c, n] : s) {
                cs.ColorList.push_back(c);
                cs.WeightList.push_back(n);
            }
            color.ColorStage.push_back(cs);
        }
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the room looks for it. Level 2 gives LevelColor_2_1.txt.
        std::ofstream(dir / "refjson" / ("LevelColor_" + std::to_string(level) + "_1.txt"))
            << WriteJson(color).dump();
        engine::Resources::SetRoots({dir.string(), std::string(KERBSIDE_TEST_FIXTURES) + "/levels",
                                     KERBSIDE_SOURCE_RESOURCES});
        // The room starts with an empty queue, so whatever Queue returns later was made by
        // CreatePeoples.
        RoomInfo* room = Build(level, buses, {});
        room->CreatePeoples();
        return room;
    }
    std::vector<ColorEnum> Queue() const {
        std::vector<ColorEnum> out;
        for (PeopleInfo* p : Room()->PeopleList) out.push_back(p->Color);
        return out;
    }
    std::filesystem::path dir;
};

// Large buses for `seats` seats (a multiple of 10): the layers are shares of the seats.
std::vector<HandBus> Seats(int seats) {
    // The buses are all red whatever the stages contain: here they supply only the seat total. A
    // count such as 25 would be cut to two buses, or 20 seats.
    return std::vector<HandBus>(static_cast<size_t>(seats / 10), {RED, BusType::Large});
}
std::vector<ColorEnum> Repeat(ColorEnum c, int n) {
    return std::vector<ColorEnum>(static_cast<size_t>(n), c);
}
std::vector<ColorEnum> Join(std::vector<std::vector<ColorEnum>> parts) {
    std::vector<ColorEnum> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Counts in the half-open range from `from` up to but not including `to`. Nothing checks the
// bounds, so callers confirm the queue's size first.
int CountIn(const std::vector<ColorEnum>& q, size_t from, size_t to, ColorEnum c) {
    return static_cast<int>(std::count(q.begin() + static_cast<std::ptrdiff_t>(from),
                                       q.begin() + static_cast<std::ptrdiff_t>(to), c));
}

TEST_F(QueueTest, EverySeatGetsOnePassengerNumberedInQueueOrder) {
    RoomInfo* room =
        Generate(2, {{RED, BusType::Small}, {BLUE, BusType::Medium}, {RED, BusType::Ambulance}},
                 {{{RED, 4}, {BLUE, 6}}});
    EXPECT_EQ(room->TotalNum, 10);  // the ambulance has no seats
    EXPECT_EQ(room->CurNum, 10);
    ASSERT_EQ(room->PeopleList.size(), 10u);
    ASSERT_EQ(room->PeopleDic.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(room->PeopleList[static_cast<size_t>(i)]->ID, i + 1);
        // The dictionary holds the passenger objects and the list points at the same ones. Ids
        // start at 1 while list positions start at 0.
        EXPECT_EQ(room->PeopleDic.at(i + 1).get(), room->PeopleList[static_cast<size_t>(i)]);
    }
    const std::vector<ColorEnum> q = Queue();
    EXPECT_EQ(CountIn(q, 0, 10, RED), 4);
    EXPECT_EQ(CountIn(q, 0, 10, BLUE), 6);
}

// Red is second in the file but has the smaller count, so on level 1 all three reds come before
// the five blues. The queue has 8 people for 10 seats: its length follows the file.
TEST_F(QueueTest, OnLevelOneTheRarestColourComesFirstUntilItIsUsedUp) {
    Generate(1, {{RED, BusType::Small}, {BLUE, BusType::Medium}}, {{{BLUE, 5}, {RED, 3}}});
    EXPECT_EQ(Queue(), Join({Repeat(RED, 3), Repeat(BLUE, 5)}));
}

TEST_F(QueueTest, ElsewhereThePoolStartsWithTheMostFrequentColours) {
    // Sub-level 1, layer 1: a pool of two. Red, the rarest, joins only when one of the others is
    // used up.
    Generate(2, Seats(20), {{{RED, 2}, {BLUE, 5}, {GREEN, 9}}});
    const std::vector<ColorEnum> q = Queue();
    ASSERT_EQ(q.size(), 16u);
    // Everything before this index was drawn without red. As the draw is random, either blue or
    // green may run out first, so the check accepts all 5 blue or all 9 green.
    const size_t firstRed = static_cast<size_t>(std::find(q.begin(), q.end(), RED) - q.begin());
    EXPECT_TRUE(CountIn(q, 0, firstRed, BLUE) == 5 || CountIn(q, 0, firstRed, GREEN) == 9)
        << firstRed;
}

TEST_F(QueueTest, StagesComeInFileOrderAndEmptyCountsMakeNobody) {
    // The second stage has only a zero count and vanishes, and the third contributes just its
    // yellow: 4 + 3 + 2 gives nine passengers.
    Generate(2, Seats(10), {{{RED, 4}}, {{GREEN, 0}}, {{BLUE, 0}, {YELLOW, 3}}, {{PINK, 2}}});
    EXPECT_EQ(Queue(), Join({Repeat(RED, 4), Repeat(YELLOW, 3), Repeat(PINK, 2)}));
}

TEST_F(QueueTest, FromFiveStagesOnLaterStagesAbsorbTheirNeighbours) {
    // 100 seats in five stages of twenty. Ids 1 and 21 are layer 1; the stage starting at id 41
    // is layer 2 and takes in the next one; the last (id 81, layer 3) has none left to take.
    Generate(2, Seats(100),
             {{{RED, 20}}, {{BLUE, 20}}, {{GREEN, 20}}, {{YELLOW, 20}}, {{PINK, 20}}});
    const std::vector<ColorEnum> q = Queue();
    ASSERT_EQ(q.size(), 100u);
    EXPECT_EQ(std::vector<ColorEnum>(q.begin(), q.begin() + 40),
              Join({Repeat(RED, 20), Repeat(BLUE, 20)}));
    // Without a merge these twenty places would all be green, so a single yellow proves that the
    // two stages were drawn together.
    EXPECT_GT(CountIn(q, 40, 60, YELLOW), 0) << "green and yellow mix";
    // Merging changes the order but not the totals: both colours still have 20 within the joined
    // 40 places.
    EXPECT_EQ(CountIn(q, 40, 80, GREEN), 20);
    EXPECT_EQ(CountIn(q, 40, 80, YELLOW), 20);
    EXPECT_EQ(std::vector<ColorEnum>(q.begin() + 80, q.end()), Repeat(PINK, 20));
}

// The stages start at ids 1, 26, 51 and 76, so with 100 seats the later ones do lie in layers 2
// and 3. They stay separate all the same, because merging depends on the number of stages too.
TEST_F(QueueTest, WithFourStagesNothingMerges) {
    Generate(2, Seats(100), {{{RED, 25}}, {{BLUE, 25}}, {{GREEN, 25}}, {{YELLOW, 25}}});
    EXPECT_EQ(Queue(),
              Join({Repeat(RED, 25), Repeat(BLUE, 25), Repeat(GREEN, 25), Repeat(YELLOW, 25)}));
}

// Counts of one are the hard case: a run longer than what is left of its colour must be cut short.
// The exact totals, 12 in all, would also reveal a passenger too few.
TEST_F(QueueTest, RunsNeverOvershootAColoursCount) {
    Generate(3, {}, {{{RED, 1}, {BLUE, 1}, {GREEN, 2}, {YELLOW, 1}, {PINK, 7}}});
    const std::vector<ColorEnum> q = Queue();
    ASSERT_EQ(q.size(), 12u);
    for (auto [c, n] : Stage{{RED, 1}, {BLUE, 1}, {GREEN, 2}, {YELLOW, 1}, {PINK, 7}})
        EXPECT_EQ(CountIn(q, 0, q.size(), c), n) << EnumName(c);
}

TEST_F(QueueTest, TheLayerOfAnIdFollowsItsShareOfTheQueue) {
    RoomInfo* room = Build(2, {}, {});
    // Set by hand because this room has no seats to count. With 100 the id equals its percentage:
    // 21 is still layer 1 and 22 is layer 2, 71 is still layer 2 and 72 is layer 3. An id past the
    // total, such as 500, falls back to layer 1.
    room->TotalNum = 100;
    for (auto [id, layer] :
         {std::pair{1, 1}, {21, 1}, {22, 2}, {51, 2}, {71, 2}, {72, 3}, {100, 3}, {500, 1}})
        EXPECT_EQ(room->GetLayerNum(id), layer) << id;
}

TEST_F(QueueTest, SortingByCountKeepsTheOrderOfEqualCounts) {
    const std::vector<ColorEnum> colours{RED, BLUE, GREEN};
    const std::vector<int> counts{5, 5, 3};
    RoomInfo* room = Build(2, {}, {});
    EXPECT_EQ(room->SortByWeight(colours, counts).first,
              (std::vector<ColorEnum>{RED, BLUE, GREEN}));
    // The same room now sorts upwards instead of downwards. Red still stands before blue, so this
    // is not the first result reversed, which would give green, blue, red.
    room->Level = 1;
    auto [c, n] = room->SortByWeight(colours, counts);
    EXPECT_EQ(c, (std::vector<ColorEnum>{GREEN, RED, BLUE}));
    EXPECT_EQ(n, (std::vector<int>{3, 5, 5}));
}

}  // namespace kerbside::test
