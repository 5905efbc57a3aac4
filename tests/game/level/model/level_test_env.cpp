/*
 * Gives each level test a fresh game and the means to play it. SetUp lays out an empty in-memory
 * store, the resource roots, a reset clock, a fixed seed and small tables, but starts no manager:
 * a test may still swap the tables, then calls StartGame before it enters a level. Entering makes
 * the room through RoomMgr and lets the LevelSimulator settle it; the play helpers then tap buses
 * and read the outcome from the room. HandBuiltTest drops the simulator and steps the clock, the
 * room and the delayed calls itself.
 */
#include "tests/game/level/model/level_test_env.h"

#include <algorithm>

#include "engine/core/frame_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/store/pref_store.h"
#include "game/analytics/my_event_manager.h"
#include "game/base/co_delegator.h"
#include "game/base/game_global_mgr.h"
#include "game/base/game_state_mgr.h"
#include "game/base/tool_mgr.h"
#include "game/data/ref_building.h"
#include "game/data/ref_level.h"
#include "game/data/table_rows.h"
#include "game/meta/building_mgr.h"
#include "game/meta/piggy_bank_mgr.h"
#include "game/store/currency_mgr.h"

namespace kerbside::test {

namespace {
// ToolMgr is not among these: SetUp resets and seeds it, so after a Restart its draws run on
// instead of repeating.
void ResetManagers() {
    RoomMgr::ResetInstanceForTests();
    BuildingMgr::ResetInstanceForTests();
    PiggyBankMgr::ResetInstanceForTests();
    MyEventManager::ResetInstanceForTests();
    CurrencyMgr::ResetInstanceForTests();
    GameStateMgr::ResetInstanceForTests();
    GameGlobalMgr::ResetInstanceForTests();
}
}  // namespace

void LevelTest::SetUp() {
    scene.reset();
    engine::Scene::Get().Clear();
    Send::ResetForTests();
    engine::SetPrefs(engine::PrefStore::OpenInMemory());
    // The fixtures stand in front of the game's own files, so a fixture layout wins where both
    // have one.
    engine::Resources::SetRoots(
        {std::string(KERBSIDE_TEST_FIXTURES) + "/levels", KERBSIDE_SOURCE_RESOURCES});
    engine::Clock().Reset();
    ResetManagers();
    ToolMgr::ResetInstanceForTests();
    ToolMgr::Instance().Seed(20261222);
    analytics = std::make_shared<MemoryAnalyticsBackend>();
    SDKBundle::SetBackend(analytics);
    std::vector<std::pair<int, int>> levels;
    // Level 1 gets one sub-level, level 2 two and the others three. The rows start at level 1, so
    // index 30 below is level 31.
    for (int l = 1; l <= 50; ++l) levels.emplace_back(l, l == 1 ? 1 : l == 2 ? 2 : 3);
    levels[30] = {31, 1};  // the bomb tutorial has one sub-level here
    SetLevels(levels);
    SetBuildings({{1, 1000, 20, 10, 50}, {2, 1000, 60, 15, 60}, {3, 100000, 100000, 20, 80}});
}

void LevelTest::TearDown() {
    scene.reset();
    shown.reset();
    engine::Scene::Get().Clear();
    Send::ResetForTests();
    SDKBundle::SetBackend(nullptr);
    ResetManagers();
    // The table caches are static and would carry this test's rows into the next one.
    RefLevel::cacheMap.Clear();
    RefBuilding::cacheMap.Clear();
}

void LevelTest::SetLevels(const std::vector<std::pair<int, int>>& rows) {
    SetLevelRows(rows);
}

void LevelTest::SetBuildings(const std::vector<BuildingRow>& rows) {
    SetBuildingRows(rows);
}

namespace {

// A level is played in the battle state; the level manager hands revives, bought spots and timer
// pauses only to a level of that state. There is no flow layer here to switch it.
void InBattle() {
    GameStateMgr::Instance().curState = GameState::Battle;
}

}  // namespace

void LevelTest::StartGame(AnswerMode mode) {
    // The watch exists before the managers start, so it also catches what they send while they
    // initialise.
    shown = std::make_unique<MessageWatch>(std::initializer_list<SendType>{
        SendType::ShowTip, SendType::WarningShow, SendType::ShowFailWindow,
        SendType::CloseFailWindow, SendType::ShowShopUnlock, SendType::CloseShopUnlock,
        SendType::ShowLevelIntro});
    MyEventManager::Instance().Init();
    CurrencyMgr::Instance().Init();
    BuildingMgr::Instance().Init();
    RoomMgr::Instance().Init();
    PiggyBankMgr::Instance().Init();
    scene = std::make_unique<LevelSimulator>(mode);
    InBattle();
}

// The preference store, the tables, the clock and the recorded events are left alone; only what
// the managers hold in memory is lost, so the new run has to find its level and coins in the
// store.
void LevelTest::Restart(AnswerMode mode) {
    scene.reset();
    shown.reset();
    engine::Scene::Get().Clear();
    Send::ResetForTests();
    ResetManagers();
    StartGame(mode);
}

void LevelTest::EnterStoredLevel() {
    InBattle();
    RoomMgr::Instance().EnterGame();
    scene->Settle();
}

void LevelTest::EnterLevel(int level) {
    InBattle();
    RoomMgr::Instance().InitRomByLevel(level);
    scene->Settle();
}

void LevelTest::EnterLevelWithoutBombs(int level) {
    InBattle();
    RoomMgr::Instance().InitRomByLevel(level);
    // Set between making the room and settling it, before any bomb is drawn: no draw of 1..100
    // gets down to -1000. The level must load, as the room is used unchecked.
    Room()->bombProbability = -1000;
    scene->Settle();
}

LevelGameState LevelTest::PlayThrough(int revives) {
    // With revives = 3 a sub-level is played up to four times, and the fourth failure is returned.
    // With 0 the first result stands.
    for (int revive = 0;; ++revive) {
        const LevelGameState s = PlaySubLevel();
        if (s != LevelGameState::Fail || revive == revives) return s;
        scene->Revive(ReviveType::Noraml, PropTypeEnum::Unlock);
    }
}

int LevelTest::CountEvent(const std::string& id) const {
    const auto ids = Events();
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
}

bool LevelTest::TapBestBus() {
    std::vector<BusInfo*> free = scene->FreeBuses();
    if (free.empty()) return false;
    RoomInfo* room = Room();
    BusInfo* best = free.front();
    size_t bestAt = SIZE_MAX;
    // An ambulance is taken at once, whatever the queue wants. Otherwise the bus with the lowest
    // queue index wins: for a queue of blue, red, red, a blue bus scores 0 and a red one 1. A
    // colour nobody waits for scores the queue's length, and a tie keeps the earlier bus.
    for (BusInfo* bus : free) {
        if (bus->IsAmbulance()) {
            best = bus;
            break;
        }
        size_t at = 0;
        while (at < room->PeopleList.size() && room->PeopleList[at]->Color != bus->Color) ++at;
        if (at < bestAt) {
            bestAt = at;
            best = bus;
        }
    }
    return scene->Tap(best);
}

LevelGameState LevelTest::PlaySubLevel(int maxMoves) {
    RoomInfo* room = Room();
    const int sub = room->SubLv;
    for (int i = 0; i < maxMoves; ++i) {
        // The room pointer is compared first: once the level has moved on, the old room may be
        // gone and must not be read.
        if (Room() != room || room->SubLv != sub || room->LevelGameState != LevelGameState::Playing)
            break;
        // With frames, a lack of free buses may only mean that some are still moving, so a frame
        // is run and the choice made again. Such a turn counts towards maxMoves too.
        if (!TapBestBus()) {
            if (scene->Mode() == AnswerMode::OnFrames && !scene->Idle())
                scene->Frame();
            else
                break;
        }
        if (scene->Mode() == AnswerMode::OnFrames) scene->RunUntilIdle();
    }
    // Another room or another sub-level means this one was won. Otherwise the state is returned as
    // it stands, which is still Playing when the moves ran out or nothing could be tapped.
    if (Room() != room) return LevelGameState::Pass;
    if (room->SubLv != sub) return LevelGameState::Pass;
    return room->LevelGameState;
}

}  // namespace kerbside::test

