// The room view builds real levels from their layout files, keeps its maps, recycles its views,
// slides between sub-levels and answers the sort prop's question.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/text.h"
#include "game/base/game_global_mgr.h"
#include "game/base/object_pool.h"
#include "game/base/tool_mgr.h"
#include "game/data/ref_json_mgr.h"
#include "game/flow/open_level.h"
#include "game/level/scene/bus_meshes.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/car_park.h"
#include "game/level/scene/cheku_view.h"
#include "game/level/scene/conveyor_view.h"
#include "game/level/scene/layout_export.h"
#include "game/level/scene/level_mono.h"
#include "game/level/scene/lot_check.h"
#include "game/level/scene/park_view.h"
#include "game/level/scene/plain_garage.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/room_view_mgr.h"
#include "game/level/scene/scene_layers.h"
#include "game/ui/hint_window.h"
#include "game/ui/main_window.h"
#include "tests/game/level/scene/scene_test_env.h"

namespace kerbside::test {
namespace {

// Checks the level scene against layouts, both the shipped ones and small ones written inside a
// test. A typical test hands over its layouts first, then starts the scene, enters a level and
// reads the result through the current room model and its view; layouts go in before the level
// that uses them is entered, because entering is what builds the buses. RoomViewClear followed by
// one frame ends a level, and several tests hold on to the view across that step to see what is
// kept and what is destroyed. Two tests build views straight from the room templates, with no
// level entered, to measure roads and bays. The later ones turn a lot, export it, or play it
// through taps.
class RoomViewTest : public SceneTest {};

// Takes the remainder by 360 first and then the shorter way round, so the result lies between 0
// and 180 whatever turn the two angles carry. For 350 and 10 the remainder is 340, which gives 20;
// for 540 and 180 it is 0. A plain subtraction would fail headings that are equal but written a
// full turn apart.
float AngleGap(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.f);
    return d > 180.f ? 360.f - d : d;
}

// Compares the built scene with the layout record by record. Bus IDs start at 1 while the layout
// list starts at 0, so entry i belongs to bus i + 1 throughout.
TEST_F(RoomViewTest, RealLevelsBuildEveryBusAtItsLayoutPlaceAndEverySpot) {
    StartScene();
    for (int level : {1, 2, 3}) {
        EnterScene(level);
        RoomInfo* room = Room();
        RoomView* view = View();
        ASSERT_NE(room, nullptr);
        ASSERT_NE(view, nullptr);
        // The layout is looked up by the level the room says it drew, not by the loop's level
        // number, so the comparison holds even where the two differ.
        std::optional<LevelMap> map = RefLevelMap::LoaderLevel(room->RandomLv, room->RandomSubLv);
        ASSERT_TRUE(map.has_value());
        ASSERT_EQ(room->BusDic.size(), map->Normal.size()) << "level " << level;
        ASSERT_EQ(view->busViewDic.size(), map->Normal.size());
        for (size_t i = 0; i < map->Normal.size(); ++i) {
            const BusAttr& attr = map->Normal[i];
            BusView* bus = Bus(static_cast<int>(i) + 1);
            ASSERT_NE(bus, nullptr) << "bus " << i + 1;
            glm::vec3 p = bus->Trans->Position();
            EXPECT_NEAR(p.x, attr.Pos.x, 1e-3f);
            EXPECT_NEAR(p.z, attr.Pos.z, 1e-3f);
            EXPECT_LT(AngleGap(bus->Trans->EulerAngles().y, attr.RotationY), 0.01f);
            EXPECT_EQ(bus->Type, attr.Type);
            EXPECT_EQ(room->GetBus(static_cast<int>(i) + 1)->Color, attr.Color);
            EXPECT_EQ(view->GetBusView(bus->Trans), bus);
            EXPECT_EQ(bus->ItemGO->Layer(), SceneLayers::BUS);
            // Tutorial markers point at their buses.
            if (attr.Guide >= 0) {
                ASSERT_NE(view->LevelMono, nullptr);
                ASSERT_LT(attr.Guide, static_cast<int>(view->LevelMono->GuideList.size()));
                EXPECT_EQ(view->LevelMono->GuideList[static_cast<size_t>(attr.Guide)], bus->Trans);
            }
        }
        // One spot view per model spot, in the model's order; four open, the VIP one hidden.
        ASSERT_EQ(view->parkViewDic.size(), room->ParkList.size());
        // Counts the normal spots that still show their sign. The VIP spot takes the other branch
        // below and must not add to it, or the closing comparison with the number of locked spots
        // would be off by one.
        int shownSigns = 0;
        for (size_t i = 0; i < room->ParkList.size(); ++i) {
            ParkView* spot = Spot(static_cast<int>(i));
            ASSERT_NE(spot, nullptr);
            EXPECT_EQ(spot->ParkInfo, room->ParkList[i].get());
            ASSERT_NE(spot->PointStart, nullptr);
            ASSERT_NE(spot->PointEnd, nullptr);
            if (spot->IsVip()) {
                EXPECT_FALSE(spot->ItemGO->ActiveSelf());
                EXPECT_EQ(view->GetVipParkView(), spot);
            } else if (spot->adsTR->gameObject().ActiveSelf()) {
                ++shownSigns;
                EXPECT_TRUE(spot->collider->Enabled());
            }
        }
        // The spots that are not open at the start are the ones that keep a sign, and each of
        // those needs an enabled collider so that it can be tapped.
        EXPECT_EQ(shownSigns, RoomInfo::PARK_MAX_NUM - RoomInfo::PARK_INIT_UNLOCK);
        EXPECT_GE(view->roadList.size(), 4u);
        // The view's copy holds the whole queue, not only the passengers that have a figure, so it
        // is compared with the model's full list.
        EXPECT_EQ(view->peopleCopyList.size(), room->PeopleList.size());
        // The level has to be cleared before the next round of the loop enters another one; the
        // frame after it lets the clearing finish.
        Send::SendMsg(SendType::RoomViewClear);
        Frame();
    }
}

// Every bus parks at one heading; each bay is painted along it, so a parked bus of every size
// stands inside its own bay lines, clear of the buses in the bays beside it and of the lane along
// the top road that buses back out onto. A bus that ends a leg inside the top road still finds a
// road when it turns up towards the spots.
TEST_F(RoomViewTest, EveryRoomParksBusesInsideTheirBaysAndKeepsTheTopRoadFindable) {
    StartScene();
    const BusType types[] = {BusType::Ambulance, BusType::Small, BusType::Medium, BusType::Large};
    const glm::vec3 dir = HeadingDirection(BusView::PARK_HEADING);
    // A quarter turn of the heading within the ground plane: the dot product is dir.x * dir.z -
    // dir.z * dir.x, which is 0. Together the two vectors give the length and width axes of a
    // parked bus.
    const glm::vec3 across{dir.z, 0.f, -dir.x};
    int rooms = 0;
    for (int id = 1; id <= 40; ++id) {
        const std::string path = "Prefab/Room/Room_" + std::to_string(id);
        // Room numbers may have gaps, so an ID without a template is skipped. The count of rooms
        // checked after the loop keeps the test from passing when none was found at all.
        if (engine::Resources::Resolve(path, {".json"}).empty()) continue;
        ++rooms;
        auto tmpl = engine::Resources::LoadTemplate(path);
        ASSERT_NE(tmpl, nullptr) << path;
        engine::GameObject* object = tmpl->Instantiate(nullptr);
        {
            // The view lives in an inner block so that it is gone before the object it was built
            // on is destroyed below.
            RoomView view(object, id);
            view.InitRoad();
            ASSERT_GE(view.roadList.size(), 4u) << path;
            // Becomes the largest z that any top road box reaches. Roads from index 3 on are the
            // top ones, and the very low start value makes the first box win.
            float laneTop = -1e9f;
            for (size_t r = 3; r < view.roadList.size(); ++r) {
                const auto* box =
                    view.roadList[r]->gameObject().GetComponent<engine::BoxCollider>();
                laneTop = std::max(laneTop, box->WorldCenter().z + 0.5f * box->Size().z);
            }
            std::vector<engine::Transform*> spots;
            for (int spot = 0; spot < RoomInfo::PARK_MAX_NUM; ++spot)
                spots.push_back(object->transform().Find("Mgr/CreatePointController/BusPoint/" +
                                                         std::to_string(spot)));
            // The VIP spot goes in last, so it gets the same bay checks as the others and is
            // compared with the last normal spot as its neighbour.
            spots.push_back(object->transform().Find("Mgr/CreatePointController/VipPoint/0"));
            for (size_t k = 0; k < spots.size(); ++k) {
                engine::Transform* spot = spots[k];
                ASSERT_TRUE(spot && spot->Find("End") && spot->Find("Paint"))
                    << path << " spot " << k;
                const glm::vec3 at = spot->Position();
                // The last leg drives from "End" to the spot nose first.
                EXPECT_GT(glm::dot(glm::normalize(at - spot->Find("End")->Position()), dir),
                          0.9999f)
                    << path << " spot " << k;
                engine::Transform* paint = spot->Find("Paint");
                // The absolute value accepts paint that faces either way along the heading, since
                // the bay lines look the same from both ends.
                EXPECT_GT(std::abs(glm::dot(paint->Forward(), dir)), 0.9999f)
                    << path << " spot " << k;
                for (BusType type : types) {
                    const BusDimensions d = BusSize(type);
                    for (float a : {-0.5f, 0.5f})
                        for (float b : {-0.5f, 0.5f}) {
                            // Factors of -0.5 and 0.5 on length and width give the four corners of
                            // the parked bus, with the spot as its middle. If all four lie inside
                            // the rectangular bay, so does the whole bus.
                            const glm::vec3 corner = at + a * d.length * dir + b * d.width * across;
                            // Brings the corner into the paint's own frame, which takes out the
                            // angle and scale of the bay; the limits can then be fixed numbers for
                            // all rooms.
                            const glm::vec3 local = paint->InverseTransformPoint(corner);
                            // Inside the painted lines (0.7 to each side, 1.6 to the far end, in
                            // the paint's units).
                            EXPECT_TRUE(std::abs(local.x) <= 0.7f && std::abs(local.z) <= 1.6f)
                                << path << " spot " << k << ": a bus of " << static_cast<int>(type)
                                << " crosses its bay lines at " << local.x << "," << local.z;
                            // A large bus driving along the upper edge of the top road sticks out
                            // by half its width, so a parked corner has to stay at least that far
                            // above the edge.
                            EXPECT_GE(corner.z, laneTop + 0.5f * BusSize(BusType::Large).width)
                                << path << " spot " << k
                                << ": a bus backing out along the top road touches it";
                        }
                }
                // Only neighbours in the list are compared. Both buses share one heading, so a gap
                // along either axis is enough to keep them apart: side by side they need a bus
                // width plus 0.1, staggered one behind the other a bus length plus 0.1.
                if (k + 1 < spots.size()) {
                    const glm::vec3 gap = spots[k + 1]->Position() - at;
                    const BusDimensions big = BusSize(BusType::Large);
                    EXPECT_TRUE(std::abs(glm::dot(gap, across)) >= big.width + 0.1f ||
                                std::abs(glm::dot(gap, dir)) >= big.length + 0.1f)
                        << path << ": the buses in spots " << k << " and " << k + 1 << " touch";
                }
            }
            // Legs end on road faces, some of them inside the top road; turned up the screen from
            // there a bus must still meet a top road.
            const auto* top = view.roadList[3]->gameObject().GetComponent<engine::BoxCollider>();
            const glm::vec3 c = top->WorldCenter();
            // Start points run across the road and through its depth. The fractions stop at 0.45
            // of the depth, short of the faces at 0.5, so each ray begins inside the depth of the
            // first top road, where a ray could miss the box it starts in.
            for (float x = -8.f; x <= 8.f; x += 0.8f)
                for (float f : {-0.45f, -0.2f, 0.f, 0.2f, 0.45f}) {
                    engine::RaycastHit hit;
                    const glm::vec3 from{x, 0.45f, c.z + f * top->Size().z};
                    EXPECT_TRUE(engine::Physics::Raycast(from, HeadingDirection(90.f), hit,
                                                         BusView::RAY_LENGTH,
                                                         SceneLayers::Bit(SceneLayers::ROAD)) &&
                                view.RoadIndex(hit.transform) >= 3)
                        << path << ": turning up at " << from.x << "," << from.z
                        << " meets no top road";
                }
        }
        engine::GameObject::DestroyImmediate(object);
    }
    EXPECT_GE(rooms, 1);
}

// Builds a bare room view for each template and checks the nodes the scene looks up by path, then
// the roads as targets for rays. No level is entered, so a fault here belongs to the template and
// not to a layout.
TEST_F(RoomViewTest, EveryRoomHasTheNodesOfTheSceneAndRoadsThatMeetEveryRayOfTheLot) {
    StartScene();
    int rooms = 0;
    for (int id = 1; id <= 40; ++id) {
        const std::string path = "Prefab/Room/Room_" + std::to_string(id);
        if (engine::Resources::Resolve(path, {".json"}).empty()) continue;
        ++rooms;
        auto tmpl = engine::Resources::LoadTemplate(path);
        ASSERT_NE(tmpl, nullptr) << path;
        engine::GameObject* object = tmpl->Instantiate(nullptr);
        // Has to be listening before the view is constructed, because the constructor is what
        // looks up the nodes and logs an error for a missing one.
        engine::LogCapture log;
        {
            RoomView view(object, id);
            EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 0)
                << path << " lacks a node the scene needs";
            view.InitRoad();
            ASSERT_GE(view.roadList.size(), 4u) << path;
            for (engine::Transform* road : view.roadList) {
                EXPECT_EQ(road->gameObject().Layer(), SceneLayers::ROAD) << path;
                EXPECT_NE(road->gameObject().GetComponent<engine::BoxCollider>(), nullptr) << path;
            }
            for (int spot = 0; spot < RoomInfo::PARK_MAX_NUM; ++spot) {
                engine::Transform* node = object->transform().Find(
                    "Mgr/CreatePointController/BusPoint/" + std::to_string(spot));
                ASSERT_NE(node, nullptr) << path << " spot " << spot;
                // The spot view is made directly on the template's node, since no level has been
                // entered that would have made the spot views.
                ParkView park(spot, &node->gameObject());
                EXPECT_TRUE(park.PointStart && park.PointEnd && park.adsTR && park.txtAds &&
                            park.collider)
                    << path;
                // A bus drives along the top road to below its spot's "End".
                engine::RaycastHit hit;
                // The ray starts 3 units below "End" and is 3 long, so it stops level with "End".
                // A hit therefore means that a top road face lies between the two, where a bus
                // coming along the road turns up.
                EXPECT_TRUE(
                    engine::Physics::Raycast(park.PointEnd->Position() + glm::vec3(0, 0.45f, -3.f),
                                             glm::vec3(0, 0, 1), hit, 3.f,
                                             SceneLayers::Bit(SceneLayers::ROAD)) &&
                    view.RoadIndex(hit.transform) >= 3)
                    << path << ": spot " << spot << "'s End is not on the top road";
            }
            // From anywhere on the lot, in every heading, the middle ray ends on one of the roads.
            for (float x = -6.f; x <= 6.f; x += 1.5f)
                for (float z = -7.f; z <= 4.f; z += 1.5f)
                    for (float heading = -180.f; heading < 180.f; heading += 15.f) {
                        // Nine x values, eight z values and 24 headings make 1728 rays for each
                        // room. The first miss ends the test, because the hit's transform is
                        // needed on the next step and means nothing without a hit.
                        engine::RaycastHit hit;
                        ASSERT_TRUE(engine::Physics::Raycast(
                            glm::vec3(x, 0.45f, z), HeadingDirection(heading), hit,
                            BusView::RAY_LENGTH, SceneLayers::Bit(SceneLayers::ROAD)))
                            << path << " at " << x << "," << z << " heading " << heading;
                        EXPECT_TRUE(view.CheckRoadHit(hit.transform));
                    }
        }
        engine::GameObject::DestroyImmediate(object);
    }
    EXPECT_GE(rooms, 1);
}

