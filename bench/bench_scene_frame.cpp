// The game's own work in a frame of busy play, headless.
//   BM_BusyLotFrame      ten buses driving round the roads of the game's room into their spots,
//                        over and over (each bus that parks is put back on the lot and sent off
//                        again): the buses' share alone (tweens, animators, particles, sweep).
//   BM_PlayedLevelFrame  the whole game loop (model, scene, tweens, animation, routines) on the
//                        real room: 28 buses, all seven spots open, every free bus tapped as soon
//                        as a spot is free, so buses drive, 25 passengers walk and board, full
//                        buses leave and emojis come up; a won or lost sub-level starts again.
//   cmake --build build/<dir> -j 4 --target bench_scene_frame &&
//   build/<dir>/bench/bench_scene_frame BM_SteadyDrivingFrame ten buses in the middle of long legs:
//   steady driving, no leg ends.
// Counters: "frame_share" = time of one frame / 16.7 ms; "allocs_per_frame" = heap allocations
// per frame on average (a leg's end makes its next path; steady driving must make none: 0);
// "tween_allocs", "anim_allocs", "scene_allocs" = allocations per frame of the tween update, the
// animation and particle update, and the scene's update and end-of-frame sweep;
// "alloc_frame_share" = share of the played frames that allocate at all (the frames of events:
// a boarding, a bus parking or leaving, a sound).
// Figures (Release, one core of the shared build machine), allocations per frame, before the
// animator, routines and tweens reused their storage -> after:
//   BM_BusyLotFrame 2.18 -> 0.147 (what is left: the paths of the next leg at a leg's end)
//   BM_SteadyDrivingFrame 0 -> 0
//   BM_PlayedLevelFrame 11.19 -> 1.85 (left: the queue's new walks as a passenger boards, the
//   sound look-ups, the model's boarding records)
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"

#include <stdlib.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/anim/anim_system.h"
#include "engine/anim/animator.h"
#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/base/game_state_mgr.h"
#include "game/base/send.h"
#include "game/data/level_color.h"
#include "game/data/level_map.h"
#include "game/data/table_rows.h"
#include "game/flow/game_host.h"
#include "game/level/model/room_info.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/park_view.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/room_view_mgr.h"
#include "game/level/scene/scene_layers.h"