namespace kerbside::test {

RoomInfo* HandBuiltTest::Build(int level, const std::vector<HandBus>& buses,
                               const std::vector<ColorEnum>& queue) {
    StartGame();
    scene.reset();  // no scene: the test answers for it
    // The records come from the test, not from the level's files.
    RoomMgr::Instance().checkLevelFiles = false;
    InBattle();
    RoomMgr::Instance().InitRomByLevel(level);
    RoomInfo* room = Room();
    int id = 1;
    for (const HandBus& b : buses)
        room->CreateBus(id++, b.color, b.type, b.round, b.place, b.guideBomb);
    id = 1;
    for (ColorEnum c : queue) {
        // PeopleDic owns the person and PeopleList only points to it, so the pointer is taken
        // before the move.
        auto p = std::make_unique<PeopleInfo>(id, room, c);
        room->PeopleList.push_back(p.get());
        room->PeopleDic.emplace(id++, std::move(p));
    }
    room->TotalNum = room->CurNum = static_cast<int>(queue.size());
    return room;
}

void HandBuiltTest::Tick(float seconds) {
    // The small margin keeps rounding from adding a frame: Tick(1.f) is meant to run 60 frames,
    // and a sum a hair short of the end would otherwise start a 61st.
    const double end = engine::Clock().Time() + seconds - 1e-6;
    while (engine::Clock().Time() < end) {
        engine::Clock().Advance(1.f / 60.f);
        RoomMgr::Instance().Update(engine::Clock().DeltaTime());
        CoDelegator::TickAll(engine::Clock());
    }
}

void HandBuiltTest::Park(int busId) {
    BusInfo* bus = Bus(busId);
    Room()->FindPark(bus);
    bus->ChangeStatus(BusStatus::Parking);
}

}  // namespace kerbside::test

namespace kerbside::test {
bool FillLotWithWrongBuses(LevelTest&, LevelSimulator& scene) {
    RoomInfo* room = RoomMgr::Instance().GetCurRoom();
    if (!room || room->PeopleList.empty()) return false;
    const ColorEnum head = room->PeopleList.front()->Color;
    // The four are gathered first and tapped afterwards, so BusDic is not walked while taps change
    // the lot. A false return still leaves the ways out opened.
    std::vector<BusInfo*> wrong;
    for (const auto& [id, bus] : room->BusDic) {
        if (bus->Place != PlaceEnum::Normal || bus->IsAmbulance()) continue;
        scene.SetWayOut(id, true);
        if (bus->Color != head && wrong.size() < 4) wrong.push_back(bus.get());
    }
    if (wrong.size() < 4) return false;
    for (BusInfo* b : wrong) scene.Tap(b);
    if (scene.Mode() == AnswerMode::OnFrames) scene.RunUntilIdle();
    return true;
}
}  // namespace kerbside::test