// Fills in the level numbers and the buses on the lot and leaves the rest of the record at its
// defaults. Tests that need garages or a belt add them to the returned map before handing it over.
LevelMap Layout(int level, int sub, std::vector<BusAttr> lot) {
    LevelMap map;
    map.LevelID = level;
    map.LevelSubID = sub;
    map.Normal = std::move(lot);
    return map;
}

// Follows objects rather than counts alone through a clear: the level object must die, while the
// buses, spots and figures leave the maps and the buses wait for the next level of the same
// building.
TEST_F(RoomViewTest, ClearingParksEveryViewAndTheNextLevelOfTheBuildingReusesThem) {
    UseLayout(Layout(4, 1,
                     {LotBus(-3, 0, 90, ColorEnum::Color_1), LotBus(0, 0, 90, ColorEnum::Color_2),
                      LotBus(3, 0, 90, ColorEnum::Color_3, BusType::Medium)}));
    UseLayout(Layout(
        5, 1, {LotBus(-3, -2, 0, ColorEnum::Color_4), LotBus(3, -2, 180, ColorEnum::Color_5)}));
    StartScene();
    EnterScene(4);
    RoomView* view = View();
    // These references can be asked later whether their object still exists. A raw pointer could
    // not tell a destroyed object from a living one.
    engine::ObjectRef roomObject(view->ItemGO);
    engine::ObjectRef levelObject(view->LevelGO);
    std::vector<engine::ObjectRef> busObjects;
    for (auto& [info, bus] : view->busViewDic) busObjects.emplace_back(bus->ItemGO);
    const size_t people = view->peopleViewDic.size();
    ASSERT_GT(people, 0u);

    Send::SendMsg(SendType::RoomViewClear);
    Frame();
    // Clearing empties the view's maps but leaves the model alone, so the room still counts its
    // three buses here.
    EXPECT_EQ(Room()->BusDic.size(), 3u) << "the model keeps its records until the next level";
    EXPECT_TRUE(view->busViewDic.empty());
    EXPECT_TRUE(view->busTRDic.empty());
    EXPECT_TRUE(view->parkViewDic.empty());
    EXPECT_TRUE(view->peopleViewDic.empty());
    EXPECT_TRUE(view->peopleCopyList.empty());
    EXPECT_EQ(view->busWaitList.size(), 3u);
    EXPECT_EQ(view->peopleWaitList.size(), people);
    EXPECT_FALSE(levelObject.Get()) << "the level object is destroyed";
    for (const engine::ObjectRef& bus : busObjects)
        EXPECT_TRUE(bus.Get()) << "idle buses outlive their level";
    EXPECT_EQ(view->RoomInfo, nullptr);

    // The next level of the same building: same room, the idle buses of the right size reused.
    EnterScene(5);
    EXPECT_EQ(View(), view);
    EXPECT_EQ(view->ItemGO, roomObject.Get());
    // Level 5 needs two small buses and the wait list holds two small and one medium. Both small
    // ones are taken, nothing new is made, and the store stays at three with the medium one still
    // idle.
    EXPECT_EQ(view->busViewStore.size(), 3u) << "two small buses come from the wait list";
    EXPECT_EQ(view->busWaitList.size(), 1u);
    EXPECT_EQ(view->busWaitList.front()->Type, BusType::Medium);
    EXPECT_NEAR(Bus(1)->Trans->Position().z, -2.f, 1e-4f);
}

