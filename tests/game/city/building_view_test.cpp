// The city on the home screen, on the running game: the first building of a fresh install, won
// hammers flying in while the build button is held until the fireworks and on to the next
// building, volleys and releases, the dancers, the pulse, browsing past either end, and the
// traps of building mode (never entered with nothing to fly into, hammers past the last building
// dropped, hammers landing where the model put them, a level always taking the screen back).
#include <gtest/gtest.h>

#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/camera.h"
#include "game/base/game_state_mgr.h"
#include "game/data/local_save.h"
#include "game/flow/display.h"
#include "game/flow/level_entry.h"
#include "game/level/scene/camera_view_mgr.h"
#include "game/meta/building_mgr.h"
#include "game/store/currency_mgr.h"
#include "tests/game/city/city_fixture.h"

namespace kerbside::test {
namespace {

// Building 1 starts at 200 points: six more finish it. A level of it pays eight hammers.
const std::vector<BuildingRow> THREE = {{1, 206, 9, 8, 20}, {2, 30, 19, 3, 20}, {3, 40, 30, 3, 20}};

bool Active(const BuildingView* view, const std::string& path) {
    engine::Transform* t = view && view->Trans ? view->Trans->Find(path) : nullptr;
    return t && t->gameObject().ActiveInHierarchy();
}

int DancersOut(const BuildingView* view) {
    int n = 0;
    for (int k = 1; k <= BuildingView::MAX_PEOPLE; ++k)
        if (Active(view, BuildingView::PersonPath(view->SID, k))) ++n;
    return n;
}

bool Playing(const BuildingView* view, const std::string& path) {
    engine::Transform* t = view->Trans->Find(path);
    auto* fx = t ? t->gameObject().GetComponent<engine::ParticleSystem>() : nullptr;
    return fx && fx->IsPlaying();
}

class BuildingViewTest : public CityTest {};

TEST_F(BuildingViewTest, AFreshInstallShowsBuildingOneAtItsStartWithoutStoringIt) {
    StartAtHome(2, THREE);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(City().CurShowID, 1);
    EXPECT_TRUE(City().CityShown());
    EXPECT_TRUE(Shown()->Active());
    EXPECT_EQ(Shown()->CurValue, 200);
    EXPECT_FALSE(City().BuildModel);
    EXPECT_FALSE(LocalSave::HasKey("BuildingCurValue_1"));
    // The city's own camera is the one that draws; the level's is off.
    EXPECT_FALSE(LevelCameraOn());
    EXPECT_EQ(engine::Camera::Main(), Shown()->ViewCamera());
    EXPECT_EQ(Shown()->ViewCamera()->fieldOfView, CameraViewMgr::Instance().fov);
    // 200 of 206: the plane stands near the top of the progress bar.
    const glm::vec3 bar = Shown()->GetBarPoint();
    EXPECT_NEAR(bar.y - Shown()->Trans->Position().y, Shown()->totalHight * 200.f / 206.f, 1e-3f);
}

TEST_F(BuildingViewTest, WonHammersFlyInWhileHeldUntilTheFireworksThenOnToTheNextBuilding) {
    StartAtHome(4, THREE);
    WinLevel(4);
    // The model took the hammers at once: six finish building 1, two go on to building 2.
    EXPECT_EQ(BuildingMgr::Instance().GetBuildingInfoFromID(1)->CurValue(), 206);
    EXPECT_EQ(BuildingMgr::Instance().GetBuildingInfoFromID(2)->CurValue(), 2);
    EXPECT_EQ(City().HammerNum, 8);
    EXPECT_FALSE(City().CityShown());

    MessageWatch watch({SendType::HammerNumChange, SendType::BuildingBarChange,
                        SendType::RefeshBuilding, SendType::MenuRefeshUI, SendType::NextBuilding,
                        SendType::NextLevel});
    GoHome();
    ASSERT_TRUE(City().BuildModel);
    BuildingView* first = Shown();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->SID, 1);
    EXPECT_EQ(first->CurValue, 200);

