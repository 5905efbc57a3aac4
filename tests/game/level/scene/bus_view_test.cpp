// Buses on a small hand-made lot: the roads of the game's room (left, right, back, top), four
// spots beyond the top road, and a stand-in for the model that answers FindPark the way the
// level model does (first free spot, then BusMoveView → BusStartMove). Time runs in frames of
// 1/60 s through the tweens and the particle effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/anim_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/base/send.h"
#include "game/base/tool_mgr.h"
#include "game/data/level_map.h"
#include "game/level/model/bomb_info.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/bomb_view.h"
#include "game/level/scene/bus_meshes.h"
#include "game/level/scene/bus_mono.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/cheku_view.h"
#include "game/level/scene/park_view.h"
#include "game/level/scene/patient_view.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/room_view_mgr.h"
#include "game/level/scene/scene_content.h"
#include "game/level/scene/scene_layers.h"
#include "tests/game/level/scene/scene_test_env.h"

namespace kerbside::test {
namespace {

// Tweens, animators and particles all advance by this step, so times in the tests are exact to
// about one frame.
constexpr float STEP = 1.f / 60.f;
// Spot i stands at x = -6.6 + 1.75 * i, so spot 3 is at x = -1.35, all on the line z = 8.2.
const glm::vec3 SPOT0{-6.6f, 0.f, 8.2f};
constexpr float SPOT_GAP = 1.75f;

engine::GameObject* Box(const char* name, engine::Transform* parent, glm::vec3 pos, glm::vec3 size,
                        int layer) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform().SetLocalPosition(pos);
    go->SetLayer(layer);
    // The centre is raised by 0.6, half the height of 1.2 that callers pass, so the box stands on
    // the ground and reaches from y 0 to 1.2.
    go->AddComponent<engine::BoxCollider>(glm::vec3(0.f, 0.6f, 0.f), size);
    return go;
}

// Joins real bus and spot views to a RoomInfo whose side of the talk is played by Listen. Tests
// tap a bus, run frames and then read three things: the view's own fields, the model's state, and
// the messages kept in heard, statusSent, departed and completed. View and model each hold a
// Status, and several tests depend on the two being separate.
class BusViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene, the tweens, the message bus and the managers are global, so whatever an
        // earlier test left behind is cleared before anything is built.
        engine::Scene::Get().Clear();
        engine::TweenManager::Get().Clear();
        Send::ResetForTests();
        RoomMgr::ResetInstanceForTests();
        ToolMgr::ResetInstanceForTests();
        // A fixed seed makes the random draws taken through ToolMgr repeat from run to run.
        ToolMgr::Instance().Seed(7);
        // The resource roots and the component factories must be in place before the first
        // material or template is loaded, since the prefabs name components that the factories
        // build.
        engine::Resources::SetRoots({KERBSIDE_SOURCE_RESOURCES});
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderFactories();
        engine::RegisterAnimComponents();
        BusMono::RegisterFactory();
        RegisterBusMeshes();
        RoomViewMgr& mgr = RoomViewMgr::Instance();
        // The game's own colour materials, as the scene manager caches them.
        RegisterSceneContent();
        for (int c = 0; c < 12; ++c) {
            // Material names have two digits: 5 becomes "05" and 11 stays "11". "00" is the one
            // hidden buses wear.
            const std::string id = (c < 10 ? "0" : "") + std::to_string(c);
            mgr.MaterialDic[id] = engine::Materials::Load("Material/Bus+Man/" + id);
        }
        // The sink captures this fixture, so its id is kept and TearDown removes it before
        // anything else goes.
        logSink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
        BuildRoom();
        errors.clear();  // the hand-made room lacks the scenery nodes a room view looks for
        Listen();
    }

    void TearDown() override {
        engine::Log::RemoveSink(logSink);
        // The views hold plain pointers into the model's buses and spots, so the room goes before
        // the model.
        room.reset();
        model.reset();
        engine::TweenManager::Get().Clear();
        engine::Scene::Get().Clear();
        Send::ResetForTests();
        RoomViewMgr::Instance().MaterialDic.clear();
    }

    // The roads and spots of the game's room: the lot between them, the spots beyond the top road.
    void BuildRoom() {
        // The view finds parts of the room by node name, so the tree is built before RoomView is
        // made from it.
        roomGO = engine::GameObject::Create("Room_T");
        engine::GameObject* mgr = engine::GameObject::Create("Mgr", &roomGO->transform());
        engine::Transform* cpc =
            &engine::GameObject::Create("CreatePointController", &mgr->transform())->transform();
        engine::Transform* roads = &engine::GameObject::Create("RoadPoint", cpc)->transform();
        const int R = SceneLayers::ROAD;
        // Roads 0 and 1 close the lot at the left and right. With a width of 1.6 the left one
        // covers x -8.8 to -7.2.
        roadGO[0] = Box("0", roads, {-8.f, 0.f, -2.f}, {1.6f, 1.2f, 15.8f}, R);
        roadGO[1] = Box("1", roads, {8.f, 0.f, -2.f}, {1.6f, 1.2f, 15.8f}, R);
        roadGO[2] = Box("2", roads, {0.f, 0.f, -9.1f}, {17.6f, 1.2f, 1.6f}, R);
        roadGO[3] = Box("3", roads, {4.f, 0.f, 5.f}, {32.f, 1.2f, 1.f}, R);
        // The top road covers z 4.5 to 5.5 and this thin strip z 5.55 to 5.75. A bus whose ray
        // starts inside the top road can still meet the strip ahead of it.
        roadGO[4] = Box("4", roads, {4.f, 0.f, 5.65f}, {32.f, 1.2f, 0.2f}, R);
        engine::Transform* spots = &engine::GameObject::Create("BusPoint", cpc)->transform();
        level = &engine::GameObject::Create("Level_T", &roomGO->transform())->transform();
        busParent = &engine::GameObject::Create("Bus", level)->transform();

        model = std::make_unique<RoomInfo>(1);
        room = std::make_unique<RoomView>(roomGO, 1);
        // The fields that level set-up would fill are set by hand here: the model, the parent of
        // the buses and the list of roads.
        room->RoomInfo = model.get();
        room->BusTR = busParent;
        model->ParkList.clear();  // this lot has four spots of its own
        for (engine::Transform* r : roads->Children()) room->roadList.push_back(r);
        for (int i = 0; i < 4; ++i) {
            // The entry of spot 0 is at x = -6.6 + 1.848 = -4.752 and z = 8.2 - 3.2 = 5, the
            // middle line of the top road. An offset of 1.848 across and 3.2 down is a line at 60
            // degrees, which is the heading a parked bus ends with.
            engine::GameObject* spot = engine::GameObject::Create(std::to_string(i), spots);
            spot->transform().SetPosition(SPOT0 + glm::vec3(SPOT_GAP * float(i), 0.f, 0.f));
            engine::GameObject::Create("Start", &spot->transform())
                ->transform()
                .SetLocalPosition({0.f, 0.f, 2.2f});
            // Each spot's entry lies on its bay's line, down on the top road.
            engine::GameObject::Create("End", &spot->transform())
                ->transform()
                .SetLocalPosition({1.848f, 0.f, -3.2f});
            // ParkInfo and ParkView are made in pairs with the same index, and parkViewDic leads
            // from the first to the second. FindPark below walks ParkList in this order, so a
            // lower index is taken first.
            model->ParkList.push_back(std::make_unique<ParkInfo>(i, model.get(), ParkType::Normal));
            room->parkViewStore.push_back(std::make_unique<ParkView>(i, spot));
            ParkView* view = room->parkViewStore.back().get();
            view->SetData(model->ParkList.back().get());
            room->parkViewDic.Set(model->ParkList.back().get(), view);
        }
    }

    BusView* AddBus(BusType type, glm::vec3 pos, float heading, bool hidden = false,
                    ColorEnum color = ColorEnum::Color_3) {
        // The prefab is picked by seat count, for example Bus_1_4 for a small bus.
        auto tmpl = engine::Resources::LoadTemplate("Prefab/Bus/Bus_1_" +
                                                    std::to_string(static_cast<int>(type)));
        EXPECT_TRUE(tmpl != nullptr);
        engine::GameObject* go = tmpl->Instantiate(busParent);
        // IDs run from 1 in order of creation. Counting the entries works because no test takes a
        // bus out of BusDic.
        const int id = static_cast<int>(model->BusDic.size()) + 1;
        room->busViewStore.push_back(std::make_unique<BusView>(id, go));
        BusView* view = room->busViewStore.back().get();
        BusAttr attr;
        attr.Pos = {pos.x, pos.y, pos.z};
        attr.RotationY = heading;
        attr.Type = type;
        attr.Color = color;
        attr.IsHide = hidden;
        // InitView places the bus from its layout data; SetData then ties it to its model and
        // room. The model bus gets the same id, colour and type, so both sides start out equal.
        view->InitView(id, busParent, attr, PlaceEnum::Normal);
        model->BusDic[id] =
            std::make_unique<BusInfo>(id, model.get(), color, type, 0, PlaceEnum::Normal, 0);
        BusInfo* info = model->BusDic[id].get();
        // Two lookups lead to the view: by transform for taps and ray hits, by BusInfo for what
        // comes from the model.
        room->busTRDic[view->Trans] = view;
        view->SetData(info, room.get());
        room->busViewDic.Set(info, view);
        return view;
    }

    // The model's side, as far as buses go.
    void Listen() {
        // Wraps a handler so that the message is noted before the handler runs. A message sent
        // from inside a handler is thus listed after the one that caused it. A null handler means
        // the message is merely counted.
        auto on = [this](SendType type, std::function<void(const MsgArgs&)> fn) {
            Send::RegisterMsg(type, BroadcastCallBack(this, static_cast<int>(type),
                                                      [this, type, fn](const MsgArgs& a) {
                                                          heard.push_back(type);
                                                          if (fn) fn(a);
                                                      }));
        };
        on(SendType::FindPark, [this](const MsgArgs& a) {
            auto* bus = MsgArg<BusInfo*>(a, 0);
            for (auto& park : model->ParkList)
                if (park->CheckCanUse()) {
                    // Spot and bus are linked first, and then the drive starts within the same
                    // call. When Tap returns, the bus is already moving. With no free spot the
                    // loop ends and nothing is answered.
                    park->ParkingBus(bus);
                    bus->BusParking(park.get());
                    room->BusStartMove(park.get());
                    return;
                }
        });
        on(SendType::ChangeBusStatus, [this](const MsgArgs& a) {
            MsgArg<BusInfo*>(a, 0)->ChangeStatus(MsgArg<BusStatus>(a, 1));
            // Keeps what the view asked for. Changes that a test makes on the model directly do
            // not show up here.
            statusSent.push_back(MsgArg<BusStatus>(a, 1));
        });
        on(SendType::ParkComplete, [this](const MsgArgs& a) {
            BusInfo* bus = MsgArg<BusInfo*>(a, 0);
            // Frees the spot. The pointer is tested because a bus may have no spot.
            if (bus->ParkInfo) bus->ParkInfo->Complete();
            departed.push_back(bus->ID);
        });
        on(SendType::BusComplete, [this](const MsgArgs& a) {
            MsgArg<BusInfo*>(a, 0)->ChangeStatus(BusStatus::Leave);
            completed.push_back(MsgArg<BusInfo*>(a, 0)->ID);
            // What the queue view does on BusCompleteView: the next full bus may go.
            room->BusLeaveState = ItemState::CanUse;
        });
        // The whole lot is checked again, so one bus driving off can uncover another or light its
        // bomb.
        on(SendType::RefreshBusHide, [this](const MsgArgs&) { room->RefreshBusHide(); });
        on(SendType::GetOnTheBus, nullptr);
        on(SendType::CheckGameOver, nullptr);
        on(SendType::FindPatient, nullptr);
    }

    // Hands the room the bus's transform directly, without a ray from the screen. BusPlayTest
    // covers that way.
    void Tap(BusView* bus) { room->ClickBus(bus->Trans); }

    void Frame() {
        // Tweens move the buses first, then animators and particles follow, and EndFrame closes
        // the frame.
        engine::TweenManager::Get().Update(STEP, STEP);
        engine::UpdateAnimation(STEP, STEP);
        engine::Scene::Get().EndFrame();
    }
    // Frames until `done` holds or `seconds` have passed; the stages seen on the way.
    std::vector<BusMoveStage> Run(BusView* bus, float seconds,
                                  const std::function<bool()>& done = nullptr) {
        std::vector<BusMoveStage> stages;
        auto note = [&] {
            // Notes a stage when it differs from the last one noted. A stage entered and left
            // within one frame is never seen, so tests must not expect it in the list.
            if (stages.empty() || stages.back() != bus->moveStage) stages.push_back(bus->moveStage);
        };
        // The first note comes before any frame, so stages[0] is the stage the tap itself chose.
        note();
        for (float t = 0.f; t < seconds; t += STEP) {
            Frame();
            note();
            // The condition is tested after a frame has run, so even one that already holds costs
            // a frame.
            if (done && done()) break;
        }
        return stages;
    }
    void Wait(float seconds) {
        for (float t = 0.f; t < seconds; t += STEP) Frame();
    }
    int Heard(SendType type) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), type));
    }
    bool LoggedError(const std::string& part) const {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(part) != std::string::npos; });
    }
    glm::vec3 SpotPos(int i) const { return SPOT0 + glm::vec3(SPOT_GAP * float(i), 0.f, 0.f); }
    static bool Contains(const std::vector<BusMoveStage>& v, BusMoveStage s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    void Park(BusView* bus) {
        Tap(bus);
        Run(bus, 4.f, [&] { return bus->CheckInPark(); });
        // A failed ASSERT leaves this helper but not the test that called it; the test would go on
        // with a bus that is not parked.
        ASSERT_TRUE(bus->CheckInPark());
    }
    void Fill(BusView* bus) {
        // Seats people in the view alone. The model's seatNum and Status are not touched by this
        // loop.
        for (int i = 0; i < static_cast<int>(bus->Type); ++i) bus->AddPeopleNum();
    }
    engine::Animator* ModelAnimator(BusView* bus) { return bus->anim; }

    engine::GameObject* roomGO = nullptr;
    engine::GameObject* roadGO[5] = {};
    engine::Transform* level = nullptr;
    engine::Transform* busParent = nullptr;
    std::unique_ptr<RoomInfo> model;
    std::unique_ptr<RoomView> room;
    std::vector<SendType> heard;
    std::vector<BusStatus> statusSent;
    // departed is filled when a spot is freed and completed when the bus has gone. Comparing the
    // two orders shows whether departures overlapped.
    std::vector<int> departed, completed;
    std::vector<std::string> errors;
    int logSink = 0;
};

