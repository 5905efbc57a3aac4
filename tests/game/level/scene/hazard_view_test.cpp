// Bombs, barriers, patients and the rich man on real levels: a bomb ignites, counts down over
// its bus, explodes into loose pieces and a revive restores the bus; a barrier takes bites and
// shatters; an ambulance fetches its patient; the rich man paces, leaves and comes only once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/base/object_pool.h"
#include "game/base/send.h"
#include "game/data/local_save.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/barrier_view.h"
#include "game/level/scene/bomb_view.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/copter_view.h"
#include "game/level/scene/emoji_view.h"
#include "game/level/scene/figure_meshes.h"
#include "game/level/scene/fx_cost_proxy.h"
#include "game/level/scene/patient_view.h"
#include "game/level/scene/people_view.h"
#include "game/level/scene/rich_man_mono.h"
#include "game/level/scene/rich_man_view.h"
#include "game/level/scene/room_view.h"
#include "game/ui/shop_unlock_window.h"
#include "tests/game/level/scene/scene_test_env.h"

namespace kerbside::test {
namespace {

// Plays hazards through the real scene: a test starts the scene, enters a level, sends a message
// or taps, then steps frames until a view's stage or state changes. The views come from the
// dictionaries of the room view, while the room model behind them is asked for bus status, level
// outcome and revive. A custom layout has to be handed over with UseLayout before EnterScene,
// since entering is what builds the views. Messages are tallied by counters that the fixture owns
// and that start at zero when registered, so a counter must exist before the action it watches.
// The rich man's tests build on the same fixture.
class HazardViewTest : public SceneTest {
protected:
    // The handler writes through a raw pointer while the test reads the same int, so the int lives
    // in its own heap allocation, which stays put when the vector grows for a second counter.
    // Messages sent before this call are not in the count.
    int* Count(SendType type) {
        counters.push_back(std::make_unique<int>(0));
        int* c = counters.back().get();
        Send::RegisterMsg(type, BroadcastCallBack(c, 0, [c](const MsgArgs&) { ++*c; }));
        return c;
    }
    // Asks for activity in the hierarchy, so a node that is itself active under an inactive parent
    // counts as not shown. A null transform counts as not shown too.
    static bool Shown(const engine::Transform* t) {
        return t && t->gameObject().ActiveInHierarchy();
    }
    // Owns the ints that registered handlers point at. Removing an entry while its handler can
    // still be called would leave that handler with a dangling pointer.
    std::vector<std::unique_ptr<int>> counters;
};

// Follows one bomb through its whole life, so the steps depend on their order: the blast needs the
// lit bomb, and the revive needs the lost level that the blast leaves behind.
TEST_F(HazardViewTest, BombSitsOnItsBusIgnitesCountsDownExplodesAndARevivesRestoresTheBus) {
    StartScene();
    EnterScene(31);  // the bomb tutorial: two buses carry a bomb
    RoomView* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->bombViewDic.size(), 2u);
    // Each bomb rides its bus's body; on a small bus it sits lower. Its countdown keeps the same
    // side of the bus in the world whatever the bus's heading.
    glm::vec3 firstOffset(0.f);
    bool first = true;
    for (auto& [info, bomb] : view->bombViewDic) {
        ASSERT_NE(bomb->busView, nullptr);
        EXPECT_EQ(bomb->Trans->Parent(), bomb->busView->rootTR);
        EXPECT_FLOAT_EQ(bomb->rootTR->LocalPosition().y,
                        bomb->busView->Type == BusType::Small ? -0.3f : 0.f);
        // Taken in world space from the bus body, so the bus's heading would show up as a
        // difference. Height is dropped next because a bomb on a small bus sits 0.3 lower, which
        // would make two equal sides look different.
        glm::vec3 offset = bomb->countDownTR->Position() - bomb->busView->rootTR->Position();
        offset.y = 0.f;
        if (first) firstOffset = offset;
        first = false;
        EXPECT_LT(glm::distance(offset, firstOffset), 1e-3f);
        // A label in the middle of the bus would pass the comparison above for any heading, so it
        // also has to stand clearly off centre.
        EXPECT_GT(glm::length(offset), 0.3f);
    }
    // Take a bomb still waiting (the frame after set-up lights those whose bus is free).
    BombView* bomb = nullptr;
    // The first bomb is taken as a fallback and replaced by a later one that still waits. If at
    // least one bomb waits, the result is a waiting one; if none does, it is the first, already
    // lit.
    for (auto& [info, b] : view->bombViewDic)
        if (!bomb || b->Stage == BombStage::Wait) bomb = b;
    ASSERT_NE(bomb, nullptr);
    BusView* bus = bomb->busView;
    BombInfo* info = bomb->bombInfo;
    // Skipped when the bomb was lit by the frame after set-up. The checks after this block hold on
    // both paths, so the rest of the test need not know who lit it.
    if (bomb->Stage == BombStage::Wait) {
        EXPECT_TRUE(Shown(&bomb->waitPs->transform()));
        EXPECT_FALSE(Shown(bomb->modelTR));
        int* ignitions = Count(SendType::BombIgnition);
        bomb->Ignition();
        bomb->Ignition();  // a second light changes nothing
        EXPECT_EQ(*ignitions, 1);
    }
    EXPECT_EQ(info->State, BombStage::Ignition);
    EXPECT_EQ(bomb->Stage, BombStage::Ignition);
    EXPECT_TRUE(Shown(bomb->modelTR));
    EXPECT_FALSE(Shown(&bomb->waitPs->transform()));
    // The label counts the model's whole seconds down; each second pulses, the last shivers.
    std::vector<std::string> shown{bomb->txtCountDown->GetText()};
    float biggest = 1.f;
    // The predicate doubles as a recorder: it notes a changed label and the label's scale before
    // it looks at the stage, so the text of the exploding frame is kept as well. Testing the stage
    // first would lose it.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (shown.back() != bomb->txtCountDown->GetText())
                shown.push_back(bomb->txtCountDown->GetText());
            biggest = std::max(biggest, bomb->countDownTR->LocalScale().x);
            return bomb->Stage == BombStage::Explode;
        },
        8.f));
    // Recording may begin after the first second has gone, so the shortest accepted run is four
    // labels, such as 4, 3, 2, 1.
    ASSERT_GE(shown.size(), 4u);
    EXPECT_TRUE(shown.front() == "5" || shown.front() == "4");
    // Neighbours must differ by exactly one: 5, 4, 3 passes, while 5, 3 (a skipped second) or 4, 5
    // (a restart) fails.
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_EQ(std::stoi(shown[i]), std::stoi(shown[i - 1]) - 1);
    EXPECT_GT(biggest, 1.1f);
    // The blast: the bus body is gone, a crater is left, the pieces fly, the level is lost.
    EXPECT_FALSE(Shown(bus->modelTR));
    EXPECT_EQ(bus->Status, BusStatus::Broken);
    EXPECT_TRUE(Shown(bomb->craterTR));
    EXPECT_FALSE(Shown(bomb->modelTR));
    EXPECT_EQ(Room()->LevelGameState, LevelGameState::Fail);
    engine::Transform* pieces = bomb->Trans->Find("explode/Pieces");
    ASSERT_NE(pieces, nullptr);
    std::vector<glm::vec3> start;
    // Start positions are matched to the pieces by child index further down, so the order of the
    // children must not change in between. The furthest piece decides the result, so a piece that
    // hardly moves does not fail the test.
    for (engine::Transform* p : pieces->Children()) start.push_back(p->Position());
    RunSeconds(0.3f);
    float travelled = 0.f;
    for (size_t i = 0; i < start.size(); ++i) {
        EXPECT_TRUE(Shown(pieces->GetChild(static_cast<int>(i))));
        travelled = std::max(
            travelled, glm::distance(start[i], pieces->GetChild(static_cast<int>(i))->Position()));
    }
    EXPECT_GT(travelled, 0.3f);
    // A revive puts the bus back together and takes the bomb away.
    Room()->ReviveEvent(ReviveType::Noraml, PropTypeEnum::Gold);
    EXPECT_TRUE(Shown(bus->modelTR));
    EXPECT_EQ(bus->Status, BusStatus::Wait);
    // Bus and bomb both let go: the bus forgets the view and the view forgets its model. The view
    // object itself outlives the revive, merely inactive, which is why the test can go on reading
    // it and its pieces.
    EXPECT_EQ(bus->bombView, nullptr);
    EXPECT_FALSE(bomb->ItemGO->ActiveSelf());
    EXPECT_EQ(bomb->bombInfo, nullptr);
    for (engine::Transform* p : pieces->Children()) EXPECT_FALSE(p->gameObject().ActiveSelf());
}