    // A press launches a pair at once, then a pair every 0.1 s until building 1 takes no more.
    Press();
    EXPECT_EQ(first->FlightsInAir(), 2);
    EXPECT_EQ(City().HammerNum, 6);
    RunSeconds(0.1f);
    EXPECT_EQ(first->FlightsInAir(), 4);
    RunSeconds(0.3f);
    EXPECT_EQ(first->FlightsInAir(), 6);
    EXPECT_EQ(City().HammerNum, 2) << "building 1 needs only six";
    EXPECT_FALSE(first->isBuild);
    EXPECT_EQ(watch.Count(SendType::HammerNumChange), 6);
    EXPECT_EQ(first->buildingInfo->ShowValue, 206);
    Release();

    // They land one by one: the building rises hammer by hammer to its fireworks.
    int landed = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            EXPECT_GE(first->CurValue, 200 + landed);
            landed = first->CurValue - 200;
            return first->IsFinished();
        },
        3.f));
    EXPECT_EQ(watch.Count(SendType::BuildingBarChange), 6);
    EXPECT_EQ(watch.Count(SendType::RefeshBuilding), 1);
    EXPECT_TRUE(Playing(first, "BuildingRoot/firework/fireworks_01"));
    EXPECT_TRUE(Playing(first, "BuildingRoot/firework/fireworks_02"));
    EXPECT_EQ(BuildingMgr::Instance().CurID, 2);
    RunSeconds(BuildingView::cameraDuration + 0.1f);
    const glm::vec3 endPose = first->Trans->Find("BuildingRoot/EndPoint")->Position();
    EXPECT_LT(glm::distance(first->ViewCamera()->transform().Position(), endPose), 1e-3f);

    // "Next": the camera comes back and building 2 is shown with its two hammers to fly.
    Send::SendMsg(SendType::BuildNextView);
    RunSeconds(BuildingView::cameraDuration + 0.1f);
    EXPECT_EQ(watch.Count(SendType::NextBuilding), 1);
    ASSERT_EQ(City().CurShowID, 2);
    BuildingView* second = Shown();
    EXPECT_FALSE(first->Active());
    EXPECT_TRUE(second->Active());
    EXPECT_TRUE(City().BuildModel);
    Press();
    RunSeconds(0.2f);
    Release();
    EXPECT_EQ(City().HammerNum, 0);
    RunSeconds(BuildingView::FLIGHT_TIME + 0.1f);
    EXPECT_EQ(second->CurValue, 2);

    // Out of hammers on an unfinished building, "next" starts the next level.
    Send::SendMsg(SendType::BuildNextView);
    EXPECT_EQ(watch.Count(SendType::NextLevel), 1);
    EXPECT_FALSE(City().BuildModel);
    Frame();
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Battle);
    EXPECT_FALSE(second->Active());
    EXPECT_TRUE(LevelCameraOn());
}

TEST_F(BuildingViewTest, OneHammerFliesAloneAndReleasingKeepsTheOnesInTheAir) {
    // One waiting hammer: one flight, and the hold ends by itself.
    StartAtHome(2, THREE);
    CurrencyMgr::Instance().SetHammer(1);
    BuildingMgr::Instance().CheckHammerUse();
    Send::SendMsg(SendType::ShowBuilding);
    Press();
    EXPECT_EQ(Shown()->FlightsInAir(), 1);
    EXPECT_EQ(City().HammerNum, 0);
    RunSeconds(0.15f);
    EXPECT_FALSE(Shown()->isBuild);
    RunSeconds(BuildingView::FLIGHT_TIME);
    EXPECT_EQ(Shown()->CurValue, 201);

    // Released after its first pair: no new pairs, the pair in the air still lands.
    StopGame();
    StartAtHome(2, THREE);
    CurrencyMgr::Instance().SetHammer(5);
    BuildingMgr::Instance().CheckHammerUse();
    Send::SendMsg(SendType::ShowBuilding);
    Press();
    Release();
    RunSeconds(0.5f);
    EXPECT_EQ(City().HammerNum, 3);
    RunSeconds(BuildingView::FLIGHT_TIME);
    EXPECT_EQ(Shown()->CurValue, 202);
    EXPECT_EQ(Shown()->FlightsInAir(), 0);
}

TEST_F(BuildingViewTest, DancersJoinFromThirtyFivePercentOneMorePerTenAtMostSeven) {
    // Building 1 starts at 200 of 2000: a tenth, nobody dances yet.
    StartAtHome(2, {{1, 2000, 9, 3, 20}});
    BuildingView* view = Shown();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->PeopleCount(), 7);
    EXPECT_EQ(DancersOut(view), 0);
    const std::pair<int, int> cases[] = {{680, 0},  {700, 1},  {880, 1}, {900, 2},
                                         {1700, 6}, {1900, 7}, {2000, 7}};
    for (const auto& [value, dancers] : cases) {
        view->CurValue = value;
        view->Refresh();
        EXPECT_EQ(DancersOut(view), dancers) << value;
    }
}

