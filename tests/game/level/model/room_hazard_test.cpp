// Failures, the delayed failure step, revives, bombs and the ambulance clock, on the frame clock.
#include "game/store/currency_mgr.h"
#include "tests/game/level/model/level_test_env.h"

namespace kerbside::test {

using HazardTest = LevelTest;

TEST_F(HazardTest, AFullLotFailsAndTheFailureScreenOpensAfterTheWait) {
    StartGame(AnswerMode::OnFrames);
    EnterLevelWithoutBombs(40);
    ASSERT_TRUE(FillLotWithWrongBuses(*this, *scene));
    RoomInfo* room = Room();
    EXPECT_EQ(room->LevelGameState, LevelGameState::Fail);
    EXPECT_EQ(room->FailType, FailType::Normal);
    EXPECT_GE(shown->TipCount("Parking full."), 1);
    scene->AdvanceSeconds(1.4f);
    EXPECT_FALSE(shown->FailWindowShown());
    scene->AdvanceSeconds(0.2f);
    EXPECT_TRUE(shown->FailWindowShown());
    // The failure count and the events belong to the delayed step, so a failure that clears up
    // during the wait is not reported.
    EXPECT_EQ(room->failNumCount, 1);
    EXPECT_EQ(CountEvent("GameFailed:40-1:0"), 1);
    EXPECT_EQ(CountEvent("v3LevelFailed:40-1:1"), 1);
}

// The delayed step tests the lot again. Four parked buses no longer fill five spots, so the room
// goes back to Playing and no screen opens.
TEST_F(HazardTest, AFailureThatIsGoneAfterTheWaitReturnsToPlay) {
    StartGame(AnswerMode::OnFrames);
    EnterLevelWithoutBombs(40);
    ASSERT_TRUE(FillLotWithWrongBuses(*this, *scene));
    RoomInfo* room = Room();
    room->ParkNum = 5;  // as if a fifth spot had opened meanwhile
    scene->AdvanceSeconds(1.6f);
    EXPECT_FALSE(shown->FailWindowShown());
    EXPECT_EQ(room->LevelGameState, LevelGameState::Playing);
    EXPECT_EQ(CountEvent("GameFailed:40-1:0"), 0);
}

// The lot has 4 spots before the revive, so 5 means one was opened. The stock shows whether the
// revive used up the sort.
struct ReviveCase {
    const char* name;
    ReviveType type;
    PropTypeEnum prop;
    int parkNumAfter;
    int sortStockAfter;  // with one sort in stock before
};

class ReviveTest : public LevelTest, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveTest, EachReviveReturnsToPlay) {
    const ReviveCase& c = GetParam();
    StartGame(AnswerMode::OnFrames);
    EnterLevelWithoutBombs(40);
    ASSERT_TRUE(FillLotWithWrongBuses(*this, *scene));
    scene->AdvanceSeconds(1.6f);
    ASSERT_TRUE(shown->FailWindowShown());
    // One sort is put in stock so that its use can be seen: only the revive for a sort takes it,
    // from 1 to 0.
    Data().SetPropSort(1);
    scene->Revive(c.type, c.prop);
    RoomInfo* room = Room();
    EXPECT_EQ(room->LevelGameState, LevelGameState::Playing);
    EXPECT_FALSE(shown->FailWindowShown());
    EXPECT_GE(shown->Count(SendType::CloseFailWindow), 1) << "back to the level screen";
    EXPECT_EQ(room->ParkNum, c.parkNumAfter);
    EXPECT_EQ(Data().PropSort(), c.sortStockAfter);
    // A sort runs after each of the three revives, also those that open a spot, and isSorting
    // stays set until it has finished.
    EXPECT_TRUE(room->isSorting);
    scene->RunUntilIdle();
    EXPECT_FALSE(room->isSorting);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ReviveTest,
    ::testing::Values(ReviveCase{"BoughtPack", ReviveType::IapProp, PropTypeEnum::Gold, 5, 1},
                      ReviveCase{"CoinsForASpot", ReviveType::Noraml, PropTypeEnum::Unlock, 5, 1},
                      ReviveCase{"CoinsForASort", ReviveType::Noraml, PropTypeEnum::Sort, 4, 0}),
    [](const ::testing::TestParamInfo<ReviveCase>& i) { return std::string(i.param.name); });

TEST_F(HazardTest, AnAdvertUnlockRescuesAFullLot) {
    StartGame(AnswerMode::OnFrames);
    EnterLevelWithoutBombs(40);
    ASSERT_TRUE(FillLotWithWrongBuses(*this, *scene));
    scene->AdvanceSeconds(1.6f);
    scene->UnlockByAdvert();
    EXPECT_EQ(Room()->LevelGameState, LevelGameState::Playing);
    EXPECT_EQ(Room()->ParkNum, 5);
    EXPECT_FALSE(shown->FailWindowShown());
}

// Level 15 places one bomb on its first sub-level.
BombInfo* OnlyBomb(RoomInfo* room) {
    // Returns null for several bombs as well as for none, so callers assert the result before
    // using it. The bomb still belongs to BombDic.
    return room->BombDic.size() == 1 ? room->BombDic.begin()->second.get() : nullptr;
}

