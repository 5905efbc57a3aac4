// The rules of spots, boarding and the outcome test on sub-levels built by hand.
#include "tests/game/level/model/level_test_env.h"

namespace kerbside::test {

using RulesTest = HandBuiltTest;
constexpr ColorEnum RED = ColorEnum::Color_1;
constexpr ColorEnum BLUE = ColorEnum::Color_2;
constexpr ColorEnum GREEN = ColorEnum::Color_3;

TEST_F(RulesTest, ANewSubLevelHasFourOpenSpotsThreeLockedAndTheLockedVipSpot) {
    RoomInfo* room = Build(2, {}, {});
    // ParkList is indexed by ID, so spots 0 to 3 start open and 4 to 7 locked. The VIP spot is the
    // last one, 7.
    ASSERT_EQ(room->ParkList.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(room->ParkList[i]->ID, i);
        EXPECT_EQ(room->ParkList[i]->State, i < 4 ? ItemState::CanUse : ItemState::Lock) << i;
        EXPECT_EQ(room->ParkList[i]->Type, i == 7 ? ParkType::VIP : ParkType::Normal) << i;
    }
    // ParkNum counts the open normal spots, here 0 to 3. The outcome test reads this number, so it
    // has to move together with the spots' states.
    EXPECT_EQ(room->ParkNum, 4);
}

TEST_F(RulesTest, ABusIsFullAtItsLastSeatAndSeatsRunFromOne) {
    for (BusType type : {BusType::Small, BusType::Medium, BusType::Large}) {
        BusInfo bus(1, nullptr, RED, type, 0, PlaceEnum::Normal, 0);
        PeopleInfo p(1, nullptr, RED);
        // The numeric value of a BusType is its seat count, 4 for Small. The loop leaves one seat
        // free (three calls for Small) and the call after it fills the bus. One passenger object
        // is enough, because seats are counted by calls and not by distinct people.
        for (int i = 1; i < static_cast<int>(type); ++i) bus.AddPeople(&p);
        EXPECT_NE(bus.Status, BusStatus::Full);
        bus.AddPeople(&p);
        EXPECT_EQ(bus.Status, BusStatus::Full);
        // PeopleSeatDic keeps the order of boarding: the front pair holds seat 1 and the back pair
        // the last seat.
        EXPECT_EQ(bus.PeopleSeatDic.front().second, 1);
        EXPECT_EQ(bus.PeopleSeatDic.back().second, static_cast<int>(type));
    }
}

TEST_F(RulesTest, UnlockingAnOpenSpotOrLockingALockedOneSaysNothing) {
    RoomInfo* room = Build(2, {}, {});
    int messages = 0;
    BroadcastCallBack cb(this, 1, [&](const MsgArgs&) { ++messages; });
    Send::RegisterMsg(SendType::ParkRefeshView, cb);
    // Spot 0 is already open and spot 5 already locked, so both calls ask for the state the spot
    // has and no view needs a refresh.
    room->ParkList[0]->Unlock();
    room->ParkList[5]->Lock();
    EXPECT_EQ(messages, 0);
    // These two are real changes and send one message apiece, which brings the count from 0 to 2.
    room->ParkList[5]->Unlock();
    room->ParkList[5]->Lock();
    EXPECT_EQ(messages, 2);
}

TEST_F(RulesTest, CompleteHandsOverPassengersInSeatOrderAndForgetsSpotAndBomb) {
    RoomInfo* room = Build(20, {{RED, BusType::Small, 1}}, {RED, RED, RED, RED});
    // The bomb has to be on the bus before it parks, since parking is what takes it off.
    room->CreateBomb(Bus(1));
    Park(1);
    // The bomb's entry stays in BombDic, marked Remove, while the bus drops its pointer to it.
    // Code that walks BombDic must therefore look at State.
    EXPECT_EQ(room->BombDic[1]->State, BombStage::Remove);
    EXPECT_EQ(Bus(1)->BombInfo, nullptr);
    room->GetOnTheBus();
    std::vector<PeopleInfo*> handed;
    // Argument 1 of BusCompleteView carries the seated passengers. The listener has to be
    // registered before Complete, which sends the message during the call.
    BroadcastCallBack cb(
        this, 2, [&](const MsgArgs& a) { handed = MsgArg<std::vector<PeopleInfo*>>(a, 1); });
    Send::RegisterMsg(SendType::BusCompleteView, cb);
    Bus(1)->Complete();
    ASSERT_EQ(handed.size(), 4u);
    // The queue boards from its head, so passenger 1 takes seat 1 and index i of the list holds ID
    // i + 1.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(handed[i]->ID, i + 1);
    EXPECT_EQ(Bus(1)->Status, BusStatus::Leave);
    EXPECT_EQ(Bus(1)->ParkInfo, nullptr);
    EXPECT_EQ(Bus(1)->BombInfo, nullptr);
}

TEST_F(RulesTest, TheLastSpotTipShowsOncePerLevel) {
    RoomInfo* room = Build(2,
                           {{RED, BusType::Small},
                            {BLUE, BusType::Small},
                            {GREEN, BusType::Small},
                            {RED, BusType::Small}},
                           {});
    room->ParkList[1]->ParkingBus(Bus(4));  // spot 1 taken: spots 0, 2, 3 free
    // Bus 4 went straight onto spot 1 without FindPark. With spot 3 locked as well, spots 0 and 2
    // are left, so the next FindPark takes the second to last free spot and sets off the tip.
    room->ParkList[3]->Lock();
    room->FindPark(Bus(1));  // takes spot 0, leaves spot 2
    EXPECT_EQ(Bus(1)->ParkInfo->ID, 0);
    EXPECT_EQ(shown->TipCount("Just one spot left!"), 1);
    // Spot 0 is free again, so bus 2 takes it and spot 2 is once more the last one. The same
    // situation comes up a second time, yet the count stays at 1.
    room->ParkList[0]->Complete();
    room->FindPark(Bus(2));
    EXPECT_EQ(shown->TipCount("Just one spot left!"), 1);
}

TEST_F(RulesTest, AFreedBusWithNoSpotIsRefused) {
    RoomInfo* room = Build(2,
                           {{RED, BusType::Small},
                            {BLUE, BusType::Small},
                            {GREEN, BusType::Small},
                            {RED, BusType::Small},
                            {BLUE, BusType::Small}},
                           {});
    // Four buses fill the four open spots. The listener is registered after this, so it counts
    // nothing but the fifth bus's request.
    for (int i = 1; i <= 4; ++i) Park(i);
    int refused = 0;
    BroadcastCallBack cb(this, 3, [&](const MsgArgs&) { ++refused; });
    Send::RegisterMsg(SendType::ParkNoFind, cb);
    room->FindPark(Bus(5));
    EXPECT_EQ(refused, 1);
    // A refusal leaves the bus as it was, waiting on the lot, and the player gets a tip.
    EXPECT_EQ(Bus(5)->Status, BusStatus::Wait);
    EXPECT_EQ(shown->TipCount("Parking full."), 1);
}

TEST_F(RulesTest, TheHeadPassengerBlocksTheQueue) {
    // The parked bus suits the second passenger, not the first. Boarding looks at the head alone,
    // so the blue passenger cannot slip past the red one.
    RoomInfo* room = Build(2, {{BLUE, BusType::Small}}, {RED, BLUE});
    Park(1);
    room->GetOnTheBus();
    EXPECT_EQ(room->PeopleList.size(), 2u);
    EXPECT_EQ(Bus(1)->seatNum, 0);
}

TEST_F(RulesTest, ABusThatHasStartedBoardingIsPreferredThenTheLowerSpot) {
    RoomInfo* room = Build(2,
                           {{BLUE, BusType::Small},
                            {RED, BusType::Small},
                            {GREEN, BusType::Small},
                            {RED, BusType::Small}},
                           {RED, RED, RED});
    for (int i = 1; i <= 4; ++i) Park(i);  // red buses in spots 1 and 3
    PeopleInfo early(90, room, RED);
    Bus(4)->AddPeople(&early);
    // Two calls give bus 4 two of its four seats, and this passenger is not in the queue.
    // Passengers 1 and 2 then fill bus 4, although bus 2 stands in a lower spot, and passenger 3
    // has to take bus 2.
    Bus(4)->AddPeople(&early);
    room->GetOnTheBus();
    EXPECT_EQ(room->PeopleDic[1]->InBusInfo, Bus(4));
    EXPECT_EQ(Bus(4)->Status, BusStatus::Full);
    EXPECT_EQ(room->PeopleDic[3]->InBusInfo, Bus(2));  // bus 4 is full: the lower spot's red bus
}

TEST_F(RulesTest, BoardingRunsThroughTheHeadAcrossBusesButNotIntoADrivingBus) {
    RoomInfo* room =
        Build(2, {{RED, BusType::Small}, {BLUE, BusType::Small}, {RED, BusType::Small}},
              {RED, RED, RED, RED, RED, BLUE, BLUE});
    Park(1);
    // FindPark without the Park helper reserves spot 1 but leaves the bus on its way, so bus 2
    // goes to spot 2.
    room->FindPark(Bus(3));  // still driving in
    Park(2);
    room->GetOnTheBus();
    // Reds 1 to 4 fill bus 1. Red 5 finds no parked red bus with a seat and holds up the two blues
    // behind, although bus 2 has room for them.
    EXPECT_EQ(Bus(1)->seatNum, 4);
    EXPECT_EQ(Bus(3)->seatNum, 0);
    EXPECT_EQ(room->PeopleList.front()->ID, 5);
    // Once bus 3 counts as parked, a single GetOnTheBus seats red 5 there and goes on with blues 6
    // and 7 into bus 2.
    Bus(3)->ChangeStatus(BusStatus::Parking);
    room->GetOnTheBus();
    EXPECT_EQ(Bus(3)->seatNum, 1);
    EXPECT_EQ(Bus(2)->seatNum, 2);
    EXPECT_TRUE(room->PeopleList.empty());
}

struct OutcomeCase {
    // Becomes the suffix of the test's name, so it may hold letters, digits and underscores and
    // must be unique in the list.
    const char* name;
    std::vector<BusStatus> statuses;  // of buses 1..n; spots hold the Parking/Full/Leaving ones
    int parkNum;
    bool sorting;
    LevelGameState expected;
};

class OutcomeTest : public HandBuiltTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, TheOutcomeFollowsTheBusesStatuses) {
    const OutcomeCase& c = GetParam();
    std::vector<HandBus> buses(c.statuses.size(), HandBus{RED, BusType::Small});
    // The buses are all red and the one passenger is blue, so nobody can board and a full lot is
    // truly stuck.
    RoomInfo* room = Build(2, buses, {BLUE});
    for (size_t i = 0; i < c.statuses.size(); ++i)
        Bus(static_cast<int>(i) + 1)->ChangeStatus(c.statuses[i]);
    // Set directly, without unlocking a spot: FiveSpotsOpen needs nothing more than the number 5.
    room->ParkNum = c.parkNum;
    room->isSorting = c.sorting;
    EXPECT_EQ(room->GetLevelGameState(), c.expected);
}

