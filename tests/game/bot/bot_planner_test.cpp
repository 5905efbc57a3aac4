/*
 * Checks the bot's choice of which bus to tap, on small boards built by hand. A BotBoard holds the
 * lot, the queue, the parked buses and the free spots; Play works out what one tap leads to, and
 * Choose returns the id of the bus to tap, or nothing.
 */
#include "game/bot/bot_planner.h"

#include <gtest/gtest.h>

namespace kerbside {
namespace {

constexpr ColorEnum RED = ColorEnum::Color_1;
constexpr ColorEnum BLUE = ColorEnum::Color_2;
constexpr ColorEnum GREEN = ColorEnum::Color_3;

// Expands runs into single entries, head of the queue first: {RED, 2}, {BLUE, 1} gives red, red,
// blue.
std::vector<ColorEnum> Queue(std::initializer_list<std::pair<ColorEnum, int>> runs) {
    std::vector<ColorEnum> q;
    for (auto [c, n] : runs) q.insert(q.end(), n, c);
    return q;
}

TEST(BotPlannerTest, NothingToTapWithoutAFreeWayOrAFreeSpot) {
    BotBoard blocked;
    blocked.lot = {{1, RED, 4, true, {2}}, {2, BLUE, 4, true, {1}}};
    blocked.queue = Queue({{RED, 4}, {BLUE, 4}});
    blocked.freeSpots = 2;
    EXPECT_FALSE(BotPlanner::Choose(blocked));

    BotBoard full = blocked;
    // Bus 1 can now drive out, which leaves the lack of a spot as the only reason to refuse.
    full.lot[0].blockers.clear();
    full.freeSpots = 0;
    EXPECT_FALSE(BotPlanner::Choose(full));
}

TEST(BotPlannerTest, ABusFillsFromTheQueueHeadLeavesAndFreesItsSpot) {
    BotBoard b;
    b.lot = {{1, RED, 4, true, {}}};
    b.queue = Queue({{RED, 6}, {BLUE, 2}});
    b.parked = {{RED, 2, true}};
    b.freeSpots = 1;
    BotPlanner::Outcome out = BotPlanner::Play(b, 1);
    // The started bus takes the first two, the new one the next four: both leave.
    EXPECT_EQ(out.boarded, 6);
    EXPECT_EQ(out.left, 2);
    // The tapped bus takes the one free spot, then both buses leave: 1 - 1 + 2 = 2.
    EXPECT_EQ(out.board.freeSpots, 2);
    EXPECT_TRUE(out.board.parked.empty());
    EXPECT_EQ(out.board.queue, Queue({{BLUE, 2}}));
}

TEST(BotPlannerTest, PrefersTheColourTheQueueWants) {
    BotBoard b;
    b.lot = {{1, BLUE, 4, true, {}}, {2, RED, 4, true, {}}, {3, GREEN, 4, true, {}}};
    b.queue = Queue({{RED, 4}, {GREEN, 4}, {BLUE, 4}});
    b.freeSpots = 2;
    // The result is a bus id: bus 2 is the red one, and red heads the queue.
    EXPECT_EQ(BotPlanner::Choose(b), 2);
}

TEST(BotPlannerTest, LooksOneTapAheadToFreeTheBusTheQueueWants) {
    // Nothing free is red; tapping bus 1 frees the red bus 3, tapping bus 2 frees nothing.
    BotBoard b;
    b.lot = {{1, BLUE, 4, true, {}},
             {2, GREEN, 4, true, {}},
             {3, RED, 4, true, {1}},
             {4, RED, 4, true, {2, 3}}};
    b.queue = Queue({{RED, 8}, {BLUE, 4}, {GREEN, 4}});
    b.freeSpots = 3;
    EXPECT_EQ(BotPlanner::Choose(b), 1);
}

}  // namespace
}  // namespace kerbside