TEST_F(HazardTest, AFreedBombBusThatStaysExplodesAndARevivalRestoresIt) {
    StartGame(AnswerMode::OnFrames);
    EnterLevel(15);
    RoomInfo* room = Room();
    BombInfo* bomb = OnlyBomb(room);
    ASSERT_NE(bomb, nullptr);
    BusInfo* bus = bomb->BusInfo;
    EXPECT_NE(bus->Round, 0);
    // A free way out is what lights the bomb, on the next frame.
    scene->SetWayOut(bus->ID, true);
    scene->Frame();
    EXPECT_EQ(bomb->State, BombStage::Ignition);
    // The bomb is still burning after 5.1 seconds and has gone off by 5.3, with the countdown
    // reported from 4 to 0.
    scene->AdvanceSeconds(5.1f);
    EXPECT_EQ(bomb->State, BombStage::Ignition);
    scene->AdvanceSeconds(0.2f);
    EXPECT_EQ(bomb->State, BombStage::Explode);
    EXPECT_EQ(bus->Status, BusStatus::Broken);
    EXPECT_EQ(room->FailType, FailType::Bomb);
    EXPECT_EQ(scene->BombCountdowns(), (std::vector<int>{4, 3, 2, 1, 0}));
    scene->AdvanceSeconds(1.6f);
    EXPECT_TRUE(shown->FailWindowShown());
    Data().SetPropSort(1);
    scene->Revive(ReviveType::Noraml, PropTypeEnum::Sort);
    EXPECT_EQ(bus->Status, BusStatus::Wait);
    // The revive cuts the bus's link to its bomb, so the checks from here on read the bus and no
    // longer the bomb.
    EXPECT_EQ(bus->BombInfo, nullptr);
    EXPECT_EQ(room->LevelGameState, LevelGameState::Playing);
}

TEST_F(HazardTest, ABombBusThatReachesASpotInTimeIsDefused) {
    StartGame(AnswerMode::OnFrames);
    EnterLevel(15);
    BombInfo* bomb = OnlyBomb(Room());
    ASSERT_NE(bomb, nullptr);
    BusInfo* bus = bomb->BusInfo;
    scene->SetWayOut(bus->ID, true);
    // Three seconds are well inside the time of just over five that the bomb burns, so the tap
    // still comes in time.
    scene->AdvanceSeconds(3.0f);
    scene->Tap(bus);
    EXPECT_EQ(bomb->State, BombStage::Remove);
    // The count is taken after the tap. Four more seconds reach 7 in all, past the moment of the
    // explosion, and no further countdown may arrive.
    const size_t countdowns = scene->BombCountdowns().size();
    scene->AdvanceSeconds(4.0f);
    EXPECT_EQ(scene->BombCountdowns().size(), countdowns);
    EXPECT_NE(bus->Status, BusStatus::Broken);
}

using HandHazardTest = HandBuiltTest;

// Two clocks overlap here. The bomb has burned for 4.0 seconds when the lot fails, goes off by
// 5.3, and the failure wait of about 1.5 seconds ends within the last tick, at 1.7. Only then is
// the failure type settled, and the wrecked bus outranks the full lot.
TEST_F(HandHazardTest, ABombThatGoesOffDuringTheWaitMakesItABombFailure) {
    constexpr ColorEnum RED = ColorEnum::Color_1, BLUE = ColorEnum::Color_2;
    RoomInfo* room = Build(16,
                           {{RED, BusType::Small},
                            {RED, BusType::Small},
                            {RED, BusType::Small},
                            {RED, BusType::Small},
                            {BLUE, BusType::Small, 1}},
                           {BLUE, RED});
    // Four red buses fill the lot while a blue passenger stands first, so nobody can board and
    // CheckGameOver finds a failure.
    for (int i = 1; i <= 4; ++i) Park(i);
    room->CreateBomb(Bus(5));
    room->BombDic[1]->Ignition();
    Tick(4.0f);
    room->CheckGameOver();
    ASSERT_EQ(room->LevelGameState, LevelGameState::Fail);
    ASSERT_EQ(room->FailType, FailType::Normal);
    Tick(1.3f);  // the bomb goes off inside the wait; play has already stopped
    EXPECT_EQ(Bus(5)->Status, BusStatus::Broken);
    EXPECT_EQ(room->FailType, FailType::Normal);
    Tick(0.4f);
    EXPECT_EQ(room->LevelGameState, LevelGameState::Fail);
    EXPECT_EQ(room->FailType, FailType::Bomb);
    EXPECT_TRUE(shown->FailWindowShown());
    room->CheckGameOver();  // no win with a wrecked bus and passengers left
    EXPECT_EQ(room->LevelGameState, LevelGameState::Fail);
}

// Measured from the first failure: revive at 0.5 seconds, second failure at 1.0, first wait over
// at about 1.5, second at about 2.5. At 1.6 nothing may be counted although the room is in Fail
// again, and at 2.6 exactly one failure is.
TEST_F(HandHazardTest, TwoFailuresInARowAreConfirmedOnceEachAfterTheirOwnWait) {
    constexpr ColorEnum RED = ColorEnum::Color_1, BLUE = ColorEnum::Color_2;
    RoomInfo* room = Build(2,
                           {{RED, BusType::Small},
                            {RED, BusType::Small},
                            {RED, BusType::Small},
                            {RED, BusType::Small},
                            {BLUE, BusType::Small}},
                           {BLUE, RED});
    for (int i = 1; i <= 4; ++i) Park(i);
    room->CheckGameOver();
    Tick(0.5f);
    Data().SetPropSort(1);
    room->ReviveEvent(ReviveType::Noraml, PropTypeEnum::Sort);
    // A revive leaves the room sorting, and here the test itself reports the end of the sort
    // before the next check.
    room->SortEnd();
    Tick(0.5f);
    room->CheckGameOver();  // fails again one second after the first failure
    ASSERT_EQ(room->LevelGameState, LevelGameState::Fail);
    Tick(0.6f);  // the first failure's wait is over: it belongs to a failure already revived
    EXPECT_EQ(room->failNumCount, 0);
    EXPECT_FALSE(shown->FailWindowShown());
    Tick(1.0f);
    EXPECT_EQ(room->failNumCount, 1);
    EXPECT_TRUE(shown->FailWindowShown());
}

}  // namespace kerbside::test
