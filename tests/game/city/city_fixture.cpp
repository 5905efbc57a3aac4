/*
 * Drives the running game for the city tests through its messages and state switches. StartAtHome
 * comes first, since it sets the tables and starts the host that the other steps act on. WinLevel
 * then swaps the entered level's contents for one bus and its passengers and taps it out, and
 * GoHome switches back to Main.
 */
#include "tests/game/city/city_fixture.h"

#include "engine/scene/camera.h"
#include "game/base/game_state_mgr.h"
#include "game/data/local_save.h"
#include "game/level/scene/camera_view_mgr.h"

namespace kerbside::test {

void CityTest::StartAtHome(int level, const std::vector<BuildingRow>& buildings, bool scene) {
    if (!buildings.empty()) SetBuildings(buildings);
    // Each level of one sub-level, so one bus wins it.
    std::vector<std::pair<int, int>> levels;
    for (int l = 1; l <= 30; ++l) levels.emplace_back(l, 1);
    SetLevels(levels);
    SetTables([level] { LocalSave::SetInt(save_keys::LEVEL_KEY, level); });
    StartGame([scene](HostOptions& o) { o.levelSimulator = !scene; });
    RunUntil([] { return GameStateMgr::Instance().curState == GameState::Main; }, 2.f);
    Frame();
}

void CityTest::WinLevel(int level) {
    RoomMgr::Instance().Data.SetLevel(level);
    Send::SendMsg(SendType::NextLevel);
    Frame();
    RoomInfo* room = Room();
    // A failed assertion leaves only this helper, so the calling test carries on after it.
    ASSERT_NE(room, nullptr);
    // PeopleList holds bare pointers to passengers that PeopleDic owns, so the list is emptied
    // before the map frees them.
    room->BusDic.clear();
    room->PeopleList.clear();
    room->PeopleDic.clear();
    room->CreateBus(1, ColorEnum::Color_1, BusType::Small, 0, PlaceEnum::Normal, 0);
    for (int id = 1; id <= 4; ++id) {
        auto p = std::make_unique<PeopleInfo>(id, room, ColorEnum::Color_1);
        room->PeopleList.push_back(p.get());
        room->PeopleDic.emplace(id, std::move(p));
    }
    // Both counts must equal the number of passengers the loop made.
    room->TotalNum = room->CurNum = 4;
    ASSERT_TRUE(WaitUntilPlayable());
    ASSERT_TRUE(Host().Simulator()->Tap(1));
    ASSERT_TRUE(
        RunUntil([] { return GameStateMgr::Instance().curState == GameState::GameOver; }, 10.f));
}

void CityTest::GoHome() {
    GameStateMgr::Instance().SwitchState(GameState::Main);
    Frame();
}

void CityTest::Press() {
    // On a 1000 by 2000 screen this gives (500, 240).
    const glm::vec2 button(static_cast<float>(engine::Screen::Width()) * 0.5f,
                           static_cast<float>(engine::Screen::Height()) * 0.12f);
    Send::SendMsg(SendType::BuildStartView, Args(BuildingViewMgr::BuildStartPoint(button)));
}

void CityTest::Release() {
    Send::SendMsg(SendType::BuildEndView);
}

bool CityTest::LevelCameraOn() const {
    engine::Camera* camera = CameraViewMgr::Instance().MainCamera();
    return camera && camera->Enabled();
}

}  // namespace kerbside::test