TEST_F(HazardViewTest, CountdownLabelShowsNoNegativeSeconds) {
    StartScene();
    EnterScene(31);
    BombView* bomb = View()->bombViewDic.begin()->second;
    // The label is clamped at zero, so -3 reads "0", and a pulse belongs to seconds above zero.
    // The order matters: 0 follows 1, so that call must also leave the scale at exactly 1 after
    // the pulse of the second before.
    const struct {
        int seconds;
        const char* label;
        bool pulses;
    } cases[] = {{5, "5", true}, {2, "2", true}, {1, "1", true}, {0, "0", false}, {-3, "0", false}};
    for (const auto& c : cases) {
        bomb->CountdownView(c.seconds);
        EXPECT_EQ(bomb->txtCountDown->GetText(), c.label);
        // The pulse is an animation over time, so frames have to pass before the scale can be told
        // apart from its resting value of 1.
        Frame();
        Frame();
        if (c.pulses) {
            EXPECT_GT(bomb->countDownTR->LocalScale().x, 1.f) << c.seconds;
        } else {
            EXPECT_FLOAT_EQ(bomb->countDownTR->LocalScale().x, 1.f) << c.seconds;
        }
    }
}

TEST_F(HazardViewTest, BarrierTakesBitesShowsThemAndShattersOpeningTheWay) {
    StartScene();
    EnterScene(15);
    RoomView* view = View();
    ASSERT_EQ(view->barrierViewDic.size(), 1u);
    BarrierView* barrier = view->barrierViewDic.begin()->second;
    EXPECT_TRUE(barrier->collider->Enabled());
    EXPECT_FLOAT_EQ(barrier->hpBarTR->LocalScale().x, 1.f);
    int* reveals = Count(SendType::RefreshBusHide);
    int hits = 0;
    // The cap of 20 ends the loop if the barrier never shatters; the stage check after it then
    // reports the failure instead of the test hanging.
    while (barrier->Stage == BarrierStage::Ok && hits < 20) {
        const float before = barrier->hp;
        // Smoke left over from the previous bite would still be playing, so it is stopped first
        // and IsPlaying afterwards speaks for this bite alone.
        barrier->smokePS->Stop(true, true);
        barrier->CostHp();
        ++hits;
        // Measured from the raw hp, which may fall below zero: a last bite of 15 on 8 hp leaves -7
        // and still counts as 15, while the bar is clamped to 0. Clamping hp itself could push the
        // last bite under the minimum of 10.
        const float bite = before - barrier->hp;
        EXPECT_GE(bite, 10.f);
        EXPECT_LE(bite, 25.f);
        EXPECT_FLOAT_EQ(barrier->hpBarTR->LocalScale().x, std::max(barrier->hp / 100.f, 0.f));
        // The bite floats over the barrier as "-N".
        FxCostProxy* number = barrier->costProxyList.back();
        EXPECT_EQ(number->txtValue->GetText(), "-" + std::to_string(static_cast<int>(bite)));
        EXPECT_NEAR(number->transform().Position().y, barrier->Trans->Position().y + 2.5f, 1e-3f);
        EXPECT_EQ(barrier->smokePS->IsPlaying(), barrier->hp > 0.f)
            << "smoke on every bite but the last";
        if (barrier->hp > 0.f) {
            EXPECT_EQ(*reveals, 0);
        }
        Frame();
    }
    // The bounds follow from 100 hp: four bites of 25 are the fewest that can break it, ten bites
    // of 10 the most it can take.
    EXPECT_GE(hits, 4);
    EXPECT_LE(hits, 10);
    EXPECT_EQ(barrier->Stage, BarrierStage::Destroy);
    EXPECT_FALSE(barrier->modelTR->gameObject().ActiveSelf());
    EXPECT_FALSE(barrier->collider->Enabled());
    EXPECT_EQ(*reveals, 1);
    // The numbers go back to the pool after their two seconds.
    const size_t floating = barrier->costProxyList.size();
    // The size was noted before the wait because the list is empty afterwards. The pool may
    // already hold numbers from elsewhere, hence "at least" in the comparison below.
    EXPECT_GE(floating, 1u);
    RunSeconds(FxCostProxy::SHOW_TIME + 0.1f);
    EXPECT_TRUE(barrier->costProxyList.empty());
    EXPECT_GE(ObjectPool::Instance().FreeCount("HpFloat(Clone)"), floating);
}

