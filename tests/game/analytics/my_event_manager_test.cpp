// Level events as the analytics service sees them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/analytics/my_event_manager.h"
#include "game/sdk/desktop_analytics_backend.h"

namespace kerbside {
namespace {

// Checks which identifiers the level events produce and what is remembered between them. Calls go
// through the event manager or straight to the static bundle, which passes them to the installed
// backend. Most tests read them back from one in memory, while the last two install the desktop
// backend and look at its file or at the game log.
class EventTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences, manager and backend outlive a test, so all three are replaced. Otherwise a
        // level remembered by one test would change which enter counts as first in the next.
        engine::SetPrefs(engine::PrefStore::OpenInMemory());
        MyEventManager::ResetInstanceForTests();
        backend = std::make_shared<MemoryAnalyticsBackend>();
        SDKBundle::SetBackend(backend);
    }
    void TearDown() override { SDKBundle::SetBackend(nullptr); }
    int Count(const std::string& id) const {
        auto ids = backend->Identifiers();
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }
    std::shared_ptr<MemoryAnalyticsBackend> backend;
};

TEST_F(EventTest, IdentifiersHaveTheFacadesForm) {
    MyEventManager& m = MyEventManager::Instance();
    m.LevelFailedHandle(12, 2, 3, 12, 2, 0);
    m.TrackGameStarted("12-2");
    m.TrackGameSuccess("12-2");
    m.TrackGameFailed("12-2");
    m.TrackLevelSchedule(25);
    // The loop form starts its first key with the fourth argument, 37, and puts the level really
    // played, 101-2, last.
    m.LevelFailedHandle(101, 2, 1, 37, 1, 1);
    EXPECT_EQ(backend->Identifiers(),
              (std::vector<std::string>{"v3LevelFailed:12-2:3", "GameStarted:12-2",
                                        "GameSuccess:12-2:0", "GameFailed:12-2:0", "level_25",
                                        "v3LevelFailedLoop:37-1-2:1:101-2"}));
}

TEST_F(EventTest, TheFirstEnterOfASubLevelIsRememberedForTheLatestLevelOnly) {
    MyEventManager& m = MyEventManager::Instance();
    // The third enter repeats 12-1 and adds no first event, so the sum is 2.
    for (auto [l, s] : {std::pair{12, 1}, {12, 2}, {12, 1}}) m.LevelEnterHandleAll(l, s, l, s, 0);
    EXPECT_EQ(Count("v3LevelEnterFirst:12-1") + Count("v3LevelEnterFirst:12-2"), 2);
    backend->Clear();
    // Clear empties only the recorded events. Entering 13-1 replaces what was remembered of level
    // 12, so 12-1 counts as first again.
    for (auto [l, s] : {std::pair{13, 1}, {12, 1}}) m.LevelEnterHandleAll(l, s, l, s, 0);
    EXPECT_EQ(Count("v3LevelEnterFirst:13-1") + Count("v3LevelEnterFirst:12-1"), 2);
}

TEST_F(EventTest, ALoopLevelSendsOnlyLoopEventsWithThePlayersOwnLevelAsFirstKey) {
    MyEventManager::Instance().LevelEnterHandleAll(101, 1, 37, 1, 1);
    EXPECT_EQ(backend->Identifiers(),
              (std::vector<std::string>{"v3LevelEnterLoop:37-1-1:101-1",
                                        "v3LevelEnterFirstLoop:37-1-1:101-1"}));
    // The level played is remembered here, 101 and not the player's own 37, with its numbers
    // stored as strings.
    EXPECT_EQ(LocalSave::GetString("EVENT_LEVEL_ENTER_LOOP", ""), R"({"target":["101","1"]})");
}

TEST_F(EventTest, MilestonesAreLevelOneAndEveryFifthUpTo180) {
    for (int n : {1, 2, 5, 180, 185}) MyEventManager::Instance().TrackLevelSchedule(n);
    EXPECT_EQ(backend->Identifiers(),
              (std::vector<std::string>{"level_1", "level_5", "level_180"}));
}

TEST_F(EventTest, TheDesktopBackendAppendsOneJsonLinePerEvent) {
    // The backend appends, so lines from an earlier run would be read first. The seed and the
    // fixture's address make a shared folder unlikely.
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("kerbside_events_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / DesktopAnalyticsBackend::EVENT_LOG_NAME).string();
    SDKBundle::SetBackend(std::make_shared<DesktopAnalyticsBackend>(path));
    SDKBundle::TrackCustomEvent("v3LevelFailed", {std::string("12-2"), 3});
    SDKBundle::OnGameStarted("12-2");
    // The backend is still installed, so both lines must have reached the file without it being
    // closed.
    std::ifstream in(path);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    auto j = nlohmann::json::parse(first);
    EXPECT_EQ(j["id"], "v3LevelFailed:12-2:3");
    EXPECT_EQ(j["name"], "v3LevelFailed");
    EXPECT_EQ(j["values"], nlohmann::json::parse(R"(["12-2",3])"));
    // Only the length is checked, since the time differs on each run.
    EXPECT_EQ(j["time"].get<std::string>().size(), 24u);
    EXPECT_EQ(nlohmann::json::parse(second)["id"], "GameStarted:12-2");
    std::filesystem::remove_all(dir);
}

TEST_F(EventTest, InDeveloperModeEventsAlsoGoToTheGameLogAndAnUnwritableLogIsReportedOnce) {
    SDKBundle::SetBackend(
        std::make_shared<DesktopAnalyticsBackend>("/nonexistent-dir/events.jsonl", true));
    engine::LogCapture log;
    SDKBundle::OnGameStarted("12-2");
    SDKBundle::OnGameStarted("12-3");
    EXPECT_TRUE(log.ContainsPart("Analytics: "));
    EXPECT_TRUE(log.ContainsPart("\"id\":\"GameStarted:12-3\""));
    // Both events fail to reach the file, yet only one error is logged, and the second event still
    // appears in the game log.
    EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1);
}

}  // namespace
}  // namespace kerbside
