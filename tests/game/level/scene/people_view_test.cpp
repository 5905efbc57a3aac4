// The drawn passenger queue on real levels, played through taps: slots, walks to seats, gaps
// closing, the VIP bus boarding from anywhere in the queue, the sort shuffle and the bubbles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/base/send.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/copter_view.h"
#include "game/level/scene/emoji_view.h"
#include "game/level/scene/park_view.h"
#include "game/level/scene/people_view.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/room_view_mgr.h"
#include "tests/game/level/scene/scene_test_env.h"

namespace kerbside::test {
namespace {

class PeopleViewTest : public SceneTest {
protected:
    // Counts a message while the test runs.
    int* Count(SendType type) {
        counters.push_back(std::make_unique<int>(0));
        int* c = counters.back().get();
        Send::RegisterMsg(type, BroadcastCallBack(c, 0, [c](const MsgArgs&) { ++*c; }));
        return c;
    }

    glm::vec3 Anchor(int i) const {
        return View()->peoplePointList[static_cast<size_t>(i)]->Position();
    }
    // Where slot k of the queue lies.
    glm::vec3 SlotPoint(int k) const {
        if (k <= RoomView::HORIZ_NUM)
            return Anchor(2) + glm::vec3(RoomView::PEOPLE_SPACE * k, 0.f, 0.f);
        return Anchor(1) + glm::vec3(0.f, 0.f, RoomView::PEOPLE_SPACE * (k - RoomView::HORIZ_NUM));
    }
    PeopleView* ViewOf(PeopleInfo* info) const { return View()->peopleViewDic.Get(info); }

    // A waiting bus whose way is free, of the head passenger's colour if `headColour`.
    BusView* FreeBus(bool headColour) const {
        RoomInfo* room = Room();
        for (const auto& [id, info] : room->BusDic) {
            BusView* bus = View()->GetBusView(info.get());
            if (!bus || info->Status != BusStatus::Wait || bus->IsHide || bus->GetCanMoveNum() <= 0)
                continue;
            if (headColour && info->Color != room->PeopleList.front()->Color) continue;
            return bus;
        }
        return nullptr;
    }

    // Every drawn waiting passenger stands in its slot, in queue order, and stands still.
    void ExpectQueueInSlots() const {
        RoomView* view = View();
        int k = 0;
        for (PeopleInfo* info : view->peopleCopyList) {
            if (k >= RoomView::LIST_MAX) {
                EXPECT_EQ(ViewOf(info), nullptr)
                    << "passenger " << k << " is beyond the drawn part";
                continue;
            }
            PeopleView* p = ViewOf(info);
            if (!p) {
                ADD_FAILURE() << "passenger " << k << " has no figure";
                ++k;
                continue;
            }
            EXPECT_EQ(p->Index, k);
            EXPECT_FALSE(p->IsMoving);
            EXPECT_LT(glm::distance(p->Trans->Position(), SlotPoint(k)), 1e-3f) << "slot " << k;
            ++k;
        }
    }

    std::vector<std::unique_ptr<int>> counters;
};

TEST_F(PeopleViewTest, TheQueueStreamsOutAndFillsTwentyFiveSlotsAroundTheCorner) {
    StartScene();
    EnterScene(2);
    RoomView* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->peoplePointList.size(), 3u);
    ASSERT_GT(Room()->PeopleList.size(), static_cast<size_t>(RoomView::LIST_MAX));
    EXPECT_EQ(view->peopleViewDic.size(), static_cast<size_t>(RoomView::LIST_MAX));
    // The room's anchors put slot 15 on the corner, where the line turns.
    EXPECT_LT(glm::distance(SlotPoint(RoomView::HORIZ_NUM), Anchor(1)), 1e-3f);
    // They stream out one behind the other: right after set-up only the first few have left.
    int left = 0;
    for (auto& [info, p] : view->peopleViewDic)
        if (glm::distance(p->Trans->Position(), Anchor(0)) > 1e-3f) ++left;
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 5);
    RunSeconds(4.f);
    ExpectQueueInSlots();
    // Standing figures face along the way they came and show their colour.
    PeopleInfo* head = view->peopleCopyList.front();
    EXPECT_EQ(ViewOf(head)->peopleMR->material,
              RoomViewMgr::Instance().GetColorMaterial(head->Color));
    EXPECT_EQ(ViewOf(head)->anim->GetInteger("State"), 0);
}