TEST_F(HazardViewTest, ABarrierThatShattersFreesTheHiddenOrBombBusBehindIt) {
    // One bus faces the lot's top edge with a barrier across its way: hidden in one level, with a
    // bomb in the other (the bomb tutorial's level places bombs where the layout says).
    const struct {
        int level;
        bool hidden;
        int guideBomb;
    } cases[] = {{5, true, 0}, {31, false, 1}};
    StartScene();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        LevelMap map;
        map.LevelID = c.level;
        map.LevelSubID = 1;
        BusAttr bus = LotBus(0.f, -3.f, 90.f, ColorEnum::Color_2);
        bus.IsHide = c.hidden;
        bus.GuideBomb = c.guideBomb;
        map.Normal.push_back(bus);
        map.Normal.push_back(LotBus(-4.5f, -3.f, 90.f, ColorEnum::Color_3));
        BarrierAttr barrier;
        barrier.Pos = {0.f, 0.f, 0.f};
        map.Barrier.push_back(barrier);
        UseLayout(map);
        EnterScene(c.level);
        // This is the frame in which a free bus would have its bomb lit. Without it, a bomb still
        // waiting would say nothing about the barrier.
        Frame();
        // Bus 1 is the first bus pushed into the layout, the one behind the barrier.
        BusView* blocked = Bus(1);
        ASSERT_NE(blocked, nullptr);
        ASSERT_EQ(View()->barrierViewDic.size(), 1u);
        BarrierView* view = View()->barrierViewDic.begin()->second;
        BombView* bomb = blocked->bombView;
        // The barrier keeps it hidden (or unlit) as long as it stands.
        if (c.hidden) {
            EXPECT_TRUE(blocked->IsHide);
        } else {
            ASSERT_NE(bomb, nullptr);
            EXPECT_EQ(bomb->Stage, BombStage::Wait);
        }
        while (view->Stage == BarrierStage::Ok) view->CostHp();
        // The reveal or the ignition is looked for one frame after the barrier falls, not inside
        // the call that broke it.
        Frame();
        if (c.hidden) {
            EXPECT_FALSE(blocked->IsHide);
        } else {
            EXPECT_EQ(bomb->Stage, BombStage::Ignition);
        }
        // Clears this case's views before the next layout is entered. The bus, barrier and bomb
        // pointers belong to the cleared level and must not be used past this point.
        Send::SendMsg(SendType::RoomViewClear);
        Frame();
    }
}