namespace {

using namespace kerbside;
constexpr float STEP = 1.f / 60.f;
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int BUSES = 10;

engine::GameObject* Road(const char* name, engine::Transform* parent, glm::vec3 pos,
                         glm::vec3 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform().SetLocalPosition(pos);
    go->SetLayer(SceneLayers::ROAD);
    go->AddComponent<engine::BoxCollider>(glm::vec3(0.f, 0.6f, 0.f), size);
    return go;
}

struct Lot {
    std::unique_ptr<RoomInfo> model;
    std::unique_ptr<RoomView> room;
    std::vector<BusView*> buses;
    std::vector<glm::vec3> starts;
    std::vector<float> headings;
    engine::Transform* busParent = nullptr;
};

// The one game of this process, started headless with no interface (the lot's benchmarks and the
// played level each start their own), and the lot built by hand in it. Neither is torn down at
// exit: the engine's registries may be gone by then.
GameHost* g_host = nullptr;
Lot* g_lot = nullptr;

GameHost& StartHost(HostOptions options) {
    delete g_lot;
    g_lot = nullptr;
    delete g_host;
    options.inMemoryStore = true;
    options.fixedDt = STEP;
    options.interface = false;
    g_host = new GameHost(std::move(options));
    g_host->Boot();
    g_host->RunStartUp();
    return *g_host;
}

Lot& BuildLot() {
    if (g_lot) return *g_lot;
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    HostOptions options;
    options.resourceRoots = {KERBSIDE_SOURCE_RESOURCES};
    options.seed = 11;
    StartHost(std::move(options));
    g_lot = new Lot();
    Lot& lot = *g_lot;
    // The scene manager has its colour materials from start-up (its bus meshes come from the
    // registry as buses show).
    RoomViewMgr& mgr = RoomViewMgr::Instance();
    for (int c = 0; c < 12; ++c) {
        const std::string id = (c < 10 ? "0" : "") + std::to_string(c);
        mgr.MaterialDic[id] = engine::Materials::Load("Material/Bus+Man/" + id);
    }
    engine::GameObject* roomGO = engine::GameObject::Create("Room_B");
    engine::GameObject* mgrGO = engine::GameObject::Create("Mgr", &roomGO->transform());
    engine::Transform* cpc =
        &engine::GameObject::Create("CreatePointController", &mgrGO->transform())->transform();
    engine::Transform* roads = &engine::GameObject::Create("RoadPoint", cpc)->transform();
    Road("0", roads, {-8.f, 0.f, -2.f}, {1.6f, 1.2f, 15.8f});
    Road("1", roads, {8.f, 0.f, -2.f}, {1.6f, 1.2f, 15.8f});
    Road("2", roads, {0.f, 0.f, -9.1f}, {17.6f, 1.2f, 1.6f});
    Road("3", roads, {4.f, 0.f, 5.3f}, {32.f, 1.2f, 1.4f});
    engine::Transform* spots = &engine::GameObject::Create("BusPoint", cpc)->transform();
    lot.busParent = &engine::GameObject::Create("Bus", &roomGO->transform())->transform();
    lot.model = std::make_unique<RoomInfo>(1);
    lot.room = std::make_unique<RoomView>(roomGO, 1);
    lot.room->RoomInfo = lot.model.get();
    lot.room->BusTR = lot.busParent;
    for (engine::Transform* r : roads->Children()) lot.room->roadList.push_back(r);
    for (int i = 0; i < BUSES; ++i) {
        engine::GameObject* spot = engine::GameObject::Create(std::to_string(i), spots);
        spot->transform().SetPosition({-7.f + 1.75f * float(i), 0.f, 7.7f});
        engine::GameObject::Create("Start", &spot->transform())
            ->transform()
            .SetLocalPosition({0.f, 0.f, 2.2f});
        engine::GameObject::Create("End", &spot->transform())
            ->transform()
            .SetLocalPosition({0.f, 0.f, -2.4f});
        lot.model->ParkList.push_back(
            std::make_unique<ParkInfo>(i, lot.model.get(), ParkType::Normal));
        lot.room->parkViewStore.push_back(std::make_unique<ParkView>(i, spot));
        lot.room->parkViewStore.back()->SetData(lot.model->ParkList.back().get());
        lot.room->parkViewDic.Set(lot.model->ParkList.back().get(),
                                  lot.room->parkViewStore.back().get());
    }
    // Ten buses in two rows, heading every way the roads know.
    const float headings[BUSES] = {0.f, 180.f, 90.f, -45.f, 270.f, -135.f, 0.f, 180.f, 90.f, 225.f};
    const BusType types[3] = {BusType::Small, BusType::Medium, BusType::Large};
    for (int i = 0; i < BUSES; ++i) {
        BusType type = types[i % 3];
        auto tmpl = engine::Resources::LoadTemplate("Prefab/Bus/Bus_1_" +
                                                    std::to_string(static_cast<int>(type)));
        engine::GameObject* go = tmpl->Instantiate(lot.busParent);
        lot.room->busViewStore.push_back(std::make_unique<BusView>(i + 1, go));
        BusView* bus = lot.room->busViewStore.back().get();
        BusAttr attr;
        glm::vec3 pos{-4.5f + 2.2f * float(i % 5), 0.f, i < 5 ? -4.f : 0.5f};
        attr.Pos = {pos.x, pos.y, pos.z};
        attr.RotationY = headings[i];
        attr.Type = type;
        attr.Color = static_cast<ColorEnum>(1 + i % 11);
        bus->InitView(i + 1, lot.busParent, attr, PlaceEnum::Normal);
        lot.model->BusDic[i + 1] = std::make_unique<BusInfo>(i + 1, lot.model.get(), attr.Color,
                                                             type, 0, PlaceEnum::Normal, 0);
        BusInfo* info = lot.model->BusDic[i + 1].get();
        lot.room->busTRDic[bus->Trans] = bus;
        bus->SetData(info, lot.room.get());
        lot.room->busViewDic.Set(info, bus);
        // Buses drive through each other here: their colliders are off while they drive anyway.
        bus->collider->SetEnabled(false);
        lot.buses.push_back(bus);
        lot.starts.push_back(pos);
        lot.headings.push_back(headings[i]);
    }
    return lot;
}

// Puts a parked bus back on the lot and sends it to its spot again.
void Resend(Lot& lot, size_t i) {
    BusView* bus = lot.buses[i];
    // A run of the benchmark starts every bus afresh: the trip of the run before must not go on.
    engine::TweenManager::Get().KillTarget(bus->ItemGO);
    bus->Trans->SetPosition(lot.starts[i]);
    bus->Trans->SetEulerAngles({0.f, lot.headings[i], 0.f});
    bus->Trans->SetLocalScale(bus->waitScale);
    bus->topStatus = BusTopStatus::Close;
    bus->Status = BusStatus::Wait;
    bus->StartMove(lot.room->parkViewStore[i].get());
}

// Heap allocations of each part of the frame, summed over the measured frames.
long long g_partAllocs[3] = {0, 0, 0};

void Frame() {
    long long a = g_allocs.load(std::memory_order_relaxed);
    engine::TweenManager::Get().Update(STEP, STEP);
    long long b = g_allocs.load(std::memory_order_relaxed);
    engine::UpdateAnimation(STEP, STEP);
    long long c = g_allocs.load(std::memory_order_relaxed);
    engine::Scene::Get().Update();
    engine::Scene::Get().EndFrame();
    long long d = g_allocs.load(std::memory_order_relaxed);
    g_partAllocs[0] += b - a;
    g_partAllocs[1] += c - b;
    g_partAllocs[2] += d - c;
}

void BM_BusyLotFrame(benchmark::State& state) {
    Lot& lot = BuildLot();
    for (size_t i = 0; i < lot.buses.size(); ++i) Resend(lot, i);
    // Warm up: every bus has driven a few trips, so every buffer has its size.
    for (int f = 0; f < 600; ++f) {
        Frame();
        for (size_t i = 0; i < lot.buses.size(); ++i)
            if (lot.buses[i]->CheckInPark()) Resend(lot, i);
    }
    long long frames = 0, allocs = 0;
    double seconds = 0.0;
    for (long long& p : g_partAllocs) p = 0;
    for (auto _ : state) {
        const long long a0 = g_allocs.load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        Frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        allocs += g_allocs.load(std::memory_order_relaxed) - a0;
        ++frames;
        state.PauseTiming();
        for (size_t i = 0; i < lot.buses.size(); ++i)
            if (lot.buses[i]->CheckInPark()) Resend(lot, i);
        state.ResumeTiming();
    }
    const double n = frames ? double(frames) : 1.0;
    state.counters["frame_share"] = seconds / n / FRAME_SECONDS;
    state.counters["allocs_per_frame"] = double(allocs) / n;
    state.counters["tween_allocs"] = double(g_partAllocs[0]) / n;
    state.counters["anim_allocs"] = double(g_partAllocs[1]) / n;
    state.counters["scene_allocs"] = double(g_partAllocs[2]) / n;
}
BENCHMARK(BM_BusyLotFrame)->Unit(benchmark::kMicrosecond);

// Ten buses in the middle of long legs (driving off along the top road from far away): their
// drive animation, smoke and move tweens run, but no leg ends. Such frames must allocate nothing.
void SendOnLongLegs(Lot& lot) {
    for (size_t i = 0; i < lot.buses.size(); ++i) {
        BusView* bus = lot.buses[i];
        engine::TweenManager::Get().KillTarget(bus->ItemGO);
        bus->Trans->SetPosition({-400.f - 6.f * float(i), 0.f, 6.f});
        bus->Trans->SetEulerAngles({0.f, 180.f, 0.f});
        bus->Status = BusStatus::Leaving;
        bus->moveStage = BusMoveStage::Leaving;
        bus->ShowSmoke(true);
        if (bus->anim) bus->anim->SetInteger("Status", 1);
        bus->MoveNext();
    }
}

void BM_SteadyDrivingFrame(benchmark::State& state) {
    Lot& lot = BuildLot();
    SendOnLongLegs(lot);
    for (int f = 0; f < 120; ++f) Frame();
    long long frames = 0, allocs = 0;
    for (auto _ : state) {
        const long long a0 = g_allocs.load(std::memory_order_relaxed);
        Frame();
        allocs += g_allocs.load(std::memory_order_relaxed) - a0;
        ++frames;
        if (lot.buses.front()->Trans->Position().x > 0.f) {  // the first leg is nearly over: again
            state.PauseTiming();
            SendOnLongLegs(lot);
            for (int f = 0; f < 120; ++f) Frame();
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
}
BENCHMARK(BM_SteadyDrivingFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// ---- The whole game on the real room

namespace fs = std::filesystem;
constexpr int PLAY_LEVEL = 7;

// 28 buses in four rows of seven, all facing up, in four colours: the front row is free, each
// bus behind follows once the one before it has gone.
void WritePlayContent(const fs::path& dir) {
    fs::create_directories(dir / "refjson");
    LevelMap map;
    map.LevelID = PLAY_LEVEL;
    map.LevelSubID = 1;
    LevelColor color;
    color.LevelID = PLAY_LEVEL;
    color.LevelSubID = 1;
    ColorStage stage;
    for (int c = 0; c < 4; ++c) {
        stage.ColorList.push_back(static_cast<ColorEnum>(c + 1));
        stage.WeightList.push_back(0);
    }
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 7; ++col) {
            BusAttr bus;
            bus.Pos = {-5.4f + 1.8f * float(col), 0.f, 1.5f - 2.9f * float(row)};
            bus.RotationY = 90.f;
            bus.Type = (row + col) % 3 == 0 ? BusType::Medium : BusType::Small;
            const int c = (row * 7 + col) % 4;
            bus.Color = static_cast<ColorEnum>(c + 1);
            stage.WeightList[static_cast<size_t>(c)] += static_cast<int>(bus.Type);
            map.Normal.push_back(bus);
        }
    color.ColorStage.push_back(stage);
    const std::string name = std::to_string(PLAY_LEVEL) + "_1.txt";
    std::ofstream(dir / "refjson" / ("LevelMap_" + name)) << WriteJson(map).dump(1);
    std::ofstream(dir / "refjson" / ("LevelColor_" + name)) << WriteJson(color).dump(1);
}

void StartWholeGame() {
    std::string pattern = (fs::temp_directory_path() / "bench-scene-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
    WritePlayContent(dir);
    HostOptions options;
    options.resourceRoots = {dir.string(), KERBSIDE_SOURCE_RESOURCES};
    options.seed = 20261222;
    options.afterTables = [] {
        SetLevelRows(PLAY_LEVEL, 1);
        SetBuildingRows({{1, 1 << 30, 1 << 30, 10, 50}});
    };
    StartHost(std::move(options));
}

// One frame of the game as the host runs it (the drawing, which headless only walks the scene,
// is not part of it).
void GameFrame() {
    engine::Clock().Advance(STEP);
    g_host->Frame();
}

void EnterPlayLevel() {
    // As the result window does before the next level: the old scene goes first.
    if (RoomViewMgr::Instance().currentRoomView) Send::SendMsg(SendType::RoomViewClear);
    GameStateMgr::Instance().curState = GameState::Battle;
    RoomMgr::Instance().InitRomByLevel(PLAY_LEVEL);
    if (RoomInfo* room = RoomMgr::Instance().GetCurRoom())
        for (auto& park : room->ParkList)
            if (park->Type == ParkType::Normal && park->State == ItemState::Lock) park->Unlock();
}

// The player: every waiting bus whose way is free is tapped while a spot is free. Returns the
// number of buses on their way or in a spot.
int PlayerStep() {
    RoomView* view = RoomViewMgr::Instance().currentRoomView;
    RoomInfo* room = RoomMgr::Instance().GetCurRoom();
    if (!view || !room) return 0;
    int freeSpots = 0;
    for (auto& park : room->ParkList) freeSpots += park->CheckCanUse() ? 1 : 0;
    int busy = 0;
    for (auto& [info, bus] : view->busViewDic) {
        if (bus->Status == BusStatus::Move) ++busy;
        if (freeSpots > 0 && bus->Status == BusStatus::Wait && !RoomMgr::Instance().StopOperate() &&
            bus->GetCanMoveNum() > 0) {
            view->ClickBus(bus->Trans);
            if (bus->Status != BusStatus::Wait) --freeSpots;
        }
    }
    return busy;
}

void BM_PlayedLevelFrame(benchmark::State& state) {
    StartWholeGame();
    EnterPlayLevel();
    GameFrame();
    for (int f = 0; f < 300; ++f) {
        PlayerStep();
        GameFrame();
    }
    long long frames = 0, allocs = 0, allocFrames = 0, restarts = 0, driving = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        RoomInfo* room = RoomMgr::Instance().GetCurRoom();
        if (!room || room->LevelGameState != LevelGameState::Playing ||
            RoomMgr::Instance().IsGameOver()) {
            EnterPlayLevel();
            ++restarts;
        }
        driving += PlayerStep();
        state.ResumeTiming();
        const long long a0 = g_allocs.load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        GameFrame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const long long made = g_allocs.load(std::memory_order_relaxed) - a0;
        allocs += made;
        allocFrames += made > 0 ? 1 : 0;
        ++frames;
    }
    const double n = frames ? double(frames) : 1.0;
    state.counters["frame_share"] = seconds / n / FRAME_SECONDS;
    state.counters["allocs_per_frame"] = double(allocs) / n;
    state.counters["alloc_frame_share"] = double(allocFrames) / n;
    state.counters["buses_driving"] = double(driving) / n;
    state.counters["restarts"] = double(restarts);
}
BENCHMARK(BM_PlayedLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
