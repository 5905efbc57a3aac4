#include "tests/game/flow/host_test_env.h"

#include <string>

#include "engine/resources/resources.h"
#include "game/data/table_rows.h"
#include "game/flow/level_entry.h"
#include "game/services/language_mgr.h"
#include "game/ui/garage_window.h"
#include "game/ui/unlock_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside::test {

void HostTest::SetUp() {
    // Tests of single pieces run in this process too: whatever they left goes first. A test may
    // set developer switches from here on, before its game starts.
    GameHost::ResetProcess();
    std::vector<std::string> roots{std::string(KERBSIDE_TEST_FIXTURES) + "/levels"};
    for (const std::string& r : engine::Resources::DefaultRoots()) roots.push_back(r);
    engine::Resources::SetRoots(roots);
    levelRows.clear();
    for (int l = 1; l <= 50; ++l) levelRows.emplace_back(l, l == 1 ? 1 : l == 2 ? 2 : 3);
    levelRows[30] = {31, 1};  // the bomb tutorial has one sub-level here
    buildingRows = {{1, 1000, 20, 10, 50}, {2, 1000, 60, 15, 60}, {3, 100000, 100000, 20, 80}};
    LanguageMgr::SetDeviceLocaleSource([] { return std::string("en-US"); });
}

void HostTest::TearDown() {
    StopGame();
    LanguageMgr::SetDeviceLocaleSource(nullptr);
}

void HostTest::StartGame(const std::function<void(HostOptions&)>& change) {
    StopGame();
    analytics = std::make_shared<MemoryAnalyticsBackend>();
    SDKBundle::SetBackend(analytics);
    HostOptions options;
    options.fixedDt = FRAME;
    options.inMemoryStore = true;
    options.resourceRoots = engine::Resources::Roots();
    options.seed = 20261222;
    // Interstitials are due whenever the game asks and adverts end at once (they play to the end):
    // a test of the pacing or of the advert window sets its own.
    options.adSettings = AdSettings::Immediate();
    options.afterTables = [this] {
        SetLevelRows(levelRows);
        SetBuildingRows(buildingRows);
        if (moreTables) moreTables();
    };
    if (change) change(options);
    host = std::make_unique<GameHost>(std::move(options));
    ASSERT_TRUE(host->Boot());
    ASSERT_TRUE(host->RunStartUp());
}

void HostTest::StopGame() {
    if (!host) return;
    // The folders stay as the test set them: a test may start another game on them.
    const std::vector<std::string> roots = engine::Resources::Roots();
    host.reset();
    SDKBundle::SetBackend(nullptr);
    engine::Resources::SetRoots(roots);
}

RoomInfo* HostTest::ReplaceLot(const std::vector<std::pair<ColorEnum, BusType>>& buses,
                               const std::vector<ColorEnum>& queue) {
    RoomInfo* room = Room();
    if (!room) return nullptr;
    for (const auto& park : room->ParkList)
        if (park->BusInfo) park->Complete();
    room->BusDic.clear();
    room->PeopleList.clear();
    room->PeopleDic.clear();
    int id = 1;
    for (const auto& [color, type] : buses)
        room->CreateBus(id++, color, type, 0, PlaceEnum::Normal, 0);
    id = 1;
    for (ColorEnum c : queue) {
        auto p = std::make_unique<PeopleInfo>(id, room, c);
        room->PeopleList.push_back(p.get());
        room->PeopleDic.emplace(id++, std::move(p));
    }
    room->TotalNum = room->CurNum = static_cast<int>(queue.size());
    return room;
}

void HostTest::EnterLevel(int level, int subLevel) {
    kerbside::EnterLevel(level, subLevel);
    Frame();
}

namespace {

// Taps a button of an open window once it has finished opening (the button's own click).
void ClickWhenOpen(BaseWindow& window, const char* path) {
    if (!window.hasOpen || !window.IsFullyOpen()) return;
    if (auto* button = ui::Get<engine::Button>(&window.gameObject(), path)) button->Click();
}

}  // namespace

void HostTest::PassLevelWindows() {
    UnlockWindow& unlock = UnlockWindow::Instance();
    if (!unlock.IsStandIn() && !unlock.IsFlying()) ClickWhenOpen(unlock, "BG/btnGet");
    GarageWindow& garage = GarageWindow::Instance();
    if (!garage.IsStandIn()) ClickWhenOpen(garage, "Root");
}

bool HostTest::WaitUntilPlayable(float maxSeconds) {
    return RunUntil(
        [this] {
            PassLevelWindows();
            return !RoomMgr::Instance().StopOperate();
        },
        maxSeconds);
}

}  // namespace kerbside::test