TEST_F(HazardViewTest, AnAmbulanceFetchesItsPatient) {
    StartScene();
    EnterScene(20);
    RoomView* view = View();
    ASSERT_EQ(view->levelType, LevelType::Ambulance);
    ASSERT_FALSE(view->patientViewDic.empty());
    for (auto& [info, patient] : view->patientViewDic) {
        ASSERT_NE(patient->point, nullptr);
        EXPECT_LT(glm::distance(patient->Trans->Position(), patient->point->Position()), 1e-3f);
        EXPECT_TRUE(patient->ItemGO->ActiveSelf());
    }
    // The first ambulance whose way is free goes.
    BusView* ambulance = nullptr;
    // There is no break, so of several free ambulances the last one visited is kept.
    // GetCanMoveNum() above zero is what counts as a free way.
    for (const auto& [id, bus] : Room()->BusDic) {
        BusView* b = view->GetBusView(bus.get());
        if (b && b->IsAmbulance() && b->GetCanMoveNum() > 0) ambulance = b;
    }
    // Whether an ambulance can leave at once depends on the level's layout, so a blocked start
    // skips the test rather than failing it.
    if (!ambulance) GTEST_SKIP() << "no ambulance of level 20 is free at the start";
    ASSERT_TRUE(TapBus(ambulance->BusInfo->ID));
    PatientView* patient = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Which patient gets fetched is not known beforehand; the one that leaves its waiting
            // stage is remembered here and then checked against the tapped ambulance.
            for (auto& [info, p] : view->patientViewDic)
                if (p->Stage != PeopleStage::Wait) patient = p;
            return patient != nullptr;
        },
        20.f))
        << "the ambulance reached its patient";
    EXPECT_EQ(patient->ambulance, ambulance);
    // The patient walks slowly over, shrinking, and gets in.
    ASSERT_TRUE(RunUntil([&] { return patient->Stage == PeopleStage::InBus; }, 30.f));
    EXPECT_FALSE(patient->ItemGO->ActiveSelf());
    // Once aboard, the patient hangs under the bus's own node and so travels with it; its scale is
    // therefore read as a local one.
    EXPECT_EQ(patient->Trans->Parent(), ambulance->PeopleParent);
    EXPECT_NEAR(patient->Trans->LocalScale().x, PatientView::WALK_SCALE, 1e-3f);
}

