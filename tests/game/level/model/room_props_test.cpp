// The five props and their limits.
#include "tests/game/level/model/level_test_env.h"

namespace kerbside::test {

using PropsTest = HandBuiltTest;
constexpr ColorEnum RED = ColorEnum::Color_1;
constexpr ColorEnum BLUE = ColorEnum::Color_2;
constexpr ColorEnum GREEN = ColorEnum::Color_3;

// The limit is counted per sub-level and apart from the stock: ten sorts are in stock, three are
// served, and the fourth paid call is refused with seven still left. A call with the free flag
// passes the spent limit and changes neither number.
TEST_F(PropsTest, ThreeSortsASubLevelThenRefusedAndAFreeSortNeitherCountsNorCosts) {
    RoomInfo* room = Build(2, {{RED, BusType::Small}}, {BLUE, RED, BLUE, RED});
    Data().SetPropSort(10);
    for (int i = 0; i < 3; ++i) {
        room->UseProps(PropTypeEnum::Sort, false);
        // Closing the sort here means that a false isSorting after the fourth call shows that the
        // call started nothing.
        room->SortEnd();
    }
    EXPECT_EQ(room->GetPropUse(PropTypeEnum::Sort), 3);
    EXPECT_EQ(Data().PropSort(), 7);
    room->UseProps(PropTypeEnum::Sort, false);
    EXPECT_EQ(Data().PropSort(), 7);
    EXPECT_FALSE(room->isSorting);
    // Same call as the refused one, but free: the sort starts, the stock stays at 7 and the use
    // count at 3.
    room->UseProps(PropTypeEnum::Sort, true);
    EXPECT_TRUE(room->isSorting);
    EXPECT_EQ(Data().PropSort(), 7);
    EXPECT_EQ(room->GetPropUse(PropTypeEnum::Sort), 3);
}

TEST_F(PropsTest, APropWithoutStockSaysSoAndAFreeUseOfAnyOtherKindIsNotFree) {
    RoomInfo* room = Build(2, {{RED, BusType::Small}, {RED, BusType::Small}}, {RED});
    room->UseProps(PropTypeEnum::Refesh, false);
    EXPECT_EQ(shown->TipCount("Insufficient Props"), 1);
    // The free flag must not open a way round an empty stock for these kinds, nor push the stock
    // below zero.
    for (PropTypeEnum p : {PropTypeEnum::VIP, PropTypeEnum::Refesh, PropTypeEnum::Turbo}) {
        room->UseProps(p, true);
        EXPECT_EQ(Data().GetPropNum(p), 0) << EnumName(p);
    }
    // An unchanged stock of 0 would not prove a refusal, so the effects are checked too: no turbo
    // runs and no bus lift is armed.
    EXPECT_FALSE(room->turboStart);
    EXPECT_EQ(RoomMgr::Instance().OperateMode, OperateModeEnum::Default);
}

// With two people waiting there is only one exchange to make: the parked red bus needs red, so the
// red passenger in second place trades places with the blue head.
TEST_F(PropsTest, SortOnATwoPassengerQueueLooksOnlyAtTheHead) {
    RoomInfo* room = Build(2, {{RED, BusType::Small}}, {BLUE, RED});
    Park(1);
    Data().SetPropSort(1);
    room->UseProps(PropTypeEnum::Sort, false);
    EXPECT_EQ(room->PeopleList[0]->Color, RED);
    EXPECT_EQ(room->PeopleList[1]->Color, BLUE);
}

// The front is built in two parts. The parked buses come first, with as many passengers as they
// have free seats: four red, then two blue. The colours reported as able to leave follow, here
// four green, which makes the ten places compared below.
TEST_F(PropsTest, SortFillsTheParkedBusesSeatsThenTheColoursThatCanLeave) {
    RoomInfo* room =
        Build(2, {{RED, BusType::Small}, {BLUE, BusType::Medium}, {GREEN, BusType::Small}},
              {GREEN, BLUE, GREEN, GREEN, BLUE, GREEN, RED, RED, RED, RED, BLUE, BLUE, BLUE, BLUE,
               GREEN});
    Park(1);
    Park(2);
    // One passenger object fills four seats of the six-seat bus. It is not in the queue, so the
    // colour totals checked at the end are not disturbed by it.
    PeopleInfo seated(99, room, BLUE);
    for (int i = 0; i < 4; ++i) Bus(2)->AddPeople(&seated);  // two seats left
    // A fixed answer replaces the search for buses that could drive off, so the expected order
    // does not depend on the layout.
    RoomMgr::Instance().SetCanMoveColorSource([] { return CanMoveColorList{{GREEN, 4}}; });
    Data().SetPropSort(1);
    room->UseProps(PropTypeEnum::Sort, false);
    std::vector<ColorEnum> front;
    for (int i = 0; i < 10; ++i) front.push_back(room->PeopleList[i]->Color);
    EXPECT_EQ(front,
              (std::vector<ColorEnum>{RED, RED, RED, RED, BLUE, BLUE, GREEN, GREEN, GREEN, GREEN}));
    // Sorting may rearrange colours but must not create or lose any: 4 red, 6 blue and 5 green
    // still make the 15 who were queued. The order of the last five is left open.
    std::map<ColorEnum, int> counts;
    for (PeopleInfo* p : room->PeopleList) counts[p->Color]++;
    EXPECT_EQ(counts[RED], 4);
    EXPECT_EQ(counts[BLUE], 6);
    EXPECT_EQ(counts[GREEN], 5);
}

// The partner is not fixed, so the test accepts either result: blue, red, green or green, blue,
// red. The small bus is left out both by its size and because it is parked.
TEST_F(PropsTest, ShuffleSwapsColoursOnlyBetweenWaitingBusesOfOneSize) {
    RoomInfo* room = Build(2,
                           {{RED, BusType::Medium},
                            {BLUE, BusType::Medium},
                            {GREEN, BusType::Medium},
                            {RED, BusType::Small}},
                           {RED});
    Park(4);
    Data().SetPropRefesh(1);
    room->UseProps(PropTypeEnum::Refesh, false);
    std::vector<ColorEnum> medium{Bus(1)->Color, Bus(2)->Color, Bus(3)->Color};
    EXPECT_NE(medium[0], RED);  // the first was paired with one of the other two
    // Exactly one of the two keeps its colour. If red traded with blue, the sum is 0 + 1; if it
    // traded with green, it is 1 + 0.
    int unchanged = (medium[1] == BLUE) + (medium[2] == GREEN);
    EXPECT_EQ(unchanged, 1);
    EXPECT_EQ(Bus(4)->Color, RED);
    EXPECT_EQ(Data().PropRefesh(), 0);
    // The shuffle still holds the controls at this point; UseOnce below shows the release that
    // ends the hold.
    EXPECT_TRUE(RoomMgr::Instance().StopOperate());
}

// The prop runs in steps that must keep this order: arming opens the VIP spot, the tap on a bus
// spends the prop, boarding fills the bus, and ParkComplete locks the spot again.
TEST_F(PropsTest, TheVipBusTakesItsColourFromAnywhereInTheQueueThenNormalBoardingResumes) {
    RoomInfo* room =
        Build(2, {{RED, BusType::Small}, {BLUE, BusType::Small}},
              {BLUE, GREEN, GREEN, GREEN, GREEN, RED, GREEN, GREEN, GREEN, RED, RED, RED});
    Park(2);
    Data().SetPropVip(1);
    room->UseProps(PropTypeEnum::VIP, false);
    EXPECT_EQ(RoomMgr::Instance().OperateMode, OperateModeEnum::VIP);
    EXPECT_EQ(room->GetVipPark()->State, ItemState::CanUse);
    EXPECT_EQ(Data().PropVip(), 1);  // nothing taken while armed
    // The tap ends the choosing mode and takes the prop from stock, while VipUsing stays true
    // until the bus is done with the spot.
    room->VipClickBus(Bus(1));
    EXPECT_EQ(Data().PropVip(), 0);
    EXPECT_EQ(RoomMgr::Instance().OperateMode, OperateModeEnum::Default);
    EXPECT_TRUE(RoomMgr::Instance().VipUsing);
    // The arrival is set by hand, so boarding can be called directly without playing the lift.
    Bus(1)->ChangeStatus(BusStatus::Parking);
    room->GetOnTheVipBus();
    // The four red passengers stand at places 6, 10, 11 and 12, behind blue and green. All four
    // seats fill, so the VIP bus is not bound to the head of the queue.
    EXPECT_EQ(Bus(1)->seatNum, 4);
    EXPECT_EQ(room->PeopleDic[6]->InBusInfo, Bus(1));
    EXPECT_EQ(room->PeopleDic[10]->InBusInfo, Bus(1));
    EXPECT_EQ(room->PeopleDic[1]->InBusInfo, Bus(2));  // the blue head boarded normally
    room->ParkComplete(Bus(1));
    EXPECT_EQ(room->GetVipPark()->State, ItemState::Lock);
    EXPECT_FALSE(RoomMgr::Instance().VipUsing);
}

// A prop is paid for only when a bus is really lifted. With the spot occupied, the tap drops the
// choosing mode and leaves both the stock and the tapped bus as they were.
TEST_F(PropsTest, TappingABusWhileTheVipSpotIsTakenCancelsWithNothingSpent) {
    RoomInfo* room = Build(2, {{RED, BusType::Small}, {BLUE, BusType::Small}}, {GREEN});
    room->GetVipPark()->Unlock();
    room->GetVipPark()->ParkingBus(Bus(2));
    Data().SetPropVip(1);
    room->UseVip();
    room->VipClickBus(Bus(1));
    EXPECT_EQ(Data().PropVip(), 1);
    EXPECT_EQ(RoomMgr::Instance().OperateMode, OperateModeEnum::Default);
    EXPECT_FALSE(RoomMgr::Instance().VipUsing);
    EXPECT_EQ(Bus(1)->Status, BusStatus::Wait);
}

TEST_F(PropsTest, TheHelicopterLiftsOnlyAWaitingBus) {
    RoomInfo* room = Build(2, {{RED, BusType::Small}, {BLUE, BusType::Small}}, {GREEN});
    Park(1);
    Data().SetPropVip(1);
    room->UseProps(PropTypeEnum::VIP, false);
    room->VipClickBus(Bus(1));  // already in a spot: it would hold two
    EXPECT_EQ(Bus(1)->ParkInfo, room->ParkList[0].get());
    EXPECT_EQ(room->GetVipPark()->BusInfo, nullptr);
    EXPECT_EQ(Data().PropVip(), 1);
    EXPECT_EQ(RoomMgr::Instance().OperateMode,
              OperateModeEnum::VIP);  // still armed for a waiting bus
    // The mode survived the wrong tap, so a waiting bus can be chosen without using the prop
    // again, and only now is the single prop spent.
    room->VipClickBus(Bus(2));
    EXPECT_EQ(room->GetVipPark()->BusInfo, Bus(2));
    EXPECT_EQ(Data().PropVip(), 0);
}

TEST_F(PropsTest, TheUnlockOpensSpotsUpToSevenAndABoughtPackClosesItsShop) {
    RoomInfo* room = Build(2, {}, {});
    room->UseProps(PropTypeEnum::Unlock, false);
    EXPECT_EQ(room->ParkNum, 5);
    EXPECT_EQ(room->ParkList[4]->State, ItemState::CanUse);
    // The pack asks for five more spots while five are open. The total stops at 7, not 10.
    room->IapUseUnlock(5);
    EXPECT_EQ(room->ParkNum, 7);
    EXPECT_EQ(shown->Count(SendType::CloseShopUnlock), 1);
    // At the limit a further unlock changes nothing, and it does not open the VIP spot instead.
    room->UseUnlock(nullptr);
    EXPECT_EQ(room->ParkNum, 7);
    EXPECT_EQ(room->GetVipPark()->State, ItemState::Lock);
}

TEST_F(PropsTest, TheTurboCountsDownAMinuteAndEnds) {
    RoomInfo* room = Build(2, {}, {});
    Data().SetPropTurbo(1);
    std::vector<int> counts;
    BroadcastCallBack cb(this, 7, [&](const MsgArgs& a) { counts.push_back(MsgArg<int>(a, 0)); });
    Send::RegisterMsg(SendType::TurboCountdown, cb);
    room->UseProps(PropTypeEnum::Turbo, false);
    EXPECT_TRUE(room->turboStart);
    EXPECT_EQ(Data().PropTurbo(), 0);
    // The two ticks add up to 60.1 seconds, so the end must fall between 59.9 and 60.1.
    Tick(59.9f);
    EXPECT_TRUE(room->turboStart);
    Tick(0.2f);
    EXPECT_FALSE(room->turboStart);
    // Both ends are reported, 60 at the start and 0 at the finish, which gives 61 messages for 60
    // seconds.
    ASSERT_EQ(counts.size(), 61u);
    for (int i = 0; i <= 60; ++i) EXPECT_EQ(counts[i], 60 - i);
}

}  // namespace kerbside::test

