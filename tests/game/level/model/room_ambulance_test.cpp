// Ambulance levels: the time limit, patients, the clock across failures, revives and windows.
#include "tests/game/level/model/level_test_env.h"

namespace kerbside::test {

constexpr ColorEnum RED = ColorEnum::Color_1;
constexpr ColorEnum BLUE = ColorEnum::Color_2;

using AmbulanceTest = LevelTest;

// A storedLayout whose Lv is not above 0 leaves the stored list of endless layouts untouched.
struct TimeLimitCase {
    const char* name;
    int level;
    LevelItem storedLayout;  // for an endless level: the layout it replays
    float limit;
};

class AmbulanceTimeLimitTest : public LevelTest,
                               public ::testing::WithParamInterface<TimeLimitCase> {};

TEST_P(AmbulanceTimeLimitTest, TheLimitFollowsTheLayoutsBlocks) {
    const TimeLimitCase& c = GetParam();
    StartGame();
    // The layout has to be stored before the level is entered, since entering picks what to
    // replay.
    if (c.storedLayout.Lv > 0) Data().SetRandomLv({c.storedLayout});
    EnterLevel(c.level);
    ASSERT_TRUE(Room()->IsAmbulanceLv());
    EXPECT_FLOAT_EQ(Room()->AmbulanceTime, c.limit);
    EXPECT_FLOAT_EQ(Room()->AmbulanceBaseTime, c.limit);
}

// The default table ends at level 50, so 51 is endless. Its {20, 1} case replays the layout that
// gives 96 seconds at level 20; nine tenths of that is 86.4, and 86 is expected.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AmbulanceTimeLimitTest,
    ::testing::Values(TimeLimitCase{"TenBlocksGetTheMinute", 21, {}, 60.f},
                      TimeLimitCase{"ThirtyBlocks", 20, {}, 96.f},
                      TimeLimitCase{"ThirtyBlocksEndlessGetNineTenths", 51, {20, 1}, 86.f},
                      TimeLimitCase{"TheSlowLayoutEndless", 51, {77, 3}, 81.f}),
    [](const ::testing::TestParamInfo<TimeLimitCase>& i) { return std::string(i.param.name); });

// Nobody taps a bus here, so the clock alone decides. It runs to 60 seconds, stops through the
// failure window, and runs on to 120 after the revival.
TEST_F(AmbulanceTest, APatientWhoWaitsTooLongLosesTheSubLevelAndARevivalExtendsTheLimit) {
    StartGame(AnswerMode::OnFrames);
    EnterLevelWithoutBombs(21);
    RoomInfo* room = Room();
    ASSERT_TRUE(room->ambulanceStart);
    ASSERT_TRUE(room->BombDic.empty());
    // The two steps enclose the 60-second limit: 59.9 is still in play, 60.1 is lost.
    scene->AdvanceSeconds(59.9f);
    EXPECT_EQ(room->LevelGameState, LevelGameState::Playing);
    scene->AdvanceSeconds(0.2f);
    EXPECT_EQ(room->LevelGameState, LevelGameState::Fail);
    EXPECT_EQ(room->FailType, FailType::Ambulance);
    EXPECT_FALSE(room->ambulanceStart);
    const std::vector<int> counts = scene->AmbulanceCountdowns();
    // One countdown for each whole second left, from 59 down to 0, makes 60 of them.
    ASSERT_EQ(counts.size(), 60u);
    EXPECT_EQ(counts.front(), 59);
    EXPECT_EQ(counts.back(), 0);
    EXPECT_EQ(scene->Count(SendType::PatientAliveView), 1);
    // The failure window comes up only after a wait, which 1.6 seconds outlasts.
    scene->AdvanceSeconds(1.6f);
    EXPECT_TRUE(shown->FailWindowShown());
    EXPECT_EQ(CountEvent("v3LevelFailed:21-1:1"), 1);

    scene->Revive(ReviveType::Noraml, PropTypeEnum::Sort);
    EXPECT_EQ(room->LevelGameState, LevelGameState::Playing);
    EXPECT_FALSE(shown->FailWindowShown());
    EXPECT_FLOAT_EQ(room->AmbulanceTime, 120.f);
    EXPECT_TRUE(room->ambulanceStart);
    EXPECT_EQ(scene->Count(SendType::PatientAliveView), 2);
    EXPECT_FALSE(room->isSorting);  // a revive after a patient's death gives no sort
    // The clock goes on from where it stopped: the new limit is 60 seconds away.
    scene->AdvanceSeconds(59.4f);
    EXPECT_EQ(room->LevelGameState, LevelGameState::Playing);
    scene->AdvanceSeconds(0.8f);
    EXPECT_EQ(room->LevelGameState, LevelGameState::Fail);
    EXPECT_EQ(room->FailType, FailType::Ambulance);
}