using S = BusStatus;
// FullLot is the base case: four parked buses on four spots with nobody able to board is lost. The
// Playing cases after it have a full, leaving or driving bus, a spare spot or a running sort, and
// any one of these keeps the game open. A pass needs the buses gone or broken; one that is still
// Leaving holds it back.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutcomeTest,
    ::testing::Values(
        OutcomeCase{"FullLot",
                    {S::Parking, S::Parking, S::Parking, S::Parking, S::Wait},
                    4,
                    false,
                    LevelGameState::Fail},
        OutcomeCase{"OneFull",
                    {S::Parking, S::Parking, S::Parking, S::Full, S::Wait},
                    4,
                    false,
                    LevelGameState::Playing},
        OutcomeCase{"OneLeaving",
                    {S::Parking, S::Parking, S::Parking, S::Parking, S::Leaving, S::Wait},
                    4,
                    false,
                    LevelGameState::Playing},
        OutcomeCase{"OneDriving",
                    {S::Parking, S::Parking, S::Parking, S::Move, S::Wait},
                    4,
                    false,
                    LevelGameState::Playing},
        OutcomeCase{"SpotFree",
                    {S::Parking, S::Parking, S::Parking, S::Wait},
                    4,
                    false,
                    LevelGameState::Playing},
        OutcomeCase{"FiveSpotsOpen",
                    {S::Parking, S::Parking, S::Parking, S::Parking, S::Wait},
                    5,
                    false,
                    LevelGameState::Playing},
        OutcomeCase{"Sorting",
                    {S::Parking, S::Parking, S::Parking, S::Parking, S::Wait},
                    4,
                    true,
                    LevelGameState::Playing},
        OutcomeCase{"AllGone", {S::Leave, S::Leave, S::Broken}, 4, false, LevelGameState::Pass},
        OutcomeCase{"LastLeaving", {S::Leave, S::Leaving}, 4, false, LevelGameState::Playing}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

TEST_F(RulesTest, ASecondBusWithTheSameIdIsLoggedAndTheFirstKept) {
    RoomInfo* room = Build(2, {{RED, BusType::Small}}, {});
    BusInfo* first = Bus(1);
    engine::LogCapture log;
    // Colour and size differ from the first bus, so an overwrite would show in the checks below.
    room->CreateBus(1, BLUE, BusType::Large, 0, PlaceEnum::Normal, 0);
    EXPECT_EQ(Bus(1), first);
    EXPECT_EQ(Bus(1)->Color, RED);
    EXPECT_TRUE(log.ContainsPart("a second bus with id 1"));
}

TEST_F(RulesTest, TheWarningShowsWhileFewerThanTwoSpotsAreFree) {
    RoomInfo* room =
        Build(2, {{RED, BusType::Small}, {BLUE, BusType::Small}, {GREEN, BusType::Small}}, {});
    Park(1);
    Park(2);
    room->CheckWinWarning();
    // Two of the four spots are taken and two are free, which is not yet fewer than two. The third
    // bus leaves one, and the latest message turns true.
    EXPECT_FALSE(MsgArg<bool>(shown->Of(SendType::WarningShow).back(), 0));
    Park(3);
    room->CheckWinWarning();
    EXPECT_TRUE(MsgArg<bool>(shown->Of(SendType::WarningShow).back(), 0));
}

}  // namespace kerbside::test