namespace kerbside::test {

// One full use of a prop on a sub-level that keeps it usable: the VIP bus is lifted and leaves
// again, the shuffle's animation ends, the sort's animation ends.
void UseOnce(RoomInfo* room, PropTypeEnum kind, int round) {
    room->UseProps(kind, false);
    // The mode is VIP only if the use was accepted, so a refused round taps no bus.
    if (kind == PropTypeEnum::VIP && RoomMgr::Instance().OperateMode == OperateModeEnum::VIP) {
        // Rounds count from 0 and bus ids from 1, so each round lifts a bus that has not been used
        // yet.
        BusInfo* bus = room->GetBus(round + 1);
        room->VipClickBus(bus);
        bus->ChangeStatus(BusStatus::Leaving);
        // This frees the VIP spot. If it stayed occupied, the next round's tap would be cancelled
        // and the count would stop short of three.
        room->ParkComplete(bus);
    }
    if (kind == PropTypeEnum::Refesh) RoomMgr::Instance().ReleaseOperate(OperateHolder::Shuffle);
    if (kind == PropTypeEnum::Sort) room->SortEnd();
}

class PropLimitTest : public HandBuiltTest, public ::testing::WithParamInterface<PropTypeEnum> {};

// Runs once per kind. Three uses bring the stock from 10 to 7 for all of them; the fourth
// separates them, since the turbo drops to 6 and the others are refused at 7.
TEST_P(PropLimitTest, VipSortAndShuffleServeThreeTimesASubLevelAndTheTurboIsNotCounted) {
    const PropTypeEnum kind = GetParam();
    // Six equal buses give the shuffle partners of one size and the VIP rounds a fresh waiting bus
    // each time.
    RoomInfo* room =
        Build(2, std::vector<HandBus>(6, {RED, BusType::Medium}), {BLUE, RED, BLUE, RED});
    Data().PropNumChange(kind, 10);
    for (int round = 0; round < 3; ++round) UseOnce(room, kind, round);
    EXPECT_EQ(Data().GetPropNum(kind), 7);
    UseOnce(room, kind, 3);
    const bool counted = kind != PropTypeEnum::Turbo;
    EXPECT_EQ(Data().GetPropNum(kind), counted ? 7 : 6);
    // A turbo use is never added to the use count, so it reads 0 even after four uses.
    EXPECT_EQ(room->GetPropUse(kind), counted ? 3 : 0);
    EXPECT_EQ(shown->TipCount("Insufficient Props"), 0);  // refused without a word
    EXPECT_EQ(RoomMgr::Instance().OperateMode, OperateModeEnum::Default);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PropLimitTest,
                         ::testing::Values(PropTypeEnum::VIP, PropTypeEnum::Sort,
                                           PropTypeEnum::Refesh, PropTypeEnum::Turbo),
                         [](const ::testing::TestParamInfo<PropTypeEnum>& i) {
                             // The kind becomes part of the test name, so a failure shows which
                             // prop broke.
                             return EnumName(i.param);
                         });

}  // namespace kerbside::test