TEST_F(BuildingViewTest, EverySecondLandingOfAHoldGlowsAndPulsesTheBuilding) {
    StartAtHome(2, THREE);
    CurrencyMgr::Instance().SetHammer(2);
    BuildingMgr::Instance().CheckHammerUse();
    Send::SendMsg(SendType::ShowBuilding);
    BuildingView* view = Shown();
    Press();
    EXPECT_FALSE(Playing(view, "BuildingRoot/Particle"));
    ASSERT_TRUE(RunUntil([&] { return view->CurValue == 202; }, 3.f));
    EXPECT_TRUE(Playing(view, "BuildingRoot/Particle"));
    // The building swells a hair and settles back.
    Frame();
    const float swollen = view->Trans->Find("Building")->LocalScale().x;
    EXPECT_GT(swollen, 1.f);
    EXPECT_LE(swollen, BuildingView::PULSE_SCALE + 1e-4f);
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(view->Trans->Find("Building")->LocalScale().x, 1.f);
}

const engine::Material* MaterialAt(const BuildingView* view, const std::string& path) {
    auto* r = view->Trans->Find(path)->gameObject().GetComponent<engine::MeshRenderer>();
    return r ? r->material.get() : nullptr;
}

TEST_F(BuildingViewTest, TheBuildingRisesBelowThePlaneOutOfTheScaffoldAboveIt) {
    StartAtHome(2, {{1, 204, 9, 3, 20}});
    BuildingView* view = Shown();
    const float cut = view->GetBarPoint().y;
    const engine::Material* finished = MaterialAt(view, "Building/Model");
    const engine::Material* scaffold = MaterialAt(view, "Building/Scaffold");
    ASSERT_TRUE(finished && scaffold);
    EXPECT_EQ(finished->cut, engine::CutMode::Below);
    EXPECT_FLOAT_EQ(finished->cutHeight, cut);
    EXPECT_EQ(scaffold->cut, engine::CutMode::Above);
    EXPECT_FLOAT_EQ(scaffold->cutHeight, cut);
    EXPECT_TRUE(Active(view, "Building/Scaffold"));
    // Four hammers, in two pairs, finish it: it stands whole, the scaffold and the plane are gone.
    CurrencyMgr::Instance().SetHammer(4);
    BuildingMgr::Instance().CheckHammerUse();
    Send::SendMsg(SendType::ShowBuilding);
    Press();
    const float before = cut;
    ASSERT_TRUE(RunUntil([&] { return view->CurValue >= 202; }, 3.f));
    ASSERT_FALSE(view->IsFinished());
    EXPECT_GT(finished->cutHeight, before) << "the cut rises with the landings";
    EXPECT_FLOAT_EQ(scaffold->cutHeight, finished->cutHeight);
    ASSERT_TRUE(RunUntil([&] { return view->IsFinished(); }, 3.f));
    EXPECT_EQ(finished->cut, engine::CutMode::None);
    EXPECT_FALSE(Active(view, "Building/Scaffold"));
    EXPECT_FALSE(Active(view, "BuildingRoot/dissolution_plane"));
}

TEST_F(BuildingViewTest, EveryBuildingDrawsWithinTheLevelsBudgetOfDrawCalls) {
    // The shipped eight, the first one mid-way with its dancers out.
    std::vector<BuildingRow> rows;
    for (int id = 1; id <= 8; ++id) rows.push_back({id, 270, id * 10, 10, 20});
    StartAtHome(2, rows);
    for (int id = 1; id <= 8; ++id) {
        City().ShowBuildingByID(id);
        Frame();
        const engine::FrameStats& stats = Host().GetDisplay().Renderer().LastStats();
        EXPECT_GT(stats.instances, 10) << "building " << id << " drew nothing";
        EXPECT_LE(stats.drawCalls, 40) << "building " << id;
    }
}