TEST_F(PeopleViewTest, PassengersWalkToTheirSeatsSitDownAndTheGapsClose) {
    StartScene();
    EnterScene(2);
    RunSeconds(4.f);
    int* seated = Count(SendType::PeopleInBus);
    RoomInfo* room = Room();
    const int curBefore = room->CurNum;
    BusView* bus = FreeBus(true);
    ASSERT_NE(bus, nullptr) << "level 2 has a free bus of the head's colour";
    const int seats = static_cast<int>(bus->Type);
    const ColorEnum colour = bus->BusInfo->Color;
    // The riders: the first `seats` passengers of the bus's colour at the front of the queue.
    std::vector<PeopleInfo*> riders;
    for (PeopleInfo* p : room->PeopleList) {
        if (p->Color != colour) break;
        riders.push_back(p);
        if (static_cast<int>(riders.size()) == seats) break;
    }
    ASSERT_FALSE(riders.empty());
    PeopleInfo* firstStayer = room->PeopleList[riders.size()];
    PeopleView* stayerView = ViewOf(firstStayer);
    ASSERT_NE(stayerView, nullptr);
    PeopleInfo* undrawn = room->PeopleList[RoomView::LIST_MAX];
    ASSERT_EQ(ViewOf(undrawn), nullptr);

    ASSERT_TRUE(TapBus(bus->BusInfo->ID));
    ASSERT_TRUE(RunUntil([&] { return *seated >= static_cast<int>(riders.size()); }, 20.f));
    // Each rider sits in its own seat inside the bus, and the model counted every one.
    for (PeopleInfo* p : riders) {
        PeopleView* v = ViewOf(p);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Stage, PeopleStage::InBus);
        EXPECT_EQ(v->Trans->Parent(), bus->PeopleParent);
        EXPECT_EQ(v->anim->GetInteger("State"), 2);
        int seat = 0;
        for (const auto& [q, s] : p->InBusInfo->PeopleSeatDic)
            if (q == p) seat = s;
        EXPECT_LT(glm::distance(v->Trans->Position(), bus->GetSeatPoint(seat)), 1e-3f);
    }
    EXPECT_EQ(room->CurNum, curBefore - static_cast<int>(riders.size()));
    EXPECT_EQ(View()->PeopleMoving, 0);
    EXPECT_EQ(View()->PeopleMoveOrder, 0);
    // The queue moved up: whoever stood behind the riders is now at the head, and the drawn part
    // reached back one passenger per boarding.
    RunSeconds(2.f);
    EXPECT_EQ(View()->peopleCopyList.front(), firstStayer);
    EXPECT_EQ(stayerView->Index, 0);
    EXPECT_NE(ViewOf(undrawn), nullptr);
    ExpectQueueInSlots();
    // A full bus leaves; its riders' figures go back to the idle list, hidden.
    if (seats == static_cast<int>(riders.size())) {
        ASSERT_TRUE(RunUntil(
            [&] { return bus->BusInfo == nullptr || bus->BusInfo->Status == BusStatus::Leave; },
            20.f));
        RunSeconds(0.5f);
        for (PeopleInfo* p : riders) EXPECT_EQ(ViewOf(p), nullptr);
        const auto& idle = View()->peopleWaitList;
        EXPECT_GE(idle.size(), riders.size());
        for (PeopleView* v : idle) {
            EXPECT_FALSE(v->ItemGO->ActiveSelf());
            EXPECT_EQ(v->State, ItemState::CanUse);
        }
    }
}

TEST_F(PeopleViewTest, AHeadWithoutAParkedBusDoesNotWalk) {
    StartScene();
    EnterScene(2);
    RunSeconds(4.f);
    int* checks = Count(SendType::CheckGameOver);
    PeopleInfo* head = View()->peopleCopyList.front();
    const glm::vec3 before = ViewOf(head)->Trans->Position();
    // A boarding step with nobody to board only asks the model to judge the level.
    Send::SendMsg(SendType::GetOnTheBusView);
    RunSeconds(1.f);
    EXPECT_EQ(*checks, 1);
    EXPECT_EQ(View()->peopleCopyList.front(), head);
    EXPECT_LT(glm::distance(ViewOf(head)->Trans->Position(), before), 1e-4f);
    ExpectQueueInSlots();
}