TEST_F(HazardViewTest, TheHelicopterCarriesAnAmbulanceToItsPatient) {
    StartScene();
    EnterScene(20);
    RoomView* view = View();
    // Any waiting ambulance will do, blocked or not: the helicopter lifts it out.
    BusView* ambulance = nullptr;
    for (const auto& [id, bus] : Room()->BusDic) {
        BusView* b = view->GetBusView(bus.get());
        if (b && b->IsAmbulance() && bus->Status == BusStatus::Wait) ambulance = b;
    }
    ASSERT_NE(ambulance, nullptr);
    int* done = Count(SendType::CopterComplete);
    // Must come before the tap: with the helicopter requested, the same tap sends it to the
    // ambulance, and a blocked one can be picked.
    Room()->UseVip();
    ASSERT_TRUE(TapBus(ambulance->BusInfo->ID));
    CopterView* copter = view->copterView;
    ASSERT_NE(copter, nullptr);
    EXPECT_EQ(copter->state, ItemState::InUse);
    ASSERT_NE(ambulance->PatientView, nullptr) << "the model binds the patient before the flight";
    PatientView* patient = ambulance->PatientView;
    // Read before the flight, while the patient still waits, and compared later with where the
    // ambulance was set down. That comparison uses x and z alone.
    const glm::vec3 drop = patient->GetVipPoint();
    // It hooks the ambulance and climbs with it to flying height.
    ASSERT_TRUE(RunUntil([&] { return ambulance->Trans->Parent() == copter->Trans; }, 10.f));
    ASSERT_TRUE(RunUntil(
        [&] { return copter->Trans->Position().y > CopterView::FLY_HEIGHT - 0.05f; }, 5.f));
    EXPECT_EQ(ambulance->Trans->Parent(), copter->Trans);
    // It sets it down next to the patient, who walks over and gets in.
    ASSERT_TRUE(RunUntil([&] { return patient->Stage != PeopleStage::Wait; }, 20.f));
    EXPECT_NE(ambulance->Trans->Parent(), copter->Trans);
    glm::vec3 at = ambulance->Trans->Position();
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(drop.x, drop.z)), 0.05f);
    ASSERT_TRUE(RunUntil([&] { return *done > 0; }, 10.f)) << "the helicopter reports its return";
    EXPECT_EQ(copter->state, ItemState::CanUse);
    EXPECT_FALSE(copter->ItemGO->ActiveSelf());
    EXPECT_LT(glm::distance(copter->Trans->Position(), CopterView::ORIGIN_POINT), 1e-3f);
    ASSERT_TRUE(RunUntil([&] { return patient->Stage == PeopleStage::InBus; }, 30.f));
}

