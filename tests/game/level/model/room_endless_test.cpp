// Levels past the last authored one: layouts drawn from the endless pool, kept across a restart.
#include "game/base/tool_mgr.h"
#include "tests/game/level/model/level_test_env.h"

namespace kerbside::test {

using EndlessTest = LevelTest;

// The default table ends at level 50, so the pool is levels 45..49 (5 levels, 15 layouts).
TEST_F(EndlessTest, AnEndlessLevelDrawsFromTheFirstWindowOfThePool) {
    StartGame();
    Data().SetLevel(51);
    EnterStoredLevel();
    RoomInfo* room = Room();
    EXPECT_EQ(room->SubMax, 3);
    EXPECT_EQ(room->LoopRound, 1);
    EXPECT_GE(room->RandomLv, 45);
    EXPECT_LE(room->RandomLv, 49);
    ASSERT_EQ(Data().RandomLv().size(), 1u);
    EXPECT_EQ(Data().RandomLv()[0], (LevelItem{room->RandomLv, room->RandomSubLv}));
    // The event names the drawn layout, the loop round and then the level really played: layout
    // 46-2 would give "46-2-1:51-1".
    EXPECT_EQ(CountEvent("v3LevelEnterLoop:" + std::to_string(room->RandomLv) + "-" +
                         std::to_string(room->RandomSubLv) + "-1:51-1"),
              1);
    EXPECT_EQ(CountEvent("v3LevelEnter:51-1"), 0);
}

// Layout() reads the current room, so it has to be called before the next pass replaces the
// layout.
class EndlessPlayTest : public LevelTest {
protected:
    LevelGameState Play() { return PlayThrough(); }
    LevelItem Layout() const { return {Room()->RandomLv, Room()->RandomSubLv}; }
};

// The sub-level reached is not kept over a restart, but the drawn layouts are. The level therefore
// begins again at sub-level 1 and takes its three layouts from the stored list, whatever the
// generator would draw now.
TEST_F(EndlessPlayTest, AQuitAndRestartReplaysTheSameLayouts) {
    StartGame();
    Data().SetLevel(53);
    EnterStoredLevel();
    // The first layout is noted before play and each pass brings up the next one, so two passes
    // give all three.
    std::vector<LevelItem> played{Layout()};
    for (int sub = 1; sub <= 2; ++sub) {
        ASSERT_EQ(Play(), LevelGameState::Pass);
        played.push_back(Layout());
    }
    Restart();                      // quit in the last sub-level
    ToolMgr::Instance().Seed(999);  // other draws would give other layouts
    EnterStoredLevel();
    EXPECT_EQ(Room()->SubLv, 1);
    std::vector<LevelItem> replayed{Layout()};
    for (int sub = 1; sub <= 2; ++sub) {
        ASSERT_EQ(Play(), LevelGameState::Pass);
        replayed.push_back(Layout());
    }
    EXPECT_EQ(played, replayed);
    EXPECT_EQ(Data().RandomLv(), played);
    // Passing the third sub-level ends the level, which empties the stored layouts so that level
    // 54 draws its own.
    ASSERT_EQ(Play(), LevelGameState::Pass);
    EXPECT_EQ(Data().Level(), 54);
    EXPECT_TRUE(Data().RandomLv().empty());
}

TEST_F(EndlessTest, ALayoutIsNotPlayedTwiceInAPassAndThePassThenStartsOver) {
    StartGame();
    Data().SetLevel(
        51);  // the first pass is levels 51..55, each window the whole pool of 15 layouts
    std::vector<LevelItem> seen;
    for (int level = 51; level <= 55; ++level) {
        EnterStoredLevel();
        for (int sub = 1; sub <= 3; ++sub) {
            seen.push_back({Room()->RandomLv, Room()->RandomSubLv});
            // The third pass stays outside this loop because it ends the level, and the used list
            // is checked right after it.
            if (sub < 3) {
                Room()->GmPassSubLv();
                scene->Settle();
            }
        }
        Room()->GmPassSubLv();
        // The used list grows by three a level, 3, 6, 9, 12, and is emptied when level 55
        // completes the pass of 15.
        EXPECT_EQ(Data().RandomUseLv().size(), level < 55 ? seen.size() : 0u) << level;
    }
    std::vector<LevelItem> unique = seen;
    // std::unique drops only adjacent repeats, so the list is sorted first; 15 entries left of 15
    // means no layout came twice.
    std::sort(unique.begin(), unique.end(),
              [](auto a, auto b) { return std::tie(a.Lv, a.SubLv) < std::tie(b.Lv, b.SubLv); });
    EXPECT_EQ(std::unique(unique.begin(), unique.end()) - unique.begin(), 15);
    EnterStoredLevel();
    EXPECT_EQ(Data().RandomUseLv().size(), 1u);
}

TEST_F(EndlessTest, WithNothingLeftToDrawTheFallbackLayoutIsStoredAndReplayed) {
    std::vector<std::pair<int, int>> rows;
    for (int l = 1; l <= 60; ++l) rows.emplace_back(l, 3);
    SetLevels(rows);  // a pool of 15 levels (45..59); level 61 draws from the window 45..49
    StartGame();
    Data().SetLevel(61);
    std::vector<LevelItem> all;
    for (int l = 45; l <= 49; ++l)
        for (int s = 1; s <= 3; ++s) all.push_back({l, s});
    // Takes out 49-3, the entry pushed last, which makes it the one layout still free to draw.
    all.pop_back();
    Data().SetRandomUseLv(
        all);  // 14 of the window's 15 used: sub-level 1 takes the last, sub-level 2 finds none
    EnterStoredLevel();
    EXPECT_EQ(Room()->RandomLv, 49);
    EXPECT_EQ(Room()->RandomSubLv, 3);
    Room()->GmPassSubLv();
    scene->Settle();
    // The fallback is level 45 with the number of the sub-level being played, here 2; the used
    // list is empty afterwards.
    EXPECT_EQ(Room()->RandomLv, 45);
    EXPECT_EQ(Room()->RandomSubLv, 2);
    EXPECT_GT(Room()->TotalNum, 0);  // the fallback layout is really played
    ASSERT_EQ(Data().RandomLv().size(), 2u);
    EXPECT_EQ(Data().RandomLv()[1], (LevelItem{45, 2}));
    EXPECT_TRUE(Data().RandomUseLv().empty());
    // With the used list now empty a new draw could give other layouts, so getting 49-3 and 45-2
    // again proves that they come from the stored list.
    Restart();
    EnterStoredLevel();
    EXPECT_EQ((LevelItem{Room()->RandomLv, Room()->RandomSubLv}), (LevelItem{49, 3}));
    Room()->GmPassSubLv();
    scene->Settle();
    EXPECT_EQ(Room()->RandomLv, 45);
    EXPECT_EQ(Room()->RandomSubLv, 2);
}

// The pool size is MaxLv - 45, so 45 gives 0 and the later table of two levels gives -43. Both
// must end in the fallback level 45 instead of a division or a draw over an empty range.
TEST_F(EndlessTest, APoolOfNoLevelsFallsBackWithoutDividingByZero) {
    std::vector<std::pair<int, int>> rows;
    for (int l = 1; l <= 45; ++l) rows.emplace_back(l, 3);
    SetLevels(rows);  // MaxLv 45: pool size 0
    StartGame();
    Data().SetLevel(47);
    EnterStoredLevel();
    EXPECT_EQ(Room()->LoopRound, 1);
    EXPECT_EQ(Room()->RandomLv, 45);
    EXPECT_EQ(Room()->RandomSubLv, 1);
    Room()->GmPassSubLv();
    scene->Settle();
    Room()->GmPassSubLv();
    scene->Settle();
    Room()->GmPassSubLv();
    EXPECT_EQ(Data().Level(), 48);
    SetLevels({{1, 1}, {2, 2}});  // MaxLv 2: a negative pool
    Restart();
    EnterStoredLevel();
    EXPECT_EQ(Room()->RandomLv, 45);
}

TEST_F(EndlessTest, LevelPassClearsTheUsedListAfterAWholePassAndSendsMilestones) {
    StartGame();
    Data().SetRandomUseLv({{45, 1}});
    Data().SetLevel(55);  // 55 - 50 = 5 = the pool size
    Data().LevelPass();
    EXPECT_TRUE(Data().RandomUseLv().empty());
    EXPECT_EQ(CountEvent("level_55"), 1);
    Data().SetRandomUseLv({{45, 1}});
    // The call before moved the level on to 56. 56 - 50 = 6 is no multiple of the pool size 5, so
    // the used list keeps its entry.
    Data().LevelPass();
    EXPECT_EQ(Data().RandomUseLv().size(), 1u);
    EXPECT_EQ(CountEvent("level_56"), 0);
    for (int passed : {1, 180}) {
        Data().SetLevel(passed);
        Data().LevelPass();
        EXPECT_EQ(CountEvent("level_" + std::to_string(passed)), 1);
    }
    Data().SetLevel(185);
    Data().LevelPass();
    EXPECT_EQ(CountEvent("level_185"), 0);
}

}  // namespace kerbside::test