// The opposite case to reuse within a building: here the old room object has to be destroyed, and
// the idle buses that were waiting under it must go as well.
TEST_F(RoomViewTest, ALevelOfTheNextBuildingClosesTheOldRoom) {
    UseLayout(Layout(
        4, 1, {LotBus(-3, 0, 90, ColorEnum::Color_1), LotBus(3, 0, 90, ColorEnum::Color_2)}));
    UseLayout(Layout(21, 1, {LotBus(0, 0, 90, ColorEnum::Color_1, BusType::Large)}));
    // Levels 21 on belong to a building that has no room template of its own.
    SetBuildings({{1, 1000, 20, 10, 50}, {99, 1000, 60, 15, 60}});
    StartScene();
    EnterScene(4);
    RoomView* first = View();
    engine::ObjectRef oldRoom(first->ItemGO);
    std::vector<engine::ObjectRef> oldBuses;
    for (auto& [info, bus] : first->busViewDic) oldBuses.emplace_back(bus->ItemGO);
    Send::SendMsg(SendType::RoomViewClear);
    Frame();
    engine::LogCapture log;
    EnterScene(21);
    // Only the template falls back to Room_1. The view still carries the building's own ID of 99,
    // so the entry for room 1 must be gone from the manager's map even though the same template is
    // in use again.
    EXPECT_TRUE(log.ContainsPart("building 99 has no room of its own; it uses Room_1"));
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->ID, 99);
    EXPECT_EQ(RoomViewMgr::Instance().roomViewDic.count(1), 0u);
    EXPECT_FALSE(oldRoom.Get());
    for (const engine::ObjectRef& bus : oldBuses)
        EXPECT_FALSE(bus.Get()) << "idle views of the old room go with it";
    EXPECT_EQ(View()->busViewDic.size(), 1u);
}