TEST_F(BuildingViewTest, BrowsingPastEitherEndIsLoggedAndIgnored) {
    StartAtHome(2, THREE);
    engine::LogCapture log;
    Send::SendMsg(SendType::NextBuilding, Args(false));
    EXPECT_EQ(City().CurShowID, 1);
    EXPECT_TRUE(Shown()->Active());
    Send::SendMsg(SendType::NextBuilding, Args(true));
    Send::SendMsg(SendType::NextBuilding, Args(true));
    EXPECT_EQ(City().CurShowID, 3);
    EXPECT_TRUE(City().CurShowIsMax());
    Send::SendMsg(SendType::NextBuilding, Args(true));
    EXPECT_EQ(City().CurShowID, 3);
    EXPECT_TRUE(Shown()->Active());
    int warned = 0;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Warning &&
            line.text.find("no building") != std::string::npos)
            ++warned;
    EXPECT_EQ(warned, 2);
    // Back again: the views were kept, one shown at a time.
    Send::SendMsg(SendType::NextBuilding, Args(false));
    EXPECT_EQ(City().CurShowID, 2);
    EXPECT_EQ(City().buildingViewDic.size(), 3u);
    EXPECT_FALSE(City().buildingViewDic.at(3)->Active());
}

TEST_F(BuildingViewTest, HammersPastTheLastBuildingAreDropped) {
    // Every building finished; hammers announced anyway wait for a building there is not.
    StartAtHome(2, {{1, 200, 9, 3, 20}});
    ASSERT_TRUE(Shown()->IsFinished());
    Send::SendMsg(SendType::AddHammerView, Args(5));
    Send::SendMsg(SendType::ShowBuilding);
    EXPECT_TRUE(City().BuildModel);
    Press();
    EXPECT_EQ(Shown()->FlightsInAir(), 0) << "a finished building takes no hammer";
    Send::SendMsg(SendType::BuildNextView);
    EXPECT_EQ(City().HammerNum, 0);
    EXPECT_FALSE(City().BuildModel);
}

TEST_F(BuildingViewTest, BuildingModeIsNeverEnteredWithNoBuildingToFlyInto) {
    // A building row whose scene does not ship: no view can be made for it.
    StartAtHome(2, {{42, 300, 9, 3, 20}});
    ASSERT_EQ(Shown(), nullptr);
    Send::SendMsg(SendType::AddHammerView, Args(4));
    engine::LogCapture log;
    Send::SendMsg(SendType::ShowBuilding);
    EXPECT_FALSE(City().BuildModel) << "the Play button would stay hidden";
    EXPECT_EQ(City().HammerNum, 0);
    EXPECT_TRUE(log.ContainsPart("no building to take 4 hammers"));
}

TEST_F(BuildingViewTest, HammersLandInTheBuildingTheModelGaveThemTo) {
    // Twelve hammers finish building 1 (six) and building 2 (six of six) in the model.
    StartAtHome(2, {{1, 206, 9, 3, 20}, {2, 6, 19, 3, 20}, {3, 40, 30, 3, 20}});
    CurrencyMgr::Instance().SetHammer(12);
    BuildingMgr::Instance().CheckHammerUse();
    Send::SendMsg(SendType::ShowBuilding);
    Press();
    RunSeconds(BuildingView::FLIGHT_TIME + 0.5f);
    ASSERT_TRUE(Shown()->IsFinished());
    EXPECT_EQ(BuildingMgr::Instance().CurID, 3) << "the model has moved past building 2";
    // The player leaves the home screen in the finished pause and comes back.
    Send::SendMsg(SendType::CloseBuilding);
    Send::SendMsg(SendType::ShowBuilding);
    EXPECT_EQ(City().CurShowID, 2) << "building 2's six hammers are still to fly in";
    Press();
    RunSeconds(BuildingView::FLIGHT_TIME + 0.5f);
    EXPECT_TRUE(Shown()->IsFinished());
    EXPECT_EQ(City().HammerNum, 0);
}

TEST_F(BuildingViewTest, ALevelEnteredAnyWayTakesTheScreenBackFromTheCity) {
    StartAtHome(2, THREE, true);
    ASSERT_TRUE(Shown()->Active());
    ASSERT_FALSE(LevelCameraOn());
    // The developer entry, the bot's way into a level.
    kerbside::EnterLevel(2, 1);
    Frame();
    EXPECT_FALSE(Shown()->Active());
    EXPECT_TRUE(LevelCameraOn());
    EXPECT_FALSE(City().CityShown());
}

}  // namespace
}  // namespace kerbside::test
