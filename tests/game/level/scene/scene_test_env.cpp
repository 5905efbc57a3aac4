/*
 * Gives scene tests their own level files and a way to find and tap buses through the screen.
 * Layout and resource files go into a temporary folder created on first use and put ahead of the
 * other resource roots, and each write ends by clearing the resource cache so the next load reads
 * the disk. Lookups go from the current room view and room data to a view, and a tap turns that
 * view into a screen point for the dispatcher. Files should be written before the level that reads
 * them is entered.
 */
#include "tests/game/level/scene/scene_test_env.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/input/tap_dispatcher.h"
#include "engine/physics/box_collider.h"
#include "engine/resources/resources.h"
#include "engine/scene/camera.h"
#include "game/data/level_color.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/park_view.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/room_view_mgr.h"

namespace kerbside::test {

void SceneTest::TearDown() {
    HostTest::TearDown();
    if (!layoutFolder.empty()) {
        // With an error code, a failed delete does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(layoutFolder, ec);
        engine::Resources::ClearCache();
    }
}

BusAttr SceneTest::LotBus(float x, float z, float heading, ColorEnum color, BusType type) {
    BusAttr a;
    a.Pos = {x, 0.f, z};
    a.RotationY = heading;
    a.Color = color;
    a.Type = type;
    return a;
}

void SceneTest::UseFile(const std::string& path, const std::string& text) {
    // The first call also writes map and colour files for a default LevelMap, under that map's
    // default ids.
    if (layoutFolder.empty()) UseLayout(LevelMap{});
    std::filesystem::path full = std::filesystem::path(layoutFolder) / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full) << text;
    engine::Resources::ClearCache();
}

void SceneTest::UseLayout(const LevelMap& map) {
    if (layoutFolder.empty()) {
        // There is a current test only while one is running, so the first call must come from
        // inside a test. The process id and test name keep parallel runs in separate folders.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        layoutFolder = (std::filesystem::temp_directory_path() /
                        ("kerbside_scene_" + std::to_string(::getpid()) + "_" + info->name()))
                           .string();
        std::filesystem::create_directories(layoutFolder + "/refjson");
        std::vector<std::string> roots = engine::Resources::Roots();
        roots.insert(roots.begin(), layoutFolder);
        engine::Resources::SetRoots(roots);
    }
    LevelColor color;
    color.LevelID = map.LevelID;
    color.LevelSubID = map.LevelSubID;
    ColorStage stage;
    // Sums weights per colour, in order of first appearance, using the numeric value of the bus
    // type. Two buses of one colour with type values 4 and 6 give a single entry of 10. Ambulances
    // add nothing.
    auto add = [&stage](const BusAttr& b) {
        if (b.Type == BusType::Ambulance) return;
        for (size_t i = 0; i < stage.ColorList.size(); ++i)
            if (stage.ColorList[i] == b.Color) {
                stage.WeightList[i] += static_cast<int>(b.Type);
                return;
            }
        stage.ColorList.push_back(b.Color);
        stage.WeightList.push_back(static_cast<int>(b.Type));
    };
    for (const BusAttr& b : map.Normal) add(b);
    for (const BusAttr& b : map.Conveyor) add(b);
    for (const ChekuAttr& c : map.Cheku)
        for (const BusAttr& b : c.BusList) add(b);
    color.ColorStage.push_back(stage);
    const std::string base = layoutFolder + "/refjson/";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // cache is cleared.
    std::ofstream(base + "LevelMap_" + std::to_string(map.LevelID) + "_" +
                  std::to_string(map.LevelSubID) + ".txt")
        << WriteJson(map).dump(2);
    std::ofstream(base + "LevelColor_" + std::to_string(map.LevelID) + "_" +
                  std::to_string(map.LevelSubID) + ".txt")
        << WriteJson(color).dump(2);
    engine::Resources::ClearCache();
}

RoomView* SceneTest::View() const {
    return RoomViewMgr::Instance().currentRoomView;
}

BusView* SceneTest::Bus(int busId) const {
    RoomView* view = View();
    RoomInfo* room = Room();
    return view && room ? view->GetBusView(room->GetBus(busId)) : nullptr;
}

ParkView* SceneTest::Spot(int index) const {
    RoomView* view = View();
    RoomInfo* room = Room();
    // The sign is checked before the cast to size_t, which would turn -1 into a huge index.
    if (!view || !room || index < 0 || index >= static_cast<int>(room->ParkList.size()))
        return nullptr;
    return view->GetParkView(room->ParkList[static_cast<size_t>(index)].get());
}

glm::vec2 SceneTest::ScreenPointOf(const BusView* bus) const {
    engine::Camera* camera = engine::Camera::Main();
    // Without a bus or a main camera the result is (-1, -1).
    if (!bus || !camera) return glm::vec2(-1.f);
    glm::vec3 world = bus->collider ? bus->collider->WorldCenter() : bus->Trans->Position();
    glm::vec3 screen = camera->WorldToScreenPoint(world);
    return glm::vec2(screen.x, screen.y);
}

void SceneTest::TapAt(const glm::vec2& screenPoint) {
    // A player waits for the level intro before the first tap.
    WaitUntilPlayable();
    engine::TapDispatcher::Get().HandlePress(screenPoint);
    engine::TapDispatcher::Get().HandleRelease(screenPoint);
}

// True means that a view was found and a tap sent, not that the bus reacted.
bool SceneTest::TapBus(int busId) {
    BusView* bus = Bus(busId);
    if (!bus) return false;
    TapAt(ScreenPointOf(bus));
    return true;
}

}  // namespace kerbside::test
