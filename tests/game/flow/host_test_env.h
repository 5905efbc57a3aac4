#pragma once
// A fresh game for each test, started the way the executable starts it: the game host, headless,
// at a fixed step of 1/60 s, on a store in memory, with the resource folders the test has set
// (the fixtures' levels before the game's own by default), small level and building tables put in
// after the tables load, the device language English and the analytics events kept in memory.
// The host's teardown forgets every manager, window and table, so no test sees another's game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/data/table_rows.h"
#include "game/flow/game_host.h"
#include "game/level/model/room_mgr.h"
#include "game/sdk/sdk_bundle.h"

namespace kerbside::test {

class HostTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.f / 60.f;

    void SetUp() override;
    void TearDown() override;

    // The level table: (level, sub-levels) rows. The default is levels 1..50 as the fixtures have
    // them; tests that need another table call this before StartGame.
    void SetLevels(const std::vector<std::pair<int, int>>& rows) { levelRows = rows; }
    void SetBuildings(const std::vector<kerbside::BuildingRow>& rows) { buildingRows = rows; }
    // More rows of the test's own, put in after the level and building tables.
    void SetTables(std::function<void()> fill) { moreTables = std::move(fill); }

    // Starts the game and runs its first two frames (the splash's, then the one that loads): the
    // managers start in their order and the game reaches its home screen. `options` is the test
    // setting of the host, to change before it.
    void StartGame(const std::function<void(HostOptions&)>& change = nullptr);
    // Ends this game; the next StartGame starts a fresh one on a fresh store.
    void StopGame();
    // Enters a level the way the developer entry (--level) and the bot do, and runs the frame
    // after it. The level intro holds the lot for its first seconds, as in the game.
    void EnterLevel(int level, int subLevel = 1);
    // Frames until the lot takes taps (the intro has flown into the bar, a new prop was taken,
    // the garage's introduction closed, as a player does); false when it never does.
    bool WaitUntilPlayable(float maxSeconds = 10.f);
    // Answers the windows that present what is new on a level by their own buttons.
    void PassLevelWindows();

    // One frame of the game, and runs of frames (the game host's own).
    void Frame() { host->RunFrames(1); }
    void RunSeconds(float seconds) { host->RunSeconds(seconds); }
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds = 20.f) {
        return host->RunUntil(condition, maxSeconds);
    }

    // A lot of the test's own on the current sub-level: these buses (ids from 1, all waiting on
    // the lot) and a queue of these colours (ids from 1, head first). The spots let go of the
    // buses that go.
    RoomInfo* ReplaceLot(const std::vector<std::pair<ColorEnum, BusType>>& buses,
                         const std::vector<ColorEnum>& queue);

    GameHost& Host() const { return *host; }
    RoomInfo* Room() const { return RoomMgr::Instance().GetCurRoom(); }
    RoomData& Data() const { return RoomMgr::Instance().Data; }

    std::shared_ptr<MemoryAnalyticsBackend> analytics;

private:
    std::unique_ptr<GameHost> host;
    std::vector<std::pair<int, int>> levelRows;
    std::vector<kerbside::BuildingRow> buildingRows;
    std::function<void()> moreTables;
};

}  // namespace kerbside::test