TEST_F(PeopleViewTest, TheVipBusTakesItsPassengersFromAnywhereInTheQueueAndTheRestCloseUp) {
    StartScene();
    EnterScene(2);
    RunSeconds(4.f);
    RoomInfo* room = Room();
    // A waiting bus whose colour the head does not have: its riders stand further back.
    BusView* bus = nullptr;
    for (const auto& [id, info] : room->BusDic) {
        BusView* b = View()->GetBusView(info.get());
        if (b && info->Status == BusStatus::Wait && !b->IsHide && !b->IsAmbulance() &&
            info->Color != room->PeopleList.front()->Color)
            bus = b;
    }
    ASSERT_NE(bus, nullptr);
    std::vector<PeopleInfo*> riders;
    for (PeopleInfo* p : room->PeopleList)
        if (p->Color == bus->BusInfo->Color &&
            static_cast<int>(riders.size()) < static_cast<int>(bus->Type))
            riders.push_back(p);
    ASSERT_FALSE(riders.empty());
    std::vector<PeopleInfo*> stayers;
    for (PeopleInfo* p : room->PeopleList)
        if (std::find(riders.begin(), riders.end(), p) == riders.end()) stayers.push_back(p);
    int* seated = Count(SendType::PeopleInBus);
    int* vipBoard = Count(SendType::GetOnVipBusView);

    room->UseVip();
    ASSERT_EQ(RoomMgr::Instance().OperateMode, OperateModeEnum::VIP);
    ASSERT_TRUE(TapBus(bus->BusInfo->ID));
    // The helicopter lifts the bus into the VIP spot; then the riders walk, all at once.
    ASSERT_TRUE(RunUntil([&] { return *vipBoard > 0; }, 30.f)) << "the helicopter set the bus down";
    EXPECT_TRUE(bus->CheckInPark());
    EXPECT_EQ(bus->Trans->Parent(), bus->originParent);
    EXPECT_EQ(View()->PeopleMoving, static_cast<int>(riders.size()));
    ASSERT_TRUE(RunUntil([&] { return *seated >= static_cast<int>(riders.size()); }, 20.f));
    for (PeopleInfo* p : riders) EXPECT_EQ(p->InBusInfo, bus->BusInfo);
    // Nobody else left; the others kept their order and closed up.
    RunSeconds(3.f);
    ASSERT_GE(View()->peopleCopyList.size(), std::min<size_t>(stayers.size(), 1));
    for (size_t i = 0; i < std::min(View()->peopleCopyList.size(), stayers.size()); ++i)
        EXPECT_EQ(View()->peopleCopyList[i], stayers[i]);
    ExpectQueueInSlots();
    // The helicopter has gone home, hidden, ready for the next flight.
    RunSeconds(3.f);
    ASSERT_NE(View()->copterView, nullptr);
    EXPECT_EQ(View()->copterView->state, ItemState::CanUse);
    EXPECT_FALSE(View()->copterView->ItemGO->ActiveSelf());
}

TEST_F(PeopleViewTest, PathsToASlotTurnAtTheCornerOnlyWhenComingDownTheLine) {
    StartScene();
    EnterScene(2);
    RunSeconds(4.f);
    RoomView* view = View();
    PeopleView* p = ViewOf(view->peopleCopyList[3]);
    const glm::vec3 corner = Anchor(1);
    const struct {
        glm::vec3 from;
        int slot;
        std::vector<glm::vec3> via;  // after the start point
    } cases[] = {
        // On the line already: straight along it, either way.
        {SlotPoint(3), 15, {SlotPoint(15)}},
        {SlotPoint(15), 2, {SlotPoint(2)}},
        // On the way down: to a slot of the line through the corner...
        {SlotPoint(16), 15, {corner, SlotPoint(15)}},
        {SlotPoint(24), 0, {corner, SlotPoint(0)}},
        // ...but straight down to a slot that is still on the way down.
        {SlotPoint(24), 16, {SlotPoint(16)}},
    };
    for (const auto& c : cases) {
        p->SetPos(c.from);
        std::vector<glm::vec3> path = view->PeoplePathCreate(c.slot, p);
        ASSERT_EQ(path.size(), c.via.size() + 1) << "to slot " << c.slot;
        EXPECT_LT(glm::distance(path[0], c.from), 1e-4f);
        for (size_t i = 0; i < c.via.size(); ++i)
            EXPECT_LT(glm::distance(path[i + 1], c.via[i]), 1e-4f);
    }
    // Slot 16 lies one step past the corner on the way down.
    EXPECT_LT(glm::distance(SlotPoint(16), corner + glm::vec3(0.f, 0.f, RoomView::PEOPLE_SPACE)),
              1e-4f);
}