// Level 20 has two patients. The first ambulance tapped takes patient 1 and leaves the clock
// running without a countdown message; the second takes patient 2, brings ambulanceNum to 0 and
// stops it.
TEST_F(AmbulanceTest, TheClockStopsOnlyWhenTheLastPatientIsCollected) {
    StartGame();
    EnterLevel(20);
    RoomInfo* room = Room();
    ASSERT_EQ(room->ambulanceNum, 2);
    ASSERT_EQ(room->PatientDic.size(), 2u);
    std::vector<BusInfo*> ambulances;
    for (const auto& [id, bus] : room->BusDic)
        if (bus->IsAmbulance()) ambulances.push_back(bus.get());
    ASSERT_EQ(ambulances.size(), 2u);
    EXPECT_TRUE(scene->Tap(ambulances[0]));
    EXPECT_EQ(room->PatientDic[1]->State, ItemState::InUse);
    EXPECT_EQ(room->PatientDic[1]->BusInfo, ambulances[0]);
    EXPECT_TRUE(room->ambulanceStart);
    EXPECT_EQ(scene->Count(SendType::AmbulanceCountdownShow), 0);
    EXPECT_TRUE(scene->Tap(ambulances[1]));
    EXPECT_EQ(room->PatientDic[2]->BusInfo, ambulances[1]);
    EXPECT_FALSE(room->ambulanceStart);
    EXPECT_EQ(room->ambulanceNum, 0);
    EXPECT_EQ(scene->Count(SendType::AmbulanceCountdownShow), 1);
    EXPECT_EQ(ambulances[1]->Status, BusStatus::Leave);
}

// A hand-built ambulance sub-level (level 21's layout decides the level type): four wrong buses
// fill the lot while a bus and the ambulance still wait, so the lot has failed.
class AmbulanceHandTest : public HandBuiltTest {
protected:
    // Nothing is parked yet; FailTheLot does that. The buses get ids 1 to 4 for the red ones, 5
    // for the blue and 6 for the ambulance. With no scene to do it, the patients are made and the
    // clock is started by hand.
    RoomInfo* BuildFullLot() {
        RoomInfo* room = Build(21,
                               {{RED, BusType::Small},
                                {RED, BusType::Small},
                                {RED, BusType::Small},
                                {RED, BusType::Small},
                                {BLUE, BusType::Small},
                                {RED, BusType::Ambulance}},
                               {BLUE, RED});
        room->InitPatient();
        room->ChangeAmbulanceStart(true);
        return room;
    }
    // Blue heads the queue, so nobody can board the four red buses. The failure is found only by
    // the explicit CheckGameOver. The return type stays void because the ASSERT macros return from
    // the function they stand in.
    void FailTheLot(RoomInfo* room) {
        for (int i = 1; i <= 4; ++i) Park(i);
        room->CheckGameOver();
        ASSERT_EQ(room->LevelGameState, LevelGameState::Fail);
        ASSERT_FALSE(room->ambulanceStart);
    }
};

// The two flags are crossed into four cases: each way out of the failure, with and without a
// window open.
struct LiftCase {
    const char* name;
    bool byUnlock;    // a spot unlock rescues the lot; else the wait finds the failure gone
    bool windowOpen;  // a window that stops the clock is open while play resumes
};