// ---- The drive

struct TripCase {
    const char* name;
    glm::vec3 pos;
    float heading;    // local rotation about y under the level object
    float levelTurn;  // the level object's rotation (endless levels turn it a quarter per pass)
    BusMoveStage firstRoad;
    BusMoveStage secondRoad;  // Dont: straight to the top road
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of its
// raw bytes.
void PrintTo(const TripCase& c, std::ostream* os) {
    *os << c.name;
}

class BusTripTest : public BusViewTest, public ::testing::WithParamInterface<TripCase> {};

TEST_P(BusTripTest, FreeBusDrivesTheRoadsIntoItsSpotAndParks) {
    const TripCase& c = GetParam();
    BusView* bus = AddBus(BusType::Small, c.pos, c.heading);
    // As set-up does: the buses stand as the layout says, then the level object is turned.
    level->SetLocalEulerAngles({0.f, c.levelTurn, 0.f});
    // Called after the turn, when the bus stands where its drive really begins. The turn goes
    // about the level's origin, so a bus off the centre changes place as well as heading.
    bus->ResetOriginPoint();
    Tap(bus);
    ASSERT_EQ(Heard(SendType::FindPark), 1);
    EXPECT_EQ(bus->Status, BusStatus::Move);
    // A driving bus switches its collider off and so no longer blocks the rays of those still
    // waiting.
    EXPECT_FALSE(bus->collider->Enabled());
    Tap(bus);  // a second click on its way asks for nothing
    EXPECT_EQ(Heard(SendType::FindPark), 1);
    std::vector<BusMoveStage> stages = Run(bus, 5.f, [&] { return bus->CheckInPark(); });
    // The tap's answer already chose the first leg (the ray from the lot met a road).
    ASSERT_GE(stages.size(), 3u);
    EXPECT_EQ(stages[0], c.firstRoad) << c.name;
    // Dont marks a bus that heads straight for the top road. It has no second road, and the loop
    // below covers the rest of its way.
    if (c.secondRoad != BusMoveStage::Dont) {
        EXPECT_EQ(stages[1], c.secondRoad) << c.name;
    }
    for (BusMoveStage s : {BusMoveStage::Up, BusMoveStage::ParkBelow, BusMoveStage::ParkEnd,
                           BusMoveStage::ParkStart, BusMoveStage::InPark}) {
        EXPECT_TRUE(Contains(stages, s)) << c.name << " never reached " << BusMoveStageName(s);
    }
    EXPECT_EQ(bus->Status, BusStatus::Parking);
    // The lot is empty, so the first free spot is spot 0.
    EXPECT_LT(glm::distance(bus->Trans->Position(), SpotPos(0)), 0.01f) << c.name;
    EXPECT_NEAR(WorldHeading(*bus->Trans), 60.f, 0.5f);
    // Waiting buses stand at scale 0.8; the drive brings them up to full size.
    EXPECT_NEAR(bus->Trans->LocalScale().x, 1.f, 1e-3f);
    EXPECT_EQ(bus->topStatus, BusTopStatus::Open);
    // One status change for the whole trip: the model is told about the arrival and nothing before
    // it.
    EXPECT_EQ(statusSent, std::vector<BusStatus>{BusStatus::Parking});
    EXPECT_EQ(Heard(SendType::GetOnTheBus), 1);
    EXPECT_EQ(model->GetBus(bus->ID)->Status, BusStatus::Parking);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// World headings are 0 for left, 90 for up, 180 for right and 270 for down. Downward headings must
// choose a side on the back road, and exactly 270 goes right while one degree further, -89 or 271,
// goes left. The turned cases check that the choice follows the world heading, not the local one.
INSTANTIATE_TEST_SUITE_P(
    Headings, BusTripTest,
    ::testing::Values(
        TripCase{"left", {-4.f, 0.f, 0.f}, 0.f, 0.f, BusMoveStage::Left, BusMoveStage::Up},
        TripCase{"right", {4.f, 0.f, 0.f}, 180.f, 0.f, BusMoveStage::Right, BusMoveStage::Up},
        TripCase{"up", {0.f, 0.f, 0.f}, 90.f, 0.f, BusMoveStage::Up, BusMoveStage::Dont},
        // Its first leg ends on the left road inside the top road; turned up, it meets the thin
        // one.
        TripCase{"left from the edge of the top road",
                 {-5.f, 0.f, 5.f},
                 0.f,
                 0.f,
                 BusMoveStage::Left,
                 BusMoveStage::Up},
        TripCase{"down and left",
                 {0.f, 0.f, -3.f},
                 -45.f,
                 0.f,
                 BusMoveStage::DownLeft,
                 BusMoveStage::Left},
        TripCase{"straight down goes right",
                 {0.f, 0.f, -3.f},
                 270.f,
                 0.f,
                 BusMoveStage::DownRight,
                 BusMoveStage::Right},
        TripCase{"just short of straight down goes left",
                 {0.f, 0.f, -3.f},
                 -89.f,
                 0.f,
                 BusMoveStage::DownLeft,
                 BusMoveStage::Left},
        // A quarter-turned level: local 180 is world 270 (down), local 0 is world 90 (up).
        TripCase{"turned level, local right is world down",
                 {0.f, 0.f, 3.f},
                 180.f,
                 90.f,
                 BusMoveStage::DownRight,
                 BusMoveStage::Right},
        TripCase{"turned level, local left is world up",
                 {2.f, 0.f, 0.f},
                 0.f,
                 90.f,
                 BusMoveStage::Up,
                 BusMoveStage::Dont},
        TripCase{"turned level, local up is world right",
                 {0.f, 0.f, 0.f},
                 90.f,
                 90.f,
                 BusMoveStage::Right,
                 BusMoveStage::Up}),
    [](const ::testing::TestParamInfo<TripCase>& info) {
        // The case names hold spaces and commas, which GoogleTest does not accept in a test name,
        // so the index is used.
        return "case" + std::to_string(info.index);
    });

TEST_F(BusViewTest, BusThatMeetsNoRoadLogsAndStillReachesItsSpot) {
    // The left road is gone: a bus heading left meets nothing at its first decision point.
    roadGO[0]->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    BusView* bus = AddBus(BusType::Medium, {-3.f, 0.f, 0.f}, 0.f);
    Tap(bus);
    // For a tap, a ray that meets nothing counts as a free way. GetCanMoveNum judges the same
    // situation differently and gives 0.
    ASSERT_EQ(Heard(SendType::FindPark), 1);
    Run(bus, 5.f, [&] { return bus->CheckInPark(); });
    EXPECT_TRUE(LoggedError("met no road"))
        << (errors.empty() ? "no error logged" : errors.front());
    // After the error the bus still completes the trip, so the spot reserved for it does not stay
    // blocked by a bus that never comes.
    EXPECT_TRUE(bus->CheckInPark());
    EXPECT_EQ(bus->Status, BusStatus::Parking);
    EXPECT_LT(glm::distance(bus->Trans->Position(), SpotPos(0)), 0.01f);
    EXPECT_EQ(Heard(SendType::GetOnTheBus), 1);
}

TEST_F(BusViewTest, ParkingWhenTheModelCountsTheBusFullLogsAndDoesNotSetItBackToParking) {
    BusView* bus = AddBus(BusType::Small, {0.f, 0.f, 0.f}, 90.f);
    Tap(bus);
    // Changed between the tap and the arrival: the view still says Move while the model already
    // says Full.
    model->GetBus(bus->ID)->ChangeStatus(BusStatus::Full);
    Run(bus, 4.f, [&] { return bus->CheckInPark(); });
    ASSERT_TRUE(bus->CheckInPark());
    EXPECT_TRUE(LoggedError("车辆状态错误"));
    // The view does not send Parking here, because that would take the model back from Full. It
    // still asks for boarding, as the last check shows.
    EXPECT_TRUE(statusSent.empty());
    EXPECT_EQ(model->GetBus(bus->ID)->Status, BusStatus::Full);
    EXPECT_EQ(Heard(SendType::GetOnTheBus), 1);
}

TEST_F(BusViewTest, TurboHalvesEveryLeg) {
    BusView* slow = AddBus(BusType::Small, {0.f, 0.f, 0.f}, 90.f);
    // The leg is 5.2 long and takes 0.2 s, a speed of 26 units a second. With turbo the same leg
    // takes 0.1 s.
    glm::vec3 a = slow->Trans->Position(), b = a + glm::vec3(0.f, 0.f, 5.2f);
    EXPECT_NEAR(slow->GetMoveTime(a, b), 0.2f, 1e-5f);
    model->turboStart = true;
    EXPECT_NEAR(slow->GetMoveTime(a, b), 0.1f, 1e-5f);
}

// ---- Exit check and bounces

TEST_F(BusViewTest, BlockedBusBumpsForwardAndTheModelDoesNotChange) {
    BusView* bus = AddBus(BusType::Small, {-1.f, 0.f, 0.f}, 0.f);
    BusView* wall = AddBus(BusType::Small, {-3.5f, 0.f, 0.f}, 90.f);  // across its way, 1.3 ahead
    Tap(bus);
    EXPECT_EQ(Heard(SendType::FindPark), 0);
    // isImpact covers the way forward and isImpactAll the whole bounce including the return. Both
    // have to fall before the bus is at rest again.
    EXPECT_TRUE(bus->isImpact);
    // A tap during the first half is ignored.
    Tap(bus);
    float nearest = 0.f;
    bool struck = false;
    for (int i = 0; i < 60; ++i) {
        Frame();
        // The bus faces left, so moving forward makes x smaller and the deepest point is a
        // minimum. In a bump with room ahead it is the inner rootTR that moves.
        nearest = std::min(nearest, bus->rootTR->Position().x - (-1.f));
        // The struck animation passes quickly, so it is looked for in every frame and remembered.
        struck = struck || ModelAnimator(wall)->IsInState("Struck");
    }
    // The body touched the other bus (its nose at the other's side) and came back.
    const float gap = (3.5f - 1.f) - 0.44f - 0.76f;
    // The centres are 2.5 apart. Taking off 0.44, half the wall's width, and 0.76, half the length
    // of the bus at waiting scale, leaves 1.3 to travel.
    EXPECT_NEAR(nearest, -gap, 0.05f);
    EXPECT_TRUE(struck);
    EXPECT_FALSE(bus->isImpact);
    EXPECT_FALSE(bus->isImpactAll);
    EXPECT_LT(glm::distance(bus->rootTR->Position(), glm::vec3(-1.f, 0.f, 0.f)), 1e-3f);
    EXPECT_EQ(bus->Status, BusStatus::Wait);
    EXPECT_TRUE(bus->collider->Enabled());
    EXPECT_EQ(model->GetBus(bus->ID)->Status, BusStatus::Wait);
    // Stricter than a count of FindPark: a blocked tap sends none of the messages Listen hears.
    EXPECT_TRUE(heard.empty());
}

TEST_F(BusViewTest, BlockedBusAtCloseQuartersBacksOffAndRams) {
    // 0.1 between its nose and the other bus: the whole bus backs off 0.2..0.4 and rams back.
    BusView* bus = AddBus(BusType::Small, {-1.f, 0.f, 0.f}, 0.f);
    // Centre to centre this is 1.3: half a length of 0.76, the gap of 0.1 and half a width of
    // 0.44.
    AddBus(BusType::Small, {-1.f - 0.76f - 0.1f - 0.44f, 0.f, 0.f}, 90.f);
    Tap(bus);
    float furthest = 0.f;
    for (int i = 0; i < 60; ++i) {
        Frame();
        // Backing off goes to the right, so the largest x counts. Here Trans moves, the whole bus,
        // and not just rootTR as in the longer bump.
        furthest = std::max(furthest, bus->Trans->Position().x - (-1.f));
    }
    // The distance is drawn at random, so the test checks the range and not one value.
    EXPECT_GE(furthest, 0.2f - 1e-3f);
    EXPECT_LE(furthest, 0.4f + 1e-3f);
    EXPECT_LT(glm::distance(bus->Trans->Position(), glm::vec3(-1.f, 0.f, 0.f)), 1e-3f);
    EXPECT_FALSE(bus->isImpactAll);
    EXPECT_EQ(Heard(SendType::FindPark), 0);
}

TEST_F(BusViewTest, BouncesAgainstTheNearestBlockerAnyRayMeets) {
    // The middle ray meets a far bus; one side ray meets a nearer one: that one is struck.
    BusView* bus = AddBus(BusType::Small, {0.f, 0.f, 0.f}, 0.f);
    BusView* far = AddBus(BusType::Small, {-4.5f, 0.f, 0.f}, 90.f);
    // This bus covers z 0.26 to 1.14 and the tapped one z -0.44 to 0.44, so the middle ray passes
    // it and a side ray meets it. Its end is 0.68 from the tapped bus's nose, while the far bus's
    // side is 3.3 away.
    BusView* nearSide = AddBus(BusType::Small, {-2.2f, 0.f, 0.7f}, 0.f);
    Tap(bus);
    bool farStruck = false, nearStruck = false;
    for (int i = 0; i < 40; ++i) {
        Frame();
        farStruck = farStruck || ModelAnimator(far)->IsInState("Struck");
        nearStruck = nearStruck || ModelAnimator(nearSide)->IsInState("Struck");
    }
    EXPECT_TRUE(nearStruck);
    EXPECT_FALSE(farStruck);
}

TEST_F(BusViewTest, TapDuringTheReturnOfABounceSendsNoFindPark) {
    BusView* bus = AddBus(BusType::Small, {-1.f, 0.f, 0.f}, 0.f);
    BusView* wall = AddBus(BusType::Small, {-3.5f, 0.f, 0.f}, 90.f);
    Tap(bus);
    // Stops at the turning point: the way forward is over and the return still runs. The two
    // ASSERTs make sure the test really stands between the two flags.
    for (int i = 0; i < 60 && bus->isImpact; ++i) Frame();
    ASSERT_FALSE(bus->isImpact);
    ASSERT_TRUE(bus->isImpactAll);
    wall->collider->SetEnabled(false);  // the way is free now, but the bounce is still returning
    Tap(bus);
    EXPECT_EQ(Heard(SendType::FindPark), 0);
    // Half a second is enough for the return to end. The same tap is answered then, so it was the
    // bounce and not the lot that held it back.
    Wait(0.5f);
    Tap(bus);
    EXPECT_EQ(Heard(SendType::FindPark), 1);
}

// ---- Boarding and departures

TEST_F(BusViewTest, FullBusGlowsThenBacksOutAndLeavesTheScreen) {
    BusView* bus = AddBus(BusType::Small, {0.f, 0.f, 0.f}, 90.f);
    Park(bus);
    for (int i = 0; i < 3; ++i) bus->AddPeopleNum();
    // A whole second passes, so a departure wrongly started by the third passenger would have
    // shown by now.
    Wait(1.f);
    EXPECT_EQ(bus->Status, BusStatus::Parking);  // three of four seats: it stays
    bus->AddPeopleNum();
    EXPECT_EQ(bus->Status,
              BusStatus::Parking);  // the glow's end, not the fourth seat, sends it off
    // Filling the last seat starts the glow, and its end starts the departure, so the status
    // changes during these frames and not in AddPeopleNum.
    std::vector<BusMoveStage> stages =
        Run(bus, 4.f, [&] { return bus->Status == BusStatus::Leave; });
    EXPECT_TRUE(Contains(stages, BusMoveStage::Leaving));  // backing out (Back lasts no time)
    EXPECT_TRUE(Contains(stages, BusMoveStage::Leave));
    ASSERT_EQ(bus->Status, BusStatus::Leave);
    // The bus leaves to the right and its last leg ends at x = 20.
    EXPECT_NEAR(bus->Trans->Position().x, 20.f, 1e-3f);
    // Full is not among the statuses sent; the view goes from Parking to Leaving as far as these
    // messages tell.
    EXPECT_EQ(statusSent, (std::vector<BusStatus>{BusStatus::Parking, BusStatus::Leaving}));
    EXPECT_EQ(departed, std::vector<int>{bus->ID});
    EXPECT_EQ(completed, std::vector<int>{bus->ID});
    EXPECT_EQ(Heard(SendType::CheckGameOver), 1);
    EXPECT_TRUE(model->ParkList[0]->CheckCanUse());
    // The spot was freed as the last leg began, before the bus left the screen.
    auto park = std::find(heard.begin(), heard.end(), SendType::ParkComplete);
    auto gone = std::find(heard.begin(), heard.end(), SendType::BusComplete);
    // Both iterators point into heard, so the smaller one is the message that came first. Another
    // bus can take the spot while this one is still driving away.
    EXPECT_LT(park, gone);
}

TEST_F(BusViewTest, FullBusesLeaveOneAfterAnotherInSpotOrder) {
    BusView* a = AddBus(BusType::Small, {-2.f, 0.f, 0.f}, 90.f);
    BusView* b = AddBus(BusType::Small, {0.f, 0.f, 0.f}, 90.f);
    Park(a);  // spot 0
    Park(b);  // spot 1
    // Another bus is driving off: both fill up meanwhile, the later spot first.
    room->BusLeaveState = ItemState::InUse;
    // The bus in spot 1 fills first on purpose. If the order of filling decided, it would leave
    // first and the checks below would fail.
    Fill(b);
    Wait(0.3f);
    Fill(a);
    Run(a, 3.f, [&] { return a->Status == BusStatus::Full && b->Status == BusStatus::Full; });
    ASSERT_EQ(a->Status, BusStatus::Full);
    ASSERT_EQ(b->Status, BusStatus::Full);
    // The model confirms that departure: the earlier spot goes first, the other waits for it.
    room->BusLeaveState = ItemState::CanUse;
    // Opening the gate does not start anyone by itself; BusLeave looks for the next full bus.
    room->BusLeave();
    EXPECT_EQ(a->Status, BusStatus::Leaving);
    EXPECT_EQ(b->Status, BusStatus::Full);
    Run(a, 3.f, [&] { return a->Status == BusStatus::Leave; });
    // The test does not call BusLeave a second time. The handler of BusComplete set the gate back
    // to CanUse, and the room sent off the next bus on its own.
    EXPECT_EQ(b->Status, BusStatus::Leaving);
    Run(b, 3.f, [&] { return b->Status == BusStatus::Leave; });
    EXPECT_EQ(completed, (std::vector<int>{a->ID, b->ID}));
    EXPECT_EQ(departed, (std::vector<int>{a->ID, b->ID}));
}

// ---- Hidden buses

TEST_F(BusViewTest, HiddenBusShowsItsColourOnceItsWayIsFree) {
    BusView* hidden = AddBus(BusType::Small, {-1.f, 0.f, 0.f}, 0.f, true, ColorEnum::Color_5);
    BusView* blocker = AddBus(BusType::Small, {-3.5f, 0.f, 0.f}, 90.f);
    // A lambda, because the material changes during the test and must be read anew at each check.
    auto material = [&] { return hidden->busMR->material->name; };
    room->RefreshBusHide();
    EXPECT_TRUE(hidden->IsHide);
    EXPECT_EQ(material(), "00");
    EXPECT_TRUE(hidden->hideTagTR->ActiveSelf());
    EXPECT_FALSE(hidden->arrowTR->ActiveSelf());
    Tap(blocker);  // its way up is free: it drives off and the lot is checked again
    ASSERT_EQ(Heard(SendType::FindPark), 1);
    // The blocker's collider went off as it set out, so the way is free within the same tap, long
    // before the blocker has reached its spot.
    EXPECT_FALSE(hidden->IsHide);
    EXPECT_FALSE(hidden->hideTagTR->ActiveSelf());
    EXPECT_TRUE(hidden->unHidePS->IsPlaying());
    // The flag falls and the particles start at once, but the new material follows a little later:
    // still "00" after 0.1 s and "05" after 0.25 s. The arrow comes back with the colour.
    Wait(0.1f);
    EXPECT_EQ(material(), "00");
    Wait(0.15f);
    EXPECT_EQ(material(), "05");
    EXPECT_TRUE(hidden->arrowTR->ActiveSelf());
}

TEST_F(BusViewTest, OnlyBusesAndBarriersKeepABusHidden) {
    // A solid on the barrier layer that is no barrier (a garage), then the road: neither blocks.
    BusView* hidden = AddBus(BusType::Small, {-1.f, 0.f, 0.f}, 0.f, true);
    // The box covers x -3.25 to -2.75 and the nose of the bus is at x = -1.76, so it stands right
    // in the way. GetCanMoveNum, in contrast, does count a garage as a block.
    Box("garage", &roomGO->transform(), {-3.f, 0.f, 0.f}, {0.5f, 1.2f, 3.f}, SceneLayers::CHEKU);
    room->RefreshBusHide();
    EXPECT_FALSE(hidden->IsHide);
}

TEST_F(BusViewTest, BombBusIgnitesOnceFreeAndLosesItsBombWhenItDrivesOff) {
    BusView* bus = AddBus(BusType::Small, {-1.f, 0.f, 0.f}, 0.f);
    BusView* blocker = AddBus(BusType::Small, {-3.5f, 0.f, 0.f}, 90.f);
    auto tmpl = engine::Resources::LoadTemplate("Prefab/Particle/BOMB");
    ASSERT_TRUE(tmpl != nullptr);
    // The bomb's view and model live on the stack, and the bus keeps a plain pointer to the view.
    // They must last until the bus has let go of it, which it does on driving off.
    BombView bomb(tmpl->Instantiate(nullptr));
    BombInfo info(1, model.get());
    // Three links are needed: the bomb's model to the model bus, the bomb's view to both, and the
    // bus view to the bomb view.
    info.BindBus(model->GetBus(bus->ID));
    bomb.SetData(&info, bus);
    bus->BindBomb(&bomb);
    // The model's answer to an ignition: the countdown starts.
    Send::RegisterMsg(SendType::BombIgnition, BroadcastCallBack(this, 99, [](const MsgArgs& a) {
                          // The view asks for the ignition but does not change State itself.
                          // Without this answer info would stay at Wait.
                          MsgArg<BombInfo*>(a, 0)->Ignition();
                      }));
    room->RefreshBusHide();
    EXPECT_EQ(info.State, BombStage::Wait);  // blocked: the fuse stays cold
    Tap(blocker);
    // The blocker's drive off makes the lot check itself again, and that check is what lights the
    // fuse.
    EXPECT_EQ(info.State, BombStage::Ignition);
    EXPECT_EQ(bomb.Stage, BombStage::Ignition);
    Wait(0.5f);
    Tap(bus);
    // One request came from the blocker and one from this bus; the bomb does not keep it from
    // leaving.
    ASSERT_EQ(Heard(SendType::FindPark), 2);
    EXPECT_FALSE(bus->IsBomb);
    EXPECT_EQ(bus->bombView, nullptr);
    EXPECT_FALSE(bomb.ItemGO->ActiveSelf());
}

// ---- The sort prop's question

TEST_F(BusViewTest, SeatsThatCanLeaveNow) {
    BusView* free = AddBus(BusType::Medium, {0.f, 0.f, 0.f}, 90.f);
    BusView* blocked = AddBus(BusType::Small, {-2.f, 0.f, -3.f}, 0.f);
    AddBus(BusType::Small, {-4.5f, 0.f, -3.f}, 90.f);
    // The answer is the number of seats, 6 for a medium bus, and not a yes or no.
    EXPECT_EQ(free->GetCanMoveNum(), 6);
    EXPECT_EQ(blocked->GetCanMoveNum(), 0);
    // Nothing at all in its way (the left road gone): 0, with a dead-end line in the log.
    BusView* lost = AddBus(BusType::Large, {-3.f, 0.f, 2.f}, 0.f);
    // The lost bus faces left at z = 2, where the left road was the one thing ahead. The road is
    // switched on again below, so that the garage alone explains the second 0.
    roadGO[0]->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(lost->GetCanMoveNum(), 0);
    EXPECT_TRUE(LoggedError("未击中任何东西"));
    // A garage in the way: 0, logged.
    roadGO[0]->GetComponent<engine::BoxCollider>()->SetEnabled(true);
    engine::GameObject* garage = Box("Cheku_0", &roomGO->transform(), {-5.5f, 0.f, 2.f},
                                     {1.f, 1.2f, 2.f}, SceneLayers::CHEKU);
    room->chekuViewStore.push_back(std::make_unique<ChekuView>(garage));
    // The entry in chekuTRDic lets the room recognise the transform the ray hits as a garage; the
    // box alone would have no view.
    room->chekuTRDic.Set(&garage->transform(), room->chekuViewStore.back().get());
    EXPECT_EQ(lost->GetCanMoveNum(), 0);
    EXPECT_TRUE(LoggedError("被车库卡死"));
    // Moving and parked buses never count.
    Tap(free);
    // Its way was free and is so still. What makes the answer 0 is that the bus no longer waits.
    EXPECT_EQ(free->GetCanMoveNum(), 0);
}

// Two buses of one size standing nose to nose at the waiting scale: the two side rays of each
// meet the other however narrow the bus, so neither counts as free and a hidden one stays hidden.
TEST_F(BusViewTest, ABusNoseToNoseWithOneOfItsOwnSizeBlocksTheSideRays) {
    const BusType types[] = {BusType::Ambulance, BusType::Small, BusType::Medium, BusType::Large};
    std::vector<std::pair<BusView*, BusView*>> pairs;
    float z = -6.f;
    for (BusType type : types) {
        // Each bus takes up half its length at scale 0.8 on the way to the other, so the noses
        // stand 0.3 apart whatever the size.
        const float gap = BusSize(type).length * 0.8f + 0.3f;
        BusView* hidden = AddBus(type, {1.f, 0.f, z}, 0.f, true);
        BusView* facing = AddBus(type, {1.f - gap, 0.f, z}, 180.f);
        pairs.emplace_back(hidden, facing);
        // The rows are 3 apart, at z -6, -3, 0 and 3, so a pair is blocked by its own partner and
        // not by a neighbour.
        z += 3.f;
    }
    room->RefreshBusHide();
    for (size_t i = 0; i < pairs.size(); ++i) {
        // The question is put from both sides: the left-facing bus through its hidden state, the
        // right-facing one through its count of free seats.
        EXPECT_TRUE(pairs[i].first->IsHide) << "bus type " << static_cast<int>(types[i]);
        EXPECT_EQ(pairs[i].second->GetCanMoveNum(), 0) << "bus type " << static_cast<int>(types[i]);
    }
}

// ---- The shuffle prop

TEST_F(BusViewTest, ShuffleAnimatesWaitingBusesAndHandsTapsBackAfterIt) {
    BusView* parked = AddBus(BusType::Small, {0.f, 0.f, 0.f}, 90.f, false, ColorEnum::Color_2);
    Park(parked);
    BusView* waiting = AddBus(BusType::Small, {-3.f, 0.f, -2.f}, 0.f, false, ColorEnum::Color_2);
    // The colour is changed in the model before the view is told, as a shuffle does. The view
    // picks it up during its animation.
    model->GetBus(waiting->ID)->ChangeColor(ColorEnum::Color_7);
    // Taps are held before the animation starts, and it falls to the view to release them when it
    // ends.
    RoomMgr::Instance().HoldOperate(OperateHolder::Shuffle);
    room->UseRefeshView();
    // The waiting bus drops to scale 0 at once and grows back, while the parked bus is left alone.
    EXPECT_NEAR(waiting->Trans->LocalScale().x, 0.f, 1e-6f);
    EXPECT_NEAR(parked->Trans->LocalScale().x, 1.f, 1e-6f);
    Wait(1.25f);
    // The hold still stands at 1.25 s and is gone at 1.35 s, so the release belongs to the end of
    // the animation.
    EXPECT_TRUE(RoomMgr::Instance().StopOperate());
    Wait(0.1f);
    EXPECT_FALSE(RoomMgr::Instance().StopOperate());
    EXPECT_NEAR(waiting->Trans->LocalScale().x, 0.8f, 1e-3f);
    EXPECT_EQ(waiting->busMR->material->name, "07");
    EXPECT_EQ(parked->busMR->material->name, "02");
}

TEST_F(BusViewTest, ShuffleWithNoWaitingBusHandsTapsBackAtOnce) {
    RoomMgr::Instance().HoldOperate(OperateHolder::Shuffle);
    room->UseRefeshView();
    // There is no animation here whose end could release the hold, so UseRefeshView has to do it
    // itself or the player could never tap again.
    EXPECT_FALSE(RoomMgr::Instance().StopOperate());
}

// ---- Content

TEST_F(BusViewTest, TemplatesMatchTheirBodiesAndSeats) {
    for (BusType type : {BusType::Ambulance, BusType::Small, BusType::Medium, BusType::Large}) {
        // All four stand on the same point. That does no harm, as nothing is tapped and no rays
        // are cast.
        BusView* bus = AddBus(type, {0.f, 0.f, 0.f}, 0.f);
        const BusDimensions d = BusSize(type);
        EXPECT_EQ(bus->ItemGO->Layer(), SceneLayers::BUS);
        EXPECT_NEAR(bus->GetSize().x, d.length, 1e-4f);
        EXPECT_NEAR(bus->GetSize().z, d.width, 1e-4f);
        EXPECT_EQ(static_cast<int>(bus->seatTRDic.size()), static_cast<int>(type));
        EXPECT_TRUE(std::isfinite(bus->GetSeatPoint(static_cast<int>(type)).x));
        // A seat number past the last gives a point that is not finite, which callers can test
        // for. A small bus has seats 1 to 4, so 5 is the first such number.
        EXPECT_FALSE(std::isfinite(bus->GetSeatPoint(static_cast<int>(type) + 1).x));
        for (auto* part : {bus->rootTR, bus->modelTR}) EXPECT_TRUE(part != nullptr);
        EXPECT_TRUE(bus->fullPS && bus->impactPS && bus->unHidePS && bus->hideTagTR &&
                    bus->SmokeRoot);
        EXPECT_TRUE(bus->busMR && bus->busMR->mesh);
        if (type == BusType::Ambulance) {
            EXPECT_TRUE(bus->doorTR1 && bus->doorTR2);
            // An ambulance has doors instead of the open variant and the arrow checked below.
            continue;
        }
        // The body fills its collider's footprint; the open variant shows seats at the seat nodes.
        const engine::Bounds& b = bus->busMR->mesh->GetBounds();
        // The bounds belong to the closed mesh and are compared at full size; 0.15 allows for
        // parts that stand out or fall short of the box.
        EXPECT_NEAR(b.max.x - b.min.x, d.length, 0.15f);
        EXPECT_NEAR(b.max.z - b.min.z, d.width, 0.15f);
        // Opening the top swaps the mesh, to Bus1_4_open for a small bus, and hides the arrow that
        // would lie over the seats.
        bus->ChangeTopStatus(BusTopStatus::Open);
        EXPECT_EQ(bus->busMR->mesh->name,
                  "Bus1_" + std::to_string(static_cast<int>(type)) + "_open");
        EXPECT_FALSE(bus->arrowTR->ActiveSelf());
    }
}

// ---- Real play: the game's managers, the real room and level files, taps through the screen

class BusPlayTest : public SceneTest {
protected:
    void Start(const std::vector<BusAttr>& buses, LevelType type = LevelType::Normal) {
        LevelMap map;
        map.LevelID = 1;
        map.LevelSubID = 1;
        map.LevelType = type;
        map.Normal = buses;
        // The layout has to be in place before the scene starts, and Record has to listen before
        // the level is entered. In any other order the test would play another level or miss
        // messages.
        UseLayout(map);
        StartScene();
        Record();
        EnterScene(1);
    }
    // What the scene tells the model about departures, in order: +id leaving, -id gone.
    void Record() {
        Send::RegisterMsg(SendType::ChangeBusStatus,
                          BroadcastCallBack(this, 1, [this](const MsgArgs& a) {
                              // Other status changes pass through the same message, Parking for
                              // one, and are left out so that the list holds departures alone.
                              if (MsgArg<BusStatus>(a, 1) == BusStatus::Leaving)
                                  departures.push_back(MsgArg<BusInfo*>(a, 0)->ID);
                          }));
        Send::RegisterMsg(SendType::BusComplete,
                          BroadcastCallBack(this, 2, [this](const MsgArgs& a) {
                              departures.push_back(-MsgArg<BusInfo*>(a, 0)->ID);
                          }));
        Send::RegisterMsg(SendType::FindPark,
                          BroadcastCallBack(this, 3, [this](const MsgArgs&) { ++findPark; }));
        Send::RegisterMsg(SendType::PeopleInBus,
                          BroadcastCallBack(this, 4, [this](const MsgArgs&) { ++seated; }));
    }
    BusStatus ModelStatus(int id) const { return Room()->GetBus(id)->Status; }
    int SpotsInUse() const {
        int n = 0;
        // The comparison adds 1 for a spot in use and 0 for any other.
        for (const auto& p : Room()->ParkList) n += p->State == ItemState::InUse;
        return n;
    }
    std::vector<int> departures;
    int findPark = 0;
    int seated = 0;
};

TEST_F(BusPlayTest, BlockedBusBouncesAndTheModelDoesNotChange) {
    // The first bus faces left, into the side of the second.
    Start(
        {LotBus(-1.f, 0.f, 0.f, ColorEnum::Color_1), LotBus(-3.5f, 0.f, 90.f, ColorEnum::Color_1)});
    BusView* bus = Bus(1);
    ASSERT_TRUE(bus != nullptr);
    // Read from the scene rather than taken from the layout, because the level may place the buses
    // elsewhere than the numbers say.
    const glm::vec3 start = bus->Trans->Position();
    ASSERT_TRUE(TapBus(1));
    EXPECT_TRUE(bus->isImpactAll);
    // By 0.6 s the whole bounce is over, so both the outer transform and rootTR must be back.
    RunSeconds(0.6f);
    EXPECT_EQ(findPark, 0);
    EXPECT_FALSE(bus->isImpactAll);
    EXPECT_LT(glm::distance(bus->Trans->Position(), start), 1e-3f);
    EXPECT_LT(glm::distance(bus->rootTR->Position(), start), 1e-3f);
    EXPECT_EQ(ModelStatus(1), BusStatus::Wait);
    EXPECT_EQ(SpotsInUse(), 0);
    EXPECT_EQ(bus->Status, BusStatus::Wait);
    // The second bus's way up is free: its tap is answered.
    ASSERT_TRUE(TapBus(2));
    // The first tap raised nothing, so a count of 1 can come from this one alone.
    EXPECT_EQ(findPark, 1);
}

TEST_F(BusPlayTest, FreeBusDrivesParksBoardsItsPassengersAndLeaves) {
    Start(
        {LotBus(0.f, 0.f, 90.f, ColorEnum::Color_1), LotBus(3.f, -3.f, 90.f, ColorEnum::Color_1)});
    // Both buses have the same colour, so the passenger at the head suits bus 1. Bus 2 is never
    // tapped and keeps the sub-level from ending when bus 1 leaves.
    BusView* bus = Bus(1);
    ASSERT_TRUE(TapBus(1));
    ASSERT_EQ(findPark, 1);
    ASSERT_TRUE(RunUntil([&] { return bus->CheckInPark(); }, 5.f));
    EXPECT_LT(glm::distance(bus->Trans->Position(), Spot(0)->Trans->Position()), 0.01f);
    EXPECT_EQ(bus->topStatus, BusTopStatus::Open);
    // Boarding and departure run by themselves from here, through the real model and views, so the
    // limit is generous.
    ASSERT_TRUE(RunUntil([&] { return ModelStatus(1) == BusStatus::Leave; }, 20.f));
    EXPECT_EQ(seated, 4);
    EXPECT_EQ(departures, (std::vector<int>{1, -1}));
    EXPECT_TRUE(Room()->ParkList[0]->CheckCanUse());
    EXPECT_EQ(bus->Status, BusStatus::Leave);
}

TEST_F(BusPlayTest, TwoFullBusesLeaveInSpotOrderOneAtATime) {
    // A third bus waits on the lot so the sub-level goes on.
    Start({LotBus(-2.f, 0.f, 90.f, ColorEnum::Color_4), LotBus(2.f, 0.f, 90.f, ColorEnum::Color_4),
           LotBus(0.f, -4.f, 0.f, ColorEnum::Color_4)});
    ASSERT_TRUE(TapBus(1));
    ASSERT_TRUE(TapBus(2));
    // A departure adds two entries, one on starting and one when the bus has gone, so four mean
    // that both buses have left.
    ASSERT_TRUE(RunUntil([&] { return departures.size() >= 4; }, 25.f));
    // The bus in spot 0 backs out and is gone before the one in spot 1 starts.
    EXPECT_EQ(departures, (std::vector<int>{1, -1, 2, -2}));
}

TEST_F(BusPlayTest, HiddenBusShowsItsColourOnceFree) {
    BusAttr hidden = LotBus(0.f, 0.f, 90.f, ColorEnum::Color_2);
    hidden.IsHide = true;
    // The second bus stands at z = 2.5 facing left, across the first one's way up, and its own way
    // to the left road is free.
    Start({hidden, LotBus(0.f, 2.5f, 0.f, ColorEnum::Color_2)});
    RunSeconds(0.1f);
    BusView* bus = Bus(1);
    ASSERT_TRUE(bus && bus->busMR);
    EXPECT_TRUE(bus->IsHide);
    // Materials are compared by pointer with those the manager caches, so a copy of the same
    // colour would not pass.
    EXPECT_EQ(bus->busMR->material, RoomViewMgr::Instance().GetColorMaterial(ColorEnum::Color_0));
    ASSERT_TRUE(TapBus(2));
    EXPECT_FALSE(bus->IsHide);
    // The colour follows the uncovering after a short delay, which 0.3 s covers.
    RunSeconds(0.3f);
    EXPECT_EQ(bus->busMR->material, RoomViewMgr::Instance().GetColorMaterial(ColorEnum::Color_2));
}

TEST_F(BusPlayTest, AmbulanceFetchesItsPatientAndLeaves) {
    Start({LotBus(0.f, 0.f, 90.f, ColorEnum::Color_0, BusType::Ambulance),
           LotBus(3.f, -3.f, 90.f, ColorEnum::Color_1)},
          LevelType::Ambulance);
    BusView* ambulance = Bus(1);
    ASSERT_TRUE(ambulance && ambulance->IsAmbulance());
    ASSERT_TRUE(TapBus(1));
    bool above = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The stage is over before the run ends, so it is noted frame by frame inside the
            // condition.
            above = above || ambulance->moveStage == BusMoveStage::PatientAbove;
            return ModelStatus(1) == BusStatus::Leave;
        },
        20.f));
    EXPECT_TRUE(above);
    EXPECT_EQ(departures, (std::vector<int>{1, -1}));
    ASSERT_FALSE(Room()->PatientDic.empty());
    // Goes from the patient's model to its view through the room's lookup, since the test has no
    // other handle on it.
    PatientView* patient = View()->patientViewDic.Get(Room()->PatientDic.begin()->second.get());
    ASSERT_TRUE(patient != nullptr);
    EXPECT_FALSE(patient->ItemGO->ActiveSelf());  // inside the ambulance
}

}  // namespace
}  // namespace kerbside::test