TEST_F(PeopleViewTest, PassengersWalkTwiceAsFastWhileTheTurboRuns) {
    StartScene();
    EnterScene(2);
    RunSeconds(4.f);
    PeopleView* p = ViewOf(View()->peopleCopyList[5]);
    for (bool turbo : {false, true}) {
        Room()->turboStart = turbo;
        const glm::vec3 from = SlotPoint(5);
        const glm::vec3 to = from + glm::vec3(2.2f, 0.f, 0.f);  // 0.2 s at 11 a second
        p->SetPos(from);
        p->DOPath({from, to}, 0.f, nullptr);
        RunSeconds(0.15f);
        EXPECT_EQ(p->IsMoving, !turbo) << "turbo " << turbo;
        RunSeconds(0.1f);
        EXPECT_FALSE(p->IsMoving);
        EXPECT_LT(glm::distance(p->Trans->Position(), to), 1e-3f);
    }
}

TEST_F(PeopleViewTest, SpotBubblesShowOnlyOverBusesWithPassengers) {
    StartScene();
    EnterScene(2);
    RoomView* view = View();
    RoomInfo* room = Room();
    // A bus stands in spot 1 with one passenger given; spot 0 holds a bus with nobody yet.
    BusInfo* riding = room->GetBus(1);
    BusInfo* empty = room->GetBus(2);
    room->ParkList[1]->BusInfo = riding;
    room->ParkList[0]->BusInfo = empty;
    riding->seatNum = 1;
    view->CoEmojiPark();
    RunSeconds(RoomView::EMOJI_TIME * 40.f);
    ParkView* withRider = Spot(1);
    ASSERT_NE(withRider->TempEmoji, nullptr) << "forty rounds at three in ten each";
    EXPECT_EQ(Spot(0)->TempEmoji, nullptr);
    EmojiView* bubble = withRider->TempEmoji;
    EXPECT_TRUE(bubble->Type == EmojiType::Happy2 || bubble->Type == EmojiType::Laugh2);
    // High over its own spot, whatever the angle of the bay.
    const glm::vec3 at = withRider->Trans->Position();
    EXPECT_LT(glm::distance(bubble->Trans->Position(), glm::vec3(at.x + 0.3f, 4.f, at.z - 2.4f)),
              1e-3f);
    for (auto& e : view->emojiList) {
        if (e->Type == EmojiType::Happy2 || e->Type == EmojiType::Laugh2) {
            EXPECT_LT(std::fabs(e->Trans->Position().x - (at.x + 0.3f)), 1e-3f);
        }
    }
    room->ParkList[1]->BusInfo = nullptr;
    room->ParkList[0]->BusInfo = nullptr;
}

TEST_F(PeopleViewTest, SortShuffleEndsAfterOneSecondAndHandsPlayBack) {
    StartScene();
    EnterScene(2);
    RunSeconds(4.f);
    RoomInfo* room = Room();
    int* sortEnd = Count(SendType::SortEnd);
    int* boarding = Count(SendType::GetOnTheBus);
    room->UseProps(PropTypeEnum::Sort, true);
    ASSERT_TRUE(room->isSorting);
    // The figures flicker through colours with their sparkle on...
    PeopleView* head = ViewOf(View()->peopleCopyList.front());
    ASSERT_NE(head, nullptr);
    RunSeconds(0.5f);
    EXPECT_TRUE(head->shinyPS->gameObject().ActiveSelf());
    EXPECT_EQ(*sortEnd, 0);
    RunSeconds(0.45f);
    EXPECT_EQ(*sortEnd, 0) << "not before one second";
    RunSeconds(0.1f);
    // ...and one second after the start the first of them hands play back, exactly once.
    EXPECT_EQ(*sortEnd, 1);
    EXPECT_EQ(*boarding, 1);
    EXPECT_FALSE(room->isSorting);
    RunSeconds(0.5f);
    EXPECT_EQ(*sortEnd, 1);
    for (auto& [info, p] : View()->peopleViewDic) {
        EXPECT_EQ(p->peopleMR->material, RoomViewMgr::Instance().GetColorMaterial(info->Color));
        EXPECT_FALSE(p->shinyPS->gameObject().ActiveSelf());
    }
}