class AmbulanceLiftTest : public AmbulanceHandTest,
                          public ::testing::WithParamInterface<LiftCase> {};

TEST_P(AmbulanceLiftTest, TheClockRunsAgainWhenPlayResumes) {
    const LiftCase& c = GetParam();
    RoomInfo* room = BuildFullLot();
    // Ten seconds on the clock first, so that a resume which started it again from zero would
    // differ from one that goes on.
    Tick(10.f);
    FailTheLot(room);
    // The window opens when the failure has already stopped the clock, so this pause must be
    // remembered for the moment play resumes.
    if (c.windowOpen) room->PauseTimer(true);
    if (c.byUnlock) {
        Tick(1.6f);  // the failure screen is up
        room->UseUnlock(nullptr);
    } else {
        // Four buses are parked, so a fifth spot leaves one empty. The failure no longer holds
        // when the wait ends, and no window is shown.
        room->ParkNum = 5;  // a spot opened during the wait
        Tick(1.6f);
    }
    ASSERT_EQ(room->LevelGameState, LevelGameState::Playing);
    EXPECT_FALSE(shown->FailWindowShown());
    // Play is on again, yet the open window still holds the clock until it is released.
    if (c.windowOpen) {
        EXPECT_FALSE(room->ambulanceStart);
        room->PauseTimer(false);
    }
    EXPECT_TRUE(room->ambulanceStart);
    // One second of frames must add one second to curTime, within 0.05, which is three frames. A
    // clock that stood still or ran twice as fast would fail.
    const float before = room->curTime;
    Tick(1.f);
    EXPECT_NEAR(room->curTime, before + 1.f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AmbulanceLiftTest,
    ::testing::Values(LiftCase{"TheWaitFindsTheFailureGone", false, false},
                      LiftCase{"ASpotUnlockRescuesTheLot", true, false},
                      LiftCase{"TheWaitFindsItGoneWhileTheSettingsAreOpen", false, true},
                      LiftCase{"ARescueWhileTheSettingsAreOpen", true, true}),
    [](const ::testing::TestParamInfo<LiftCase>& i) { return std::string(i.param.name); });

// Pauses add up: after two of them the first release leaves one standing, and only the second lets
// the clock run.
TEST_F(AmbulanceHandTest, WindowsThatStopTheClockAreCountedAndATipDoesNotHoldIt) {
    RoomInfo* room = BuildFullLot();
    room->PauseTimer(true);  // settings
    room->PauseTimer(true);  // the shop over the settings
    EXPECT_FALSE(room->ambulanceStart);
    room->PauseTimer(false);
    EXPECT_FALSE(room->ambulanceStart);
    Send::SendMsg(SendType::ShowTip,
                  Args(TipText{"Insufficient Props", {}}));  // a tip is up as the last one closes
    room->PauseTimer(false);
    EXPECT_TRUE(room->ambulanceStart);
    // The count must not drop below zero. At -1 the next pause would only bring it back to 0, and
    // the clock would run on behind an open window.
    room->PauseTimer(false);  // a stray release holds nothing back
    room->PauseTimer(true);
    EXPECT_FALSE(room->ambulanceStart);
    room->PauseTimer(false);
    EXPECT_TRUE(room->ambulanceStart);
}

TEST_F(AmbulanceHandTest, TheSceneStartingTheClockBehindAnOpenWindowWaitsForTheWindow) {
    RoomInfo* room = BuildFullLot();
    // BuildFullLot has started the clock already, so it is stopped first to let the start come
    // after the window opens.
    room->ChangeAmbulanceStart(false);
    room->PauseTimer(true);
    // A start asked for during a pause is kept, not lost: the flag stays false now and turns true
    // on release, with no second call to start.
    room->ChangeAmbulanceStart(true);
    EXPECT_FALSE(room->ambulanceStart);
    room->PauseTimer(false);
    EXPECT_TRUE(room->ambulanceStart);
}

}  // namespace kerbside::test