TEST_F(RoomViewTest, TheSubLevelTransitionClearsAtOnceSlidesAndBuildsTheNextSubLevel) {
    UseLayout(Layout(
        2, 1, {LotBus(-3, 0, 90, ColorEnum::Color_1), LotBus(3, 0, 90, ColorEnum::Color_2)}));
    UseLayout(Layout(2, 2,
                     {LotBus(-4, -3, 0, ColorEnum::Color_3), LotBus(0, -3, 90, ColorEnum::Color_4),
                      LotBus(4, -3, 180, ColorEnum::Color_5)}));
    StartScene();
    EnterScene(2);
    // The intro has flown into the bar before the player can win the first sub-level.
    WaitUntilPlayable();
    RoomView* view = View();
    int refreshes = 0;
    Send::RegisterMsg(SendType::SubLvRefresh,
                      BroadcastCallBack(this, 1, [&](const MsgArgs&) { ++refreshes; }));
    // The number of times the hint window has opened so far is kept, so that the checks below
    // measure a difference and do not depend on what entering the level opened.
    const int hints = HintWindow::Instance().OpenCount();
    // Clearing happens within this call, before any time runs. The refresh message must wait for
    // the slide, which is why the counter is still 0 right after it.
    Room()->SubLevelPass();
    EXPECT_TRUE(view->busViewDic.empty()) << "cleared at once";
    EXPECT_EQ(refreshes, 0);
    // One slide time in, the room has left on one side and been put on the other, so its x is near
    // plus SLIDE_DISTANCE. The tolerance of 0.5 allows for the frame in which the change falls.
    RunSeconds(RoomView::SLIDE_TIME);
    EXPECT_NEAR(view->rootTR->Position().x, RoomView::SLIDE_DISTANCE, 0.5f)
        << "out to the left, back in from the right";
    EXPECT_FALSE(view->trailingTR->gameObject().ActiveSelf());
    EXPECT_TRUE(view->busViewDic.empty());
    // The second slide brings the room back to x = 0, and the extra 0.05 seconds let its end be
    // handled. Only then are the next buses built and the refresh sent.
    RunSeconds(RoomView::SLIDE_TIME + 0.05f);
    EXPECT_NEAR(view->rootTR->Position().x, 0.f, 1e-3f);
    EXPECT_NEAR(view->busPointTR->LocalPosition().x, 0.f, 1e-3f);
    EXPECT_TRUE(view->trailingTR->gameObject().ActiveSelf());
    EXPECT_EQ(refreshes, 1);
    // A later stage is announced only when it is very tough; this one simply goes on.
    EXPECT_EQ(HintWindow::Instance().OpenCount(), hints);
    EXPECT_EQ(Room()->SubLv, 2);
    ASSERT_EQ(view->busViewDic.size(), 3u);
    EXPECT_NEAR(Bus(3)->Trans->Position().x, 4.f, 1e-4f);

    // Without the intro window the next sub-level comes at once.
    GameGlobalMgr::Instance().NoHintWin = true;
    UseLayout(Layout(2, 3, {LotBus(0, 0, 90, ColorEnum::Color_6)}));
    // The level was entered before its third layout was handed over, so the highest sub-level is
    // raised by hand.
    Room()->SubMax = 3;
    Room()->SubLevelPass();
    EXPECT_EQ(view->busViewDic.size(), 1u);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(HintWindow::Instance().OpenCount(), hints);
    // The callback counts into a local variable of this test and must not stay registered once
    // that variable is gone. The owner and the number 1 are the same as at registration; the
    // function itself is not needed to take it out.
    Send::UnregisterMsg(SendType::SubLvRefresh, BroadcastCallBack(this, 1, nullptr));
}