TEST_F(HazardViewTest, PatientsCollapseAndStandUpButOnlyWhileWaiting) {
    StartScene();
    EnterScene(20);
    RoomView* view = View();
    ASSERT_GE(view->patientViewDic.size(), 1u);
    PatientView* walking = view->patientViewDic.begin()->second;
    // The stage is set by hand so that one known patient is no longer waiting. The message must
    // pass it by, leaving its animator at 0 while the waiting ones go to 2.
    walking->Stage = PeopleStage::ToBus;  // already on its way
    Send::SendMsg(SendType::PatientAliveView, Args(true));
    for (auto& [info, p] : view->patientViewDic)
        EXPECT_EQ(p->anim->GetInteger("State"), p == walking ? 0 : 2);
    Send::SendMsg(SendType::PatientAliveView, Args(false));
    for (auto& [info, p] : view->patientViewDic) EXPECT_EQ(p->anim->GetInteger("State"), 0);
}

TEST_F(HazardViewTest, FiguresWithoutTheirPartsLogAndPlayOn) {
    // A broken template: the views find none of their nodes. Each says so once and every
    // operation of play is answered safely.
    StartScene();
    EnterScene(2);
    std::vector<std::string> errors;
    // The sink holds a reference to the local vector, so it has to be removed before the test
    // returns. The text arrives as a view and is copied into a string to outlast the call.
    const int sink = engine::Log::AddSink([&errors](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    auto bare = [] { return engine::GameObject::Create("bare"); };
    BusView* bus = View()->busViewDic.begin()->second;

    BombView bomb(bare());
    bomb.SetData(nullptr, bus);
    bomb.Ignition();
    bomb.CountdownView(3);
    bomb.Explode();
    bomb.ClearData();

    BarrierView barrier(bare());
    BarrierAttr attr;
    barrier.SetData(attr, View()->Trans);
    // Twelve bites of at least 10 make 120, more than the 100 hp, so the barrier falls whatever
    // the bites are. With bites of 25 it falls after four, and the other eight calls hit a barrier
    // already destroyed.
    for (int i = 0; i < 12; ++i) barrier.CostHp();
    EXPECT_EQ(barrier.Stage, BarrierStage::Destroy);
    barrier.ClearData();

    PeopleView people(bare());
    people.SetData(Room()->PeopleList.front(), glm::vec3(0.f), View());
    people.DOPath({glm::vec3(0.f), glm::vec3(1.f, 0.f, 0.f)}, 0.f, nullptr);
    people.UseSortView(false);

    PatientView patient(bare());
    patient.SetData(nullptr, nullptr, View());
    patient.ChangeAliveStatus(true);
    patient.GetOnBus(bus, nullptr);

    RichManView man(bare());
    man.SetData(View());
    man.CheckCanStart();
    man.CheckCanLeave();
    man.Update();

    EmojiView emoji(nullptr, EmojiType::Angry);
    emoji.UseShow(glm::vec3(0.f));
    emoji.ClearData();

    // The people and patient views are still set up during these two seconds, so whatever they
    // started runs without its nodes; they are cleared after it.
    RunSeconds(2.f);
    engine::Log::RemoveSink(sink);
    for (const char* who :
         {"BombView", "BarrierView", "PeopleView", "PatientView", "RichManView"}) {
        const bool said = std::any_of(errors.begin(), errors.end(), [who](const std::string& e) {
            return e.find(who) != std::string::npos;
        });
        EXPECT_TRUE(said) << who;
    }
    people.ClearData();
    patient.ClearData();
}

class RichManTest : public HazardViewTest {
protected:
    RichManView* Man() const { return View()->richManView; }
    // World position of a stop on his route. The index is not checked here, so a test should know
    // the size of posList first; stop 0 is where he starts and returns to.
    glm::vec3 Point(int i) const { return Man()->posList[static_cast<size_t>(i)]->Position(); }
    float Gap(int i) const { return glm::distance(Man()->man->Position(), Point(i)); }
};

TEST_F(RichManTest, WalksInPacesForThirtySecondsLeavesAndComesOnlyOnce) {
    StartScene();
    EnterScene(12);
    RichManView* man = Man();
    ASSERT_NE(man, nullptr);
    ASSERT_EQ(man->posList.size(), 3u);
    EXPECT_LT(Gap(0), 1e-3f);
    Send::SendMsg(SendType::RichManStart);
    EXPECT_EQ(man->state, ManState::Start);
    EXPECT_TRUE(man->countDownTR->gameObject().ActiveSelf());
    // Turn (0.5 s), then walk to point 2 at two units a second.
    const float walk = glm::distance(Point(0), Point(2)) / RichManView::SPEED;
    RunSeconds(RichManView::TURN_TIME + walk + 0.1f);
    EXPECT_LT(Gap(2), 1e-3f);
    EXPECT_EQ(man->state, ManState::GoOne);
    // He faces the camera and stands five seconds, then heads for point 1.
    RunSeconds(RichManView::TURN_TIME + RichManView::STAND_TIME - 0.3f);
    EXPECT_LT(Gap(2), 1e-3f);
    // Of these 1.5 s, 0.2 s finish the stand and 0.5 s can go on turning. The remaining 0.8 s at
    // two units a second is about 1.6 units, well over the 0.1 asked for.
    RunSeconds(1.5f);
    EXPECT_GT(Gap(2), 0.1f);
    // The offer drains over thirty seconds.
    RunSeconds(15.f - man->curTime);
    EXPECT_NEAR(man->FillAmount(), 0.5f, 0.02f);
    ASSERT_TRUE(RunUntil([&] { return man->state == ManState::Leave; }, 16.f));
    EXPECT_FALSE(man->countDownTR->gameObject().ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return man->isFinish; }, 20.f));
    EXPECT_LT(Gap(0), 1e-3f);
    // Not again in this level.
    Send::SendMsg(SendType::RichManStart);
    // The state stays at Leave because a finished visit refuses the start message; a new visit
    // would show as Start.
    EXPECT_EQ(man->state, ManState::Leave);
    RunSeconds(1.f);
    EXPECT_LT(Gap(0), 1e-3f);
}

