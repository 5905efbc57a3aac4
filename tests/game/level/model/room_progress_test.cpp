// Level progress: a fresh install, what a won level pays by level, the endless window as levels
// climb past the authored range, the rich man's cue, and the order of the success events.
#include <algorithm>

#include "engine/core/log.h"

#include "game/meta/building_mgr.h"
#include "game/meta/piggy_bank_mgr.h"
#include "tests/game/level/model/level_test_env.h"

namespace kerbside::test {

using ProgressTest = HandBuiltTest;
constexpr ColorEnum RED = ColorEnum::Color_1;

TEST_F(ProgressTest, AFreshInstallStartsAtLevelOneWithNothingInStock) {
    StartGame();
    EXPECT_EQ(Data().Level(), 1);
    for (PropTypeEnum p :
         {PropTypeEnum::VIP, PropTypeEnum::Sort, PropTypeEnum::Refesh, PropTypeEnum::Turbo})
        EXPECT_EQ(Data().GetPropNum(p), 0) << EnumName(p);
    EXPECT_TRUE(Data().RandomLv().empty());
    EXPECT_TRUE(Data().RandomUseLv().empty());
}

// Bad values are written before StartGame because stored progress is read there. A bad number
// falls back to its default, a list loses only its bad entries, and text that is no list gives an
// empty one.
TEST_F(ProgressTest, StoredProgressThatMakesNoSenseIsLoggedAndReadAsTheDefault) {
    LocalSave::SetInt("LEVEL_KEY", 0);
    LocalSave::SetInt("PROP_VIP", -3);
    LocalSave::SetList<LevelItem>("RANDOM_LV", {{46, 2}, {0, 0}, {47, -1}});
    LocalSave::SetString("RANDOM_USE_LV", "not a list");
    engine::LogCapture log;
    StartGame();
    EXPECT_EQ(Data().Level(), 1);
    EXPECT_EQ(Data().PropVip(), 0);
    EXPECT_EQ(Data().RandomLv(), (std::vector<LevelItem>{{46, 2}}));
    EXPECT_TRUE(Data().RandomUseLv().empty());
    EXPECT_TRUE(log.ContainsPart("LEVEL_KEY"));
    EXPECT_TRUE(log.ContainsPart("PROP_VIP"));
    EXPECT_TRUE(log.ContainsPart("RANDOM_LV"));
    // Four keys hold bad data, so at least four errors are expected.
    EXPECT_GE(log.CountOf(engine::LogLevel::Error), 4);
}

struct RewardCase {
    int level;
    int hammers;     // added to the building under construction
    int streakGain;  // added to a streak of 4
};

class LevelRewardTest : public HandBuiltTest, public ::testing::WithParamInterface<RewardCase> {};

// Coins are the same 50 on levels 1 to 3, the win streak grows from level 2 and hammers come from
// level 3. Level 3, for example, takes the streak from 4 to 5 and adds 10 hammers.
TEST_P(LevelRewardTest, AWonLevelPaysCoinsAndFromLevelThreeHammers) {
    const RewardCase& c = GetParam();
    // The table reaches one level past the highest case, so that winning level 3 leads to a level
    // that is in it.
    SetLevels({{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    StartGame();
    scene.reset();
    Data().SetLevel(c.level);
    PiggyBankMgr::Instance().WinStreakSet(4);
    const int before = BuildingMgr::Instance().GetBuildingInfoFromID(1)->CurValue();
    RoomMgr::Instance().EnterGame();
    Room()->GmPassSubLv();
    EXPECT_EQ(Room()->PassAddCoin, 50);
    EXPECT_EQ(BuildingMgr::Instance().GetBuildingInfoFromID(1)->CurValue(), before + c.hammers);
    EXPECT_EQ(PiggyBankMgr::Instance().WinStreak(), 4 + c.streakGain);
    EXPECT_EQ(Data().Level(), c.level + 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRewardTest,
                         ::testing::Values(RewardCase{1, 0, 0}, RewardCase{2, 0, 1},
                                           RewardCase{3, 10, 1}),
                         [](const ::testing::TestParamInfo<RewardCase>& i) {
                             return "Level" + std::to_string(i.param.level);
                         });

// The bounds are inclusive. Level 100 is still authored, so it has loop round 0 and can only be
// itself.
struct WindowCase {
    int level;
    int loopRound;
    int lowest, highest;  // authored levels the draws may come from
    bool reachesHighest;  // a small window is seen whole in the draws
};

class EndlessWindowTest : public HandBuiltTest, public ::testing::WithParamInterface<WindowCase> {};

// With 100 authored levels the pool is 45..99, 55 levels. Level 101 draws from 45..49 and 102 from
// 45..50, and the window stops growing at 99. Round 2 starts at 155, which is 100 + 55.
TEST_P(EndlessWindowTest, TheWindowWidensByOneLevelPerEndlessLevel) {
    const WindowCase& c = GetParam();
    std::vector<std::pair<int, int>> rows;
    for (int l = 1; l <= 100; ++l) rows.emplace_back(l, 3);
    SetLevels(rows);
    StartGame();
    scene.reset();
    // Both start outside the possible range, so the first draw replaces them.
    int lowest = 1000, highest = 0;
    for (int i = 0; i < 80; ++i) {
        // Both lists are emptied before each entry: a stored layout would be replayed instead of
        // drawn, and used layouts would shrink the window.
        Data().SetRandomLv({});
        Data().SetRandomUseLv({});
        RoomMgr::Instance().InitRomByLevel(c.level);
        ASSERT_EQ(Room()->LoopRound, c.loopRound);
        lowest = std::min(lowest, Room()->RandomLv);
        highest = std::max(highest, Room()->RandomLv);
        EXPECT_GE(Room()->RandomSubLv, 1);
        EXPECT_LE(Room()->RandomSubLv, 3);
    }
    EXPECT_GE(lowest, c.lowest);
    EXPECT_LE(highest, c.highest);
    // With equally likely levels, 80 draws from six miss a given one less than once in a million
    // runs. From 55 levels they miss it in about 23 of 100, so the wide windows are only checked
    // for staying within bounds.
    if (c.reachesHighest) {
        EXPECT_EQ(lowest, c.lowest);
        EXPECT_EQ(highest, c.highest);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EndlessWindowTest,
                         ::testing::Values(WindowCase{100, 0, 100, 100, true},
                                           WindowCase{101, 1, 45, 49, true},
                                           WindowCase{102, 1, 45, 50, true},
                                           WindowCase{154, 1, 45, 99, false},
                                           WindowCase{155, 2, 45, 99, false}),
                         [](const ::testing::TestParamInfo<WindowCase>& i) {
                             return "Level" + std::to_string(i.param.level);
                         });

// `cues` counts every RichManStart sent while four passengers board.
struct RichManCase {
    const char* name;
    int level;
    bool unlocked;  // a spot was opened before
    int cues;
};

class RichManCueTest : public HandBuiltTest, public ::testing::WithParamInterface<RichManCase> {};

// The cue is repeated, not sent once: with 4 passengers it comes at 2, 1 and 0 left, which makes
// 3. At 3 left more than half still wait, so there is none.
TEST_P(RichManCueTest, TheRichManComesWhileHalfTheQueueIsSeatedAndNoSpotWasOpened) {
    const RichManCase& c = GetParam();
    RoomInfo* room = Build(c.level, {{RED, BusType::Small}}, {RED, RED, RED, RED});
    // The spot has to be opened before anyone boards, since this is what keeps all the later cues
    // away.
    if (c.unlocked) room->UseUnlock(nullptr);
    int cues = 0;
    BroadcastCallBack cb(this, 9, [&](const MsgArgs&) { ++cues; });
    Send::RegisterMsg(SendType::RichManStart, cb);
    for (int i = 0; i < 4; ++i) room->PeopleInBus();  // 3 of 4 left, then 2, 1, 0
    EXPECT_EQ(room->CurNum, 0);
    EXPECT_EQ(cues, c.cues);
}

INSTANTIATE_TEST_SUITE_P(Levels, RichManCueTest,
                         ::testing::Values(RichManCase{"FromLevelTen", 10, false, 3},
                                           RichManCase{"NotBeforeLevelTen", 9, false, 0},
                                           RichManCase{"NotOnceASpotWasOpened", 10, true, 0}),
                         [](const ::testing::TestParamInfo<RichManCase>& i) {
                             return std::string(i.param.name);
                         });

// Listeners and reports depend on this order: the success events of sub-level 1 must be out before
// the start and enter events of sub-level 2.
TEST_F(ProgressTest, ASubLevelsSuccessIsReportedBeforeTheNextOneStarts) {
    StartGame();
    EnterLevel(40);  // a level whose second sub-level has its files
    Room()->GmPassSubLv();
    scene->Settle();
    const std::vector<std::string> ids = Events();
    auto at = [&](const std::string& id) {
        // Gives the position of the first event with this id, or ids.size() if it was never sent;
        // the first check below rules that out for the start of the chain.
        return std::find(ids.begin(), ids.end(), id) - ids.begin();
    };
    ASSERT_LT(at("GameSuccess:40-1:0"), static_cast<std::ptrdiff_t>(ids.size()));
    EXPECT_LT(at("GameSuccess:40-1:0"), at("v3LevelSuccess:40-1"));
    EXPECT_LT(at("v3LevelSuccess:40-1"), at("v3LevelSuccessFirst:40-1"));
    EXPECT_LT(at("v3LevelSuccessFirst:40-1"), at("GameStarted:40-2"));
    EXPECT_LT(at("GameStarted:40-2"), at("v3LevelEnter:40-2"));
    EXPECT_EQ(Room()->SubLv, 2);
}

}  // namespace kerbside::test