// Two cases on either side of the limit: with three buses on the lot the belt's colour is left
// out, with two it is added. Colours come with the seats they offer, not with a number of buses.
TEST_F(RoomViewTest, ColoursThatCanLeaveCountConveyorBusesOnlyWhenTheLotIsNearlyEmpty) {
    struct Case {
        int lotBuses;
        bool beltCounted;
    } cases[] = {{3, false}, {2, true}};
    for (const Case& c : cases) {
        // The lot starts empty and is filled per case. Buses stand at x = -4, 0 and 4, all heading
        // up, so none blocks another and all of them count as able to leave.
        LevelMap map = Layout(8, 1, {});
        // Free lot buses, each heading up in its own column; a belt of two medium buses.
        for (int i = 0; i < c.lotBuses; ++i)
            map.Normal.push_back(
                LotBus(-4.f + 4.f * static_cast<float>(i), 0, 90, ColorEnum::Color_1));
        map.Conveyor.push_back(LotBus(0, 0, 0, ColorEnum::Color_7, BusType::Medium));
        map.Conveyor.push_back(LotBus(0, 0, 0, ColorEnum::Color_7, BusType::Medium));
        UseLayout(map);
        StartScene();
        EnterScene(8);
        CanMoveColorList colours = RoomMgr::Instance().GetCanMoveColor();
        // A small bus has 4 seats, so three of them give 12 and two give 8. The belt's two medium
        // buses have 6 each, which makes the 12 for Color_7.
        CanMoveColorList expected{{ColorEnum::Color_1, 4 * c.lotBuses}};
        if (c.beltCounted) expected.emplace_back(ColorEnum::Color_7, 12);
        EXPECT_EQ(colours, expected) << c.lotBuses << " lot buses";
        // Each case needs a fresh scene, so everything the first one left is taken down by hand.
        // The clear travels as a message and has to go out while its receivers are still
        // registered, which is why the message table is reset last.
        Send::SendMsg(SendType::RoomViewClear);
        Frame();
        RoomViewMgr::Instance().Clear();
        RoomViewMgr::ResetInstanceForTests();
        ObjectPool::ResetInstanceForTests();
        engine::Scene::Get().Clear();
        Send::ResetForTests();
    }
}

TEST_F(RoomViewTest, TheAmbulanceCountdownShowsMinutesAndBlinksItsBackdrop) {
    StartScene();
    EnterScene(1);
    RoomView* view = View();
    ASSERT_NE(view->txtCountdown, nullptr);
    ASSERT_NE(view->bgCountdown, nullptr);
    // 61 and 60 are neighbouring seconds on both sides of the minute: 61 splits into 1 minute and
    // 1 second, 60 into 1 minute and none. The two steps must also show different backdrop
    // colours, which is the blink.
    Send::SendMsg(SendType::AmbulanceCountdown, Args(61));
    EXPECT_EQ(view->txtCountdown->GetText(), "01:01");
    EXPECT_EQ(view->bgCountdown->tint, ToolMgr::HexToColor("#B00200FF"));
    Send::SendMsg(SendType::AmbulanceCountdown, Args(60));
    EXPECT_EQ(view->txtCountdown->GetText(), "01:00");
    EXPECT_EQ(view->bgCountdown->tint, ToolMgr::HexToColor("#EE4D4BFF"));
    Send::SendMsg(SendType::AmbulanceCountdownShow, Args(false));
    EXPECT_FALSE(view->txtCountdown->gameObject().ActiveSelf());
    // The patient's position is still given by the text's transform, even though the text has just
    // been hidden.
    EXPECT_EQ(view->GePatientPos(), &view->txtCountdown->transform());
}

TEST_F(RoomViewTest, TheLastSpotWarningFiresWithExactlyOneNormalSpotFree) {
    StartScene();
    EnterScene(1);
    RoomView* view = View();
    MainWindow::Instance().WarningShow(false);
    for (int taken = 0; taken < 4; ++taken) {
        // The check comes before this round's spot is taken, so "taken" is the number of spots in
        // use at that moment. At 3, spots 0 to 2 are in use and only spot 3 of the four open ones
        // is free, which is the one case that warns.
        view->CheckWarningShow();
        EXPECT_EQ(MainWindow::Instance().IsWarningShown(), taken == 3) << taken << " spots taken";
        Room()->ParkList[static_cast<size_t>(taken)]->State = ItemState::InUse;
    }
    // The VIP spot never counts.
    MainWindow::Instance().WarningShow(false);
    Room()->ParkList[3]->State = ItemState::CanUse;
    Room()->GetVipPark()->State = ItemState::CanUse;
    Room()->ParkList[2]->State = ItemState::CanUse;
    // Spots 0 and 1 are still in use while 2, 3 and the VIP spot are free. Two normal spots are
    // open, so the warning stays off.
    view->CheckWarningShow();
    EXPECT_FALSE(MainWindow::Instance().IsWarningShown());
}