TEST_F(PeopleViewTest, SortWithNobodyWaitingEndsAtOnce) {
    StartScene();
    EnterScene(2);
    int* sortEnd = Count(SendType::SortEnd);
    for (auto& [info, p] : View()->peopleViewDic) p->Stage = PeopleStage::ToBus;
    View()->UseSortView();
    EXPECT_EQ(*sortEnd, 1);
}

TEST_F(PeopleViewTest, TheNextLevelReusesThePassengerFigures) {
    StartScene();
    EnterScene(2);
    RunSeconds(1.f);
    const size_t made = View()->peopleViewStore.size();
    ASSERT_EQ(made, static_cast<size_t>(RoomView::LIST_MAX));
    Send::SendMsg(SendType::RoomViewClear);
    Frame();
    // Cleared: every figure is idle, hidden and back where it was made.
    EXPECT_TRUE(View()->peopleViewDic.empty());
    EXPECT_EQ(View()->peopleWaitList.size(), made);
    for (PeopleView* p : View()->peopleWaitList) {
        EXPECT_FALSE(p->ItemGO->ActiveSelf());
        EXPECT_EQ(p->Trans->Parent(), p->originParent);
        EXPECT_EQ(p->PeopleInfo, nullptr);
        EXPECT_FALSE(p->IsMoving);
    }
    EnterScene(3);
    EXPECT_EQ(View()->peopleViewStore.size(),
              std::max(made, std::min<size_t>(Room()->PeopleList.size(), RoomView::LIST_MAX)));
    RunSeconds(4.f);
    ExpectQueueInSlots();
}

TEST_F(PeopleViewTest, BubblesAreReusedByKindAndHideAfterTheirTime) {
    StartScene();
    EnterScene(1);
    RoomView* view = View();
    const size_t before = view->emojiList.size();
    EmojiView* think = view->ShowEmoji(EmojiType::Think, {1.f, 2.5f, 9.f});
    EmojiView* happy = view->ShowEmoji(EmojiType::Happy2, {2.f, 4.f, 7.f});
    ASSERT_NE(think, nullptr);
    ASSERT_NE(happy, nullptr);
    EXPECT_NE(think, happy);
    EXPECT_TRUE(think->ItemGO->ActiveSelf());
    EXPECT_LT(glm::distance(think->Trans->Position(), glm::vec3(1.f, 2.5f, 9.f)), 1e-4f);
    // A second Think while the first shows needs a second bubble.
    EmojiView* think2 = view->ShowEmoji(EmojiType::Think, {3.f, 2.5f, 9.f});
    EXPECT_NE(think2, think);
    // Counted before time runs: the waiting passengers may show bubbles of their own meanwhile.
    EXPECT_EQ(view->emojiList.size(), before + 3);
    RunSeconds(EmojiView::SHOW_TIME - 0.1f);
    EXPECT_EQ(think->State, ItemState::InUse);
    RunSeconds(0.2f);
    EXPECT_EQ(think->State, ItemState::CanUse);
    EXPECT_FALSE(think->ItemGO->ActiveSelf());
    // Idle again: the next Think takes it instead of a new object.
    const size_t made = view->emojiList.size();
    EmojiView* again = view->ShowEmoji(EmojiType::Think, {0.f, 2.5f, 9.f});
    EXPECT_TRUE(again == think || again == think2);
    EXPECT_EQ(view->emojiList.size(), made);
}

}  // namespace
}  // namespace kerbside::test
