#include "tests/game/flow/host_test_env.h"

#include <string>

#include "engine/resources/resources.h"
#include "game/data/table_rows.h"
#include "game/flow/level_entry.h"
#include "game/services/language_mgr.h"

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
    Frame();
}

void HostTest::StopGame() {
    if (!host) return;
    // The folders stay as the test set them: a test may start another game on them.
    const std::vector<std::string> roots = engine::Resources::Roots();
    host.reset();
    SDKBundle::SetBackend(nullptr);
    engine::Resources::SetRoots(roots);
}

void HostTest::EnterLevel(int level, int subLevel) {
    kerbside::EnterLevel(level, subLevel);
    Frame();
}

bool HostTest::WaitUntilPlayable(float maxSeconds) {
    return RunUntil([] { return !RoomMgr::Instance().StopOperate; }, maxSeconds);
}

}  // namespace kerbside::test