TEST_F(RichManTest, AnUnlockSendsHimAwayAndThreePurchasesKeepHimAway) {
    StartScene();
    EnterScene(12);
    RichManView* man = Man();
    Send::SendMsg(SendType::RichManStart);
    RunSeconds(2.f);
    Send::SendMsg(SendType::RichManLeave);
    EXPECT_EQ(man->state, ManState::Leave);
    EXPECT_FALSE(man->isCutDown);
    ASSERT_TRUE(RunUntil([&] { return man->isFinish; }, 20.f));
    EXPECT_LT(Gap(0), 1e-3f);
    // A new level resets him; after three spot purchases he stays away.
    man->SetData(View());
    EXPECT_FALSE(man->isFinish);
    // Checks both sides of the limit: with three purchases stored the start is refused and he
    // stays at None, with two the very same message starts him. The refusal uses nothing up, so no
    // second reset is needed.
    LocalSave::SetInt(save_keys::UNLOCK_LIMIT_KEY, RichManView::UNLOCK_LIMIT);
    Send::SendMsg(SendType::RichManStart);
    EXPECT_EQ(man->state, ManState::None);
    LocalSave::SetInt(save_keys::UNLOCK_LIMIT_KEY, RichManView::UNLOCK_LIMIT - 1);
    Send::SendMsg(SendType::RichManStart);
    EXPECT_EQ(man->state, ManState::Start);
}

TEST_F(RichManTest, TappingHimOpensTheSpotOffer) {
    StartScene();
    EnterScene(12);
    Send::SendMsg(SendType::RichManStart);
    RunSeconds(RichManView::TURN_TIME + 6.f);
    auto* mono = Man()->ItemGO->GetComponentInChildren<RichManMono>();
    ASSERT_NE(mono, nullptr);
    auto* collider = mono->gameObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    // The window is a shared instance, so its count may not begin at zero; the test looks at the
    // difference.
    const int before = ShopUnlockWindow::Instance().OpenCount();
    // He moves about, so his collider is projected to the screen right before the tap, with no
    // frame in between that could carry him away from the point.
    glm::vec3 screen = engine::Camera::Main()->WorldToScreenPoint(collider->WorldCenter());
    TapAt({screen.x, screen.y});
    EXPECT_EQ(ShopUnlockWindow::Instance().OpenCount(), before + 1);
}

}  // namespace
}  // namespace kerbside::test