TEST_F(RoomViewTest, EachEndlessPassTurnsTheLotInPlaceAboutTheCarParksCentre) {
    // A pool layout of the test's own with a bus in a corner of the lot, two that can leave, one
    // that bumps into bus 2 and a garage, played at each turn of the lot (the pool here is levels
    // 45 to 49, so passes start at levels 51, 56, 61 and 66; the fourth stands the lot straight).
    LevelMap map = Layout(
        45, 1,
        {LotBus(5.2f, -6.5f, 180, ColorEnum::Color_1), LotBus(4.f, 2.f, 90, ColorEnum::Color_2),
         LotBus(0.f, -2.f, 270, ColorEnum::Color_3, BusType::Large),
         LotBus(-2.f, 1.f, 180, ColorEnum::Color_4)});
    ChekuAttr garage;
    garage.BusList = {LotBus(0, 0, 0, ColorEnum::Color_4),
                      LotBus(0, 0, 0, ColorEnum::Color_5, BusType::Medium)};
    map.Cheku.push_back(garage);
    UseLayout(map);
    // Each pass adds a quarter turn: 90, 180, 270, and at level 66 the fourth makes 360, which is
    // the straight lot again.
    const struct Case {
        int level;
        float turn;
    } cases[] = {{51, 90.f}, {56, 180.f}, {61, 270.f}, {66, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("level {} turned {}", c.level, c.turn));
        StartScene();
        // Limits the draw to layout 45-1 and has to be set before the level is entered, since
        // entering picks the layout. The check on RandomLv below confirms the pick.
        RoomMgr::Instance().Data.SetRandomLv({{45, 1}});
        EnterScene(c.level);
        RoomView* view = View();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(Room()->RandomLv, 45);
        EXPECT_LT(AngleGap(view->LevelGO->transform().LocalEulerAngles().y, c.turn), 0.01f);
        const glm::quat turn = engine::QuatFromEuler(glm::vec3(0.f, c.turn, 0.f));
        // Moves the point so that the car park's centre is the origin, turns it and moves it back.
        // The centre itself stays put; turning about the world's origin instead would shift the
        // whole lot.
        auto turned = [&turn](glm::vec3 p) {
            return CarPark::CENTRE + turn * (p - CarPark::CENTRE);
        };
        for (size_t i = 0; i < map.Normal.size(); ++i) {
            const BusAttr& a = map.Normal[i];
            BusView* bus = Bus(static_cast<int>(i) + 1);
            const glm::vec3 want = turned({a.Pos.x, 0.f, a.Pos.z}), p = bus->Trans->Position();
            EXPECT_NEAR(p.x, want.x, 1e-3f) << "bus " << i + 1;
            EXPECT_NEAR(p.z, want.z, 1e-3f) << "bus " << i + 1;
            // The sum may pass a full turn, as with 270 + 270 = 540 for bus 3 at level 61, so it
            // is compared by the gap between angles.
            EXPECT_LT(AngleGap(bus->Heading(), a.RotationY + c.turn), 0.01f) << "bus " << i + 1;
            EXPECT_NEAR(glm::distance(bus->originPoint, p), 0.f, 1e-3f)
                << "a bounce returns where the bus stands";
        }
        // The garage turns with the lot, its counter still faces the camera.
        engine::Transform* node = view->chekuTR->GetChild(0);
        // The garage exit is worked out for the straight lot first and turned afterwards, in the
        // same way as the buses.
        const glm::vec3 exit = PlainGarage::POS[0] + glm::vec3(0.f, 0.f, PlainGarage::EXIT_Z);
        EXPECT_NEAR(glm::distance(node->Find("End")->Position(), turned(exit)), 0.f, 1e-3f);
        EXPECT_LT(AngleGap(node->Find("UIModel/Model")->EulerAngles().y, 0.f), 0.01f);
        EXPECT_EQ(CheckLotOnCarPark(*view), std::vector<std::string>{});
        // A blocked bus bumps forward along its turned heading and comes back to where it stands.
        BusView* bumper = Bus(4);
        const glm::vec3 stands = bumper->Trans->Position();
        ASSERT_TRUE(TapBus(4));
        // Time runs only until the bus has visibly moved, more than 0.05, so that its direction
        // can be read while it is away from its place. Soon after it is back, and the difference
        // would have no direction.
        ASSERT_TRUE(RunUntil(
            [&] { return glm::distance(bumper->rootTR->Position(), stands) > 0.05f; }, 1.f));
        const glm::vec3 bump = glm::normalize(bumper->rootTR->Position() - stands);
        EXPECT_GT(glm::dot(bump, HeadingDirection(map.Normal[3].RotationY + c.turn)), 0.99f);
        RunSeconds(1.f);
        EXPECT_NEAR(glm::distance(bumper->rootTR->Position(), stands), 0.f, 1e-3f);
        EXPECT_EQ(bumper->Status, BusStatus::Wait);
        // A bus whose way is free drives the roads into its spot, whichever way it now faces.
        engine::LogCapture log;
        ASSERT_TRUE(TapBus(2));
        EXPECT_TRUE(RunUntil([&] { return Bus(2)->CheckInPark(); }, 10.f));
        EXPECT_FALSE(log.ContainsPart("no road"));
        Send::SendMsg(SendType::RoomViewClear);
        Frame();
    }
}

// Level 51 is in the first endless pass, where a lot without a belt turns by 90 degrees. The check
// on LoopRound shows that the pass really applies here and that the belt is what keeps the lot
// straight.
TEST_F(RoomViewTest, ABeltLevelOfAnEndlessPassIsNeverTurned) {
    LevelMap map = Layout(45, 1, {LotBus(0.f, -2.f, 90, ColorEnum::Color_1)});
    map.Conveyor = {LotBus(0, 0, 0, ColorEnum::Color_2), LotBus(0, 0, 0, ColorEnum::Color_3)};
    UseLayout(map);
    StartScene();
    RoomMgr::Instance().Data.SetRandomLv({{45, 1}});
    EnterScene(51);
    ASSERT_EQ(Room()->LoopRound, 1);
    EXPECT_LT(AngleGap(View()->LevelGO->transform().LocalEulerAngles().y, 0.f), 0.01f);
    EXPECT_NEAR(Bus(1)->Trans->Position().x, 0.f, 1e-3f);
    EXPECT_NEAR(Bus(1)->Trans->Position().z, -2.f, 1e-3f);
}

