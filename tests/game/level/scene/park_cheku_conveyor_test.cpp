// Spots, garages and the belt played through the real scene: the advert unlock of a locked spot
// (and the stale record of a sub-level that is gone), a garage releasing its buses one by one,
// and belt buses that are caught when they pass a free way.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/base/game_global_mgr.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/cheku_view.h"
#include "game/level/scene/conveyor_view.h"
#include "game/level/scene/park_mono.h"
#include "game/level/scene/park_view.h"
#include "game/level/scene/room_view.h"
#include "tests/game/level/scene/scene_test_env.h"

namespace kerbside::test {
namespace {

class SpotGarageBeltTest : public SceneTest {
protected:
    glm::vec2 ScreenPointOfSign(const ParkView* spot) const {
        glm::vec3 world = spot->collider->WorldCenter();
        glm::vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        return glm::vec2(s.x, s.y);
    }
    int UnlockedNormalSpots() const {
        int n = 0;
        for (const auto& p : Room()->ParkList)
            if (p->Type == ParkType::Normal && p->State != ItemState::Lock) ++n;
        return n;
    }
    std::string Label(engine::Text* text) const {
        return text ? text->GetText() : std::string("<none>");
    }
};

TEST_F(SpotGarageBeltTest, TappingALockedSpotWatchesTheAdvertAndOpensThatSpot) {
    StartScene();
    EnterScene(3);
    ParkView* spot5 = Spot(5);
    ASSERT_NE(spot5, nullptr);
    ASSERT_TRUE(spot5->adsTR->gameObject().ActiveSelf());
    EXPECT_EQ(Label(spot5->txtAds), "UNLOCK");
    TapAt(ScreenPointOfSign(spot5));
    Frame();
    EXPECT_EQ(Room()->ParkList[5]->State, ItemState::Lock) << "the spot opens once it was watched";
    // The advert plays to its end and pays a moment after it closed.
    EXPECT_TRUE(RunUntil([&] { return Room()->ParkList[5]->State == ItemState::CanUse; }, 2.f));
    EXPECT_EQ(Room()->ParkNum, RoomInfo::PARK_INIT_UNLOCK + 1);
    EXPECT_FALSE(spot5->adsTR->gameObject().ActiveSelf());
    EXPECT_FALSE(spot5->collider->Enabled());
    // The sign of an unlocked spot takes no taps: another tap there changes nothing.
    TapAt(ScreenPointOfSign(spot5));
    EXPECT_EQ(Room()->ParkNum, RoomInfo::PARK_INIT_UNLOCK + 1);
    EXPECT_EQ(Room()->ParkList[4]->State, ItemState::Lock);
}

TEST_F(SpotGarageBeltTest, AnAdvertClosedBeforeItsEndOpensNoSpot) {
    for (AdMode mode : {AdMode::Skip, AdMode::FailShow}) {
        StartGame([mode](HostOptions& o) { o.adMode = mode; });
        EnterScene(3);
        ParkView* spot5 = Spot(5);
        ASSERT_NE(spot5, nullptr);
        {
            engine::LogCapture quiet;
            TapAt(ScreenPointOfSign(spot5));
            RunSeconds(1.f);
        }
        EXPECT_EQ(Room()->ParkList[5]->State, ItemState::Lock) << AdModeName(mode);
        EXPECT_EQ(Room()->ParkNum, RoomInfo::PARK_INIT_UNLOCK) << AdModeName(mode);
        EXPECT_TRUE(spot5->adsTR->gameObject().ActiveSelf()) << AdModeName(mode);
        StopGame();
    }
}

TEST_F(SpotGarageBeltTest, AnAdvertThatEndsAfterTheLevelChangedOpensNothing) {
    StartScene();
    EnterScene(3);
    ParkMono* mono = Spot(5)->parkMono;
    ASSERT_NE(mono, nullptr);
    const UnlockRequest stale = mono->CaptureRequest();
    // The player has gone on to another level by the time the advert pays.
    EnterScene(4);
    ASSERT_EQ(Room()->Level, 4);
    engine::LogCapture log;
    mono->SuccessAD(stale);
    EXPECT_TRUE(log.ContainsPart("the advert's level is gone"));
    EXPECT_EQ(Room()->ParkNum, RoomInfo::PARK_INIT_UNLOCK);
    EXPECT_EQ(UnlockedNormalSpots(), RoomInfo::PARK_INIT_UNLOCK);
}

TEST_F(SpotGarageBeltTest, AnAdvertThatEndsAfterTheSubLevelChangedOpensTheFirstLockedSpot) {
    GameGlobalMgr::Instance().NoHintWin = true;
    for (int sub : {1, 2}) {
        LevelMap map;
        map.LevelID = 2;
        map.LevelSubID = sub;
        map.Normal.push_back(LotBus(-2.f, 0.f, 90.f, ColorEnum::Color_1));
        map.Normal.push_back(LotBus(2.f, 0.f, 90.f, ColorEnum::Color_2));
        UseLayout(map);
    }
    StartScene();
    EnterScene(2);
    ParkMono* mono = Spot(6)->parkMono;
    ASSERT_NE(mono, nullptr);
    const UnlockRequest stale = mono->CaptureRequest();
    ASSERT_EQ(stale.spot, Room()->ParkList[6].get());
    // The lot is won while the advert plays: the model moves on to sub-level 2.
    Room()->SubLevelPass();
    ASSERT_EQ(Room()->SubLv, 2);
    engine::LogCapture log;
    mono->SuccessAD(stale);
    EXPECT_TRUE(log.ContainsPart("belongs to a sub-level that is gone"));
    EXPECT_EQ(Room()->ParkList[4]->State, ItemState::CanUse) << "the first locked spot opens";
    EXPECT_EQ(Room()->ParkList[6]->State, ItemState::Lock);
    EXPECT_EQ(Room()->ParkNum, RoomInfo::PARK_INIT_UNLOCK + 1);
    EXPECT_FALSE(Spot(4)->adsTR->gameObject().ActiveSelf());
    // A request of the current sub-level opens the very spot asked for.
    mono->SuccessAD(mono->CaptureRequest());
    EXPECT_EQ(Room()->ParkList[6]->State, ItemState::CanUse);
    EXPECT_EQ(Room()->ParkList[5]->State, ItemState::Lock);
}

TEST_F(SpotGarageBeltTest, AGarageReleasesItsBusesOneByOneAndCountsThoseInside) {
    LevelMap map;
    map.LevelID = 7;
    map.LevelSubID = 1;
    map.Normal.push_back(LotBus(3.f, 0.f, 90.f, ColorEnum::Color_2));
    ChekuAttr garage;
    for (int i = 0; i < 3; ++i) garage.BusList.push_back(LotBus(0.f, 0.f, 0.f, ColorEnum::Color_1));
    map.Cheku.push_back(garage);
    UseLayout(map);
    StartScene();
    EnterScene(7);
    RoomView* view = View();
    ASSERT_EQ(view->chekuTRDic.size(), 1u);
    ChekuView* cheku = view->chekuTRDic.begin()->second;
    ASSERT_EQ(cheku->BusList.size(), 3u);
    EXPECT_EQ(Label(cheku->txtNum), "2");
    EXPECT_TRUE(Bus(2)->ItemGO->ActiveSelf());
    EXPECT_FALSE(Bus(3)->ItemGO->ActiveSelf());
    EXPECT_EQ(Room()->GetBus(2)->Place, PlaceEnum::Cheku);
    RunSeconds(0.6f);

    ASSERT_TRUE(TapBus(2));
    Frame();
    EXPECT_EQ(Room()->GetBus(2)->Status, BusStatus::Move);
    EXPECT_EQ(Label(cheku->txtNum), "1");
    ASSERT_EQ(cheku->BusList.front(), Bus(3));
    EXPECT_TRUE(Bus(3)->ItemGO->ActiveSelf());
    RunSeconds(0.6f);  // the next bus has come out of the garage
    ASSERT_TRUE(TapBus(3));
    Frame();
    EXPECT_EQ(Room()->GetBus(3)->Status, BusStatus::Move);
    EXPECT_EQ(Label(cheku->txtNum), "0");
    RunSeconds(0.6f);
    ASSERT_TRUE(TapBus(4));
    Frame();
    EXPECT_EQ(Room()->GetBus(4)->Status, BusStatus::Move);
    EXPECT_EQ(Label(cheku->txtNum), "0");
    EXPECT_TRUE(cheku->BusList.empty());
    EXPECT_TRUE(RunUntil([&] {
        return Room()->GetBus(4)->Status == BusStatus::Parking ||
               Room()->GetBus(4)->Status == BusStatus::Full ||
               Room()->GetBus(4)->Status == BusStatus::Leave;
    }));
}

TEST_F(SpotGarageBeltTest, ABeltBusBouncesWhereItsWayIsBlockedAndIsCaughtWhereItIsFree) {
    LevelMap map;
    map.LevelID = 8;
    map.LevelSubID = 1;
    // A lot bus standing across the belt buses' way at x = -3 (heading left: its length along x).
    map.Normal.push_back(LotBus(-3.f, 0.f, 0.f, ColorEnum::Color_2, BusType::Medium));
    for (int i = 0; i < 3; ++i) map.Conveyor.push_back(LotBus(0.f, 0.f, 0.f, ColorEnum::Color_3));
    UseLayout(map);
    StartScene();
    EnterScene(8);
    WaitUntilPlayable();  // level 8 presents its new prop first
    RoomView* view = View();
    ConveyorView* belt = view->conveyorView;
    ASSERT_NE(belt, nullptr);
    EXPECT_TRUE(belt->isStart);
    EXPECT_EQ(Label(belt->txtNum), "3");
    // The back road's collider is off on a belt level.
    EXPECT_FALSE(view->backRoadBG->gameObject().GetComponent<engine::BoxCollider>()->Enabled());
    BusView* bus = Bus(2);
    auto x = [bus] { return bus->Trans->Position().x; };
    ASSERT_TRUE(RunUntil([&] { return x() < -2.9f && x() > -3.3f; }));
    ASSERT_TRUE(TapBus(2));
    EXPECT_EQ(Room()->GetBus(2)->Status, BusStatus::Wait) << "blocked: the model hears nothing";
    EXPECT_FALSE(belt->isStart);
    ASSERT_TRUE(RunUntil([&] { return belt->isStart; }, 3.f))
        << "the belt runs again after the bounce";
    EXPECT_EQ(Room()->GetBus(2)->Status, BusStatus::Wait);

    // Once round the belt again, tapped where nothing stands in its way.
    ASSERT_TRUE(RunUntil([&] { return x() < 2.f && x() > 1.5f; }, 15.f));
    ASSERT_TRUE(TapBus(2));
    EXPECT_EQ(Room()->GetBus(2)->Status, BusStatus::Move);
    EXPECT_FALSE(belt->isStart) << "the belt waits until the bus has reached the top road";
    ASSERT_TRUE(RunUntil([&] { return belt->isStart; }, 5.f));
    EXPECT_EQ(belt->BusList.size(), 2u);
    EXPECT_EQ(Label(belt->txtNum), "2");
    EXPECT_TRUE(RunUntil([&] { return Room()->GetBus(2)->Status != BusStatus::Move; }, 10.f));
}

TEST_F(SpotGarageBeltTest, TheBeltCyclesItsLineAndStopsNest) {
    LevelMap map;
    map.LevelID = 8;
    map.LevelSubID = 1;
    map.Normal.push_back(LotBus(-3.f, 0.f, 0.f, ColorEnum::Color_2));
    for (int i = 0; i < 3; ++i) map.Conveyor.push_back(LotBus(0.f, 0.f, 0.f, ColorEnum::Color_3));
    UseLayout(map);
    StartScene();
    EnterScene(8);
    ConveyorView* belt = View()->conveyorView;
    ASSERT_NE(belt, nullptr);
    const float startX = belt->PointStart->Position().x;
    const float endX = belt->PointEnd->Position().x;
    std::vector<BusView*> line = belt->BusList;
    // Set up 1.3 apart from "Start".
    for (size_t i = 0; i < line.size(); ++i)
        EXPECT_NEAR(line[i]->Trans->Position().x,
                    startX + ConveyorView::SPACE * static_cast<float>(i) -
                        ConveyorView::BELT_SPEED * SceneTest::FRAME,
                    0.05f);
    // The first bus about to pass "End" goes round behind the last one.
    line[0]->SetPosition(glm::vec3(endX + 0.01f, 0.f, line[0]->Trans->Position().z));
    const float lastX = line[2]->Trans->Position().x;
    belt->Update(0.1f);
    EXPECT_NEAR(line[0]->Trans->Position().x, std::max(lastX + ConveyorView::SPACE, startX), 1e-3f);
    // Two stops need two starts.
    belt->Stop();
    belt->Stop();
    belt->Start(true);
    EXPECT_FALSE(belt->isStart);
    const float before = line[1]->Trans->Position().x;
    belt->Update(0.5f);
    EXPECT_EQ(line[1]->Trans->Position().x, before);
    belt->Start(true);
    EXPECT_TRUE(belt->isStart);
    belt->Update(0.5f);
    EXPECT_NEAR(line[1]->Trans->Position().x, before - ConveyorView::BELT_SPEED * 0.5f, 1e-3f);
}

}  // namespace
}  // namespace kerbside::test