TEST_F(RoomViewTest, TheLotCheckFindsPiecesOffTheCarParkAndBusesWithNoRoadAhead) {
    // Bus 1 stands past the top road (where a lot turned about the wrong point put one), bus 2
    // reaches over the lot's right edge, bus 3 stands right.
    UseLayout(Layout(
        6, 1,
        {LotBus(-4.4f, 6.05f, 90, ColorEnum::Color_1), LotBus(6.4f, -2.f, 90, ColorEnum::Color_2),
         LotBus(0.f, -2.f, 0, ColorEnum::Color_3)}));
    StartScene();
    EnterScene(6);
    const std::vector<std::string> faults = CheckLotOnCarPark(*View());
    // True if a fault begins with the given text: rfind with position 0 can match only at the very
    // start. This lets the checks leave out the end of a message.
    auto has = [&faults](const std::string& start) {
        return std::any_of(faults.begin(), faults.end(),
                           [&](const std::string& f) { return f.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(has("bus 1 at (-4.40, 6.05) heading 90.0 meets no road ahead"));
    EXPECT_TRUE(has("bus 1 at (-4.40, 6.05) reaches"));
    EXPECT_TRUE(has("bus 2 at (6.40, -2.00) reaches 0.26 past the car park"));
    EXPECT_FALSE(has("bus 3")) << "bus 3 stands on the lot with the left road ahead";
    // Two faults for bus 1, one for bus 2 and none for bus 3. The exact count also catches reports
    // that none of the texts above would match.
    EXPECT_EQ(faults.size(), 3u);
}

TEST_F(RoomViewTest, TheLayoutExportPlaysTheLotOutIntoWavesAndColourStages) {
    // Bus 1 heads right into bus 2; bus 2 and bus 3 head up with nothing before them; bus 4
    // (hidden) heads down into bus 3's column below it and is freed once bus 3 has gone.
    LevelMap map =
        Layout(6, 1,
               {LotBus(-4, 0, 180, ColorEnum::Color_1), LotBus(-1, 0, 90, ColorEnum::Color_2),
                LotBus(3, -4, 270, ColorEnum::Color_3, BusType::Medium),
                LotBus(3, 2, 270, ColorEnum::Color_1, BusType::Large)});
    map.Normal[3].IsHide = true;
    UseLayout(map);
    StartScene();
    EnterScene(6);
    // The export takes positions, headings and colours from the scene and plays the lot out to
    // find the waves. Buses 2 and 3 can leave at once and get Round 0; with them gone, buses 1 and
    // 4 are free and get Round 1.
    LayoutExport out = ExportLevelLayout(*View(), 6, 1);
    ASSERT_EQ(out.map.Normal.size(), 4u);
    EXPECT_FALSE(out.deadEnd);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(out.map.Normal[i].Pos.x, map.Normal[i].Pos.x, 1e-3f);
        EXPECT_NEAR(out.map.Normal[i].Pos.z, map.Normal[i].Pos.z, 1e-3f);
        EXPECT_LT(AngleGap(out.map.Normal[i].RotationY, map.Normal[i].RotationY), 0.01f);
        EXPECT_EQ(out.map.Normal[i].Type, map.Normal[i].Type);
        EXPECT_EQ(out.map.Normal[i].Color, map.Normal[i].Color);
    }
    EXPECT_EQ(out.map.Normal[0].Round, 1);
    EXPECT_EQ(out.map.Normal[1].Round, 0);
    EXPECT_EQ(out.map.Normal[2].Round, 0);
    EXPECT_EQ(out.map.Normal[3].Round, 1);
    EXPECT_FALSE(out.map.Normal[3].IsHide)
        << "a bus freed in wave 1 is not hidden in the written layout";
    ASSERT_EQ(out.color.ColorStage.size(), 2u);
    EXPECT_EQ(out.color.ColorStage[0].ColorList,
              (std::vector<ColorEnum>{ColorEnum::Color_2, ColorEnum::Color_3}));
    // Weights are seats per colour in a wave: 4 for the small bus and 6 for the medium one. In the
    // next wave a small and a large bus share Color_1, so their 4 and 10 seats add up to 14.
    EXPECT_EQ(out.color.ColorStage[0].WeightList, (std::vector<int>{4, 6}));
    EXPECT_EQ(out.color.ColorStage[1].ColorList, (std::vector<ColorEnum>{ColorEnum::Color_1}));
    EXPECT_EQ(out.color.ColorStage[1].WeightList, (std::vector<int>{14}));

    // Written files read back as the same records.
    const std::string folder = ::testing::TempDir() + "kerbside_export";
    // Writes into the test's temporary folder and reads the level file back through the ordinary
    // JSON reader, so a field that is written in a form the reader does not take shows up here.
    ASSERT_TRUE(WriteLevelLayout(out, folder));
    std::ifstream file(folder + "/LevelMap_6_1.txt");
    LevelMap back;
    std::string error;
    ASSERT_TRUE(ReadJson(nlohmann::json::parse(file), back, error)) << error;
    EXPECT_EQ(back.Normal.size(), 4u);
    EXPECT_EQ(back.Normal[3].Round, 1);
}

TEST_F(RoomViewTest, ALotWithNoWayOutIsReportedAsADeadEnd) {
    // Two buses nose to nose.
    UseLayout(Layout(6, 1,
                     {LotBus(-2, 0, 180, ColorEnum::Color_1, BusType::Medium),
                      LotBus(1, 0, 0, ColorEnum::Color_2, BusType::Medium)}));
    StartScene();
    EnterScene(6);
    engine::LogCapture log;
    LayoutExport out = ExportLevelLayout(*View(), 6, 1);
    EXPECT_TRUE(out.deadEnd);
    EXPECT_TRUE(log.Contains("*****Level_6-1 死局*****"));
    ASSERT_EQ(out.color.ColorStage.size(), 1u) << "the stuck buses form the one last stage";
    // No bus can leave, so no wave is ever played. The blocked buses keep Round 0 and their
    // colours are still written, as a single stage.
    EXPECT_EQ(out.map.Normal[0].Round, 0);
}

TEST_F(RoomViewTest, RealLevelsAreWonByTapsOnTheScreen) {
    // The level table follows the shipped files: as many sub-levels as have a layout.
    std::vector<std::pair<int, int>> rows;
    for (int level = 1; level <= 50; ++level) {
        int subs = 0;
        // Counts layout files upwards from sub-level 1 and stops at the first one not found, or at
        // three. With files for 1 and 2 but not 3 the level gets two sub-levels.
        while (subs < 3 &&
               !engine::Resources::Resolve("refjson/" + RefLevelMap::FileName(level, subs + 1),
                                           {".txt", ".json"})
                    .empty())
            ++subs;
        // A level without any layout file still gets one sub-level, so the table has no row with
        // zero.
        rows.emplace_back(level, std::max(subs, 1));
    }
    SetLevels(rows);
    StartScene();
    for (int level : {1, 2, 3}) {
        int taps = 0;
        // Like a player: tap the waiting bus whose way is free and whose colour the queue wants
        // soonest; a lost try is played again with a new queue.
        for (int attempt = 0; attempt < 5 && Data().Level() == level; ++attempt) {
            EnterScene(level);
            // The limit of 200 steps of at most half a second keeps a try that is neither won nor
            // lost from running forever; it ends after about 100 seconds of game time.
            for (int step = 0; step < 200 && Data().Level() == level; ++step) {
                if (Room()->LevelGameState == LevelGameState::Fail) break;
                BusView* pick = nullptr;
                size_t pickAt = SIZE_MAX;
                for (auto& [info, bus] : View()->busViewDic) {
                    if (info->Status != BusStatus::Wait || bus->GetCanMoveNum() <= 0) continue;
                    // Finds how far back the first passenger of this bus's colour stands. With a
                    // queue of colours 2, 2, 1 a bus of colour 2 scores 0 and one of colour 1
                    // scores 2, so the first is picked. A colour nobody wants scores the queue's
                    // length, so such a bus is tapped only when there is no better one.
                    size_t at = 0;
                    const auto& queue = Room()->PeopleList;
                    while (at < queue.size() && queue[at]->Color != info->Color) ++at;
                    if (at < pickAt) {
                        pickAt = at;
                        pick = bus;
                    }
                }
                if (pick) {
                    // The tap goes through the screen point of the bus, so the camera and the ray
                    // that finds the bus are part of what is played.
                    TapAt(ScreenPointOf(pick));
                    ++taps;
                }
                RunSeconds(pick ? 0.4f : 0.5f);
            }
            Send::SendMsg(SendType::RoomViewClear);
            Frame();
        }
        EXPECT_EQ(Data().Level(), level + 1) << "level " << level << " after " << taps << " taps";
    }
}

// A level authored as a template: three buses as real objects, a tutorial marker on the first.
std::string TemplateLevel() {
    std::ifstream file(std::string(KERBSIDE_SOURCE_RESOURCES) + "/Prefab/Bus/Bus_1_4.json");
    nlohmann::json bus = nlohmann::json::parse(file, nullptr, false);
    // Works on a copy of the bus template, so the three buses do not overwrite each other.
    // Position and heading go on the root, while the colour goes into the BusMono component
    // wherever that stands in the list.
    auto place = [&bus](const char* name, float x, float z, float heading, int color) {
        nlohmann::json b = bus;
        b["name"] = name;
        b["position"] = {x, 0, z};
        b["rotation"] = {0, heading, 0};
        for (auto& c : b["components"])
            if (c["type"] == "BusMono") c["color"] = color;
        return b;
    };
    // The level sits as a child of the same name inside an outer node, and the guide path "Bus/A"
    // starts from that child. There are two guide slots but one path, and "Extra" is a node beside
    // "Bus" that the export is expected to report.
    nlohmann::json level = {
        {"name", "Level_7_1"},
        {"children",
         {{{"name", "Level_7_1"},
           {"components", {{{"type", "LevelMono"}, {"guide", {"Bus/A"}}, {"guideSlots", 2}}}},
           {"children",
            {{{"name", "Bus"},
              {"children",
               {place("A", -4, 0, 180, 1), place("B", -1, 0, 90, 2), place("C", 3, -2, 270, 3)}}},
             {{"name", "Extra"}}}}}}}};
    return level.dump();
}

TEST_F(RoomViewTest, ALevelAuthoredAsATemplateIsPlayedAndExportedFromItsObjects) {
    // Without this switch the buses would come from the layout record and the template would not
    // be used.
    GameGlobalMgr::Instance().LevelBusByPrefab = true;
    // The layout still gives the three buses but puts them all at the origin with heading 0. Any
    // other position found later must therefore come from the template's objects.
    LevelMap colours =
        Layout(7, 1,
               {LotBus(0, 0, 0, ColorEnum::Color_1), LotBus(0, 0, 0, ColorEnum::Color_2),
                LotBus(0, 0, 0, ColorEnum::Color_3)});
    UseLayout(colours);
    UseFile("LevelMap/Level_7_1.json", TemplateLevel());
    StartScene();
    EnterScene(7);
    RoomView* view = View();
    ASSERT_EQ(view->busViewDic.size(), 3u);
    const char* names[] = {"A", "B", "C"};
    for (int id = 1; id <= 3; ++id) {
        EXPECT_EQ(Bus(id)->ItemGO->Name(), names[id - 1]);
        EXPECT_EQ(Room()->GetBus(id)->Color, static_cast<ColorEnum>(id));
        EXPECT_EQ(Room()->GetBus(id)->Type, BusType::Small);
    }
    ASSERT_NE(view->LevelMono, nullptr);
    // Two slots were asked for, so the list has two entries although only the first has a path to
    // a bus.
    ASSERT_EQ(view->LevelMono->GuideList.size(), 2u);
    EXPECT_EQ(view->LevelMono->GuideList[0], Bus(1)->Trans);

    engine::LogCapture log;
    LayoutExport out = ExportLevelLayout(*view, 7, 1);
    EXPECT_TRUE(log.Contains("关卡预制体子节点错误：7-1 --> Extra"));
    ASSERT_EQ(out.map.Normal.size(), 3u);
    EXPECT_NEAR(out.map.Normal[2].Pos.x, 3.f, 1e-4f);
    EXPECT_NEAR(out.map.Normal[2].Pos.z, -2.f, 1e-4f);
    // The guide number is found again from the marker list: A is in slot 0, and B, which no slot
    // points to, gets -1.
    EXPECT_EQ(out.map.Normal[0].Guide, 0);
    EXPECT_EQ(out.map.Normal[1].Guide, -1);
    EXPECT_EQ(out.map.Normal[0].Round, 1) << "A waits for B";

    // Its buses go with the level object; nothing of it is kept for reuse.
    Send::SendMsg(SendType::RoomViewClear);
    Frame();
    // Buses built from a layout go to the wait list on clearing. These belong to the level object
    // and are destroyed with it, so keeping them in either list would leave pointers to dead
    // objects.
    EXPECT_TRUE(view->busWaitList.empty());
    EXPECT_TRUE(view->busViewStore.empty());
}

TEST_F(RoomViewTest, TheDeveloperEntryOpensTheAskedSubLevel) {
    UseLayout(Layout(2, 1, {LotBus(-3, 0, 90, ColorEnum::Color_1)}));
    UseLayout(Layout(
        2, 2, {LotBus(-3, 0, 90, ColorEnum::Color_2), LotBus(3, 0, 90, ColorEnum::Color_3)}));
    StartScene();
    // Levels count from 1, so 0 is refused and the call reports it without opening anything the
    // later checks would see.
    EXPECT_FALSE(OpenLevel(0, 1));
    ASSERT_TRUE(OpenLevel(2, 2));
    EXPECT_EQ(Data().Level(), 2);
    EXPECT_EQ(Room()->SubLv, 2);
    // Sub-level 1 has one bus and sub-level 2 has two, so the count and the colour of bus 2 show
    // which layout was really built.
    EXPECT_EQ(View()->busViewDic.size(), 2u);
    EXPECT_EQ(Room()->GetBus(2)->Color, ColorEnum::Color_3);
}

}  // namespace
}  // namespace kerbside::test
