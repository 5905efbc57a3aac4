#pragma once
// What the level tests share: a fresh game for each test (an in-memory preference store, the
// level files of the fixtures and of the game, small tables), the managers the level model works
// with (coins, the city, the piggy bank, the analytics), the level simulator, the analytics events
// recorded in memory, and a watch on what the model asks of the interface. The model links no
// window: what it shows is a message (ShowTip, ShowFailWindow, ...) that `shown` keeps.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "game/data/table_rows.h"
#include "game/level/model/room_mgr.h"
#include "game/level/sim/level_simulator.h"
#include "game/sdk/sdk_bundle.h"
#include "tests/support/message_watch.h"

namespace kerbside::test {

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The level table: (level, sub-levels) rows. The default is levels 1..50 as the fixtures have
    // them; tests that need an other table call this before StartGame.
    void SetLevels(const std::vector<std::pair<int, int>>& rows);
    void SetBuildings(const std::vector<BuildingRow>& rows);
    // Starts the model's managers in start-up order (analytics, coins, city, rooms, piggy bank),
    // makes the level simulator and the watch on the interface's messages.
    void StartGame(AnswerMode mode = AnswerMode::AtOnce);
    // The process ends and starts again over the same store.
    void Restart(AnswerMode mode = AnswerMode::AtOnce);
    // Enters the stored level (as the play button does) and builds its first sub-level.
    void EnterStoredLevel();
    void EnterLevel(int level);
    // Enters an authored level with no bomb drawn (the draw is 1..100), so that only the test's
    // own moves and clocks decide the sub-level.
    void EnterLevelWithoutBombs(int level);

    RoomInfo* Room() const { return RoomMgr::Instance().GetCurRoom(); }
    RoomData& Data() const { return RoomMgr::Instance().Data; }
    std::vector<std::string> Events() const { return analytics->Identifiers(); }
    int CountEvent(const std::string& id) const;

    // One move of a sensible player: the free bus whose colour the head of the queue wants, else
    // the free bus whose colour comes soonest in the queue. False when no bus is free.
    bool TapBestBus();
    // Plays the current sub-level until it is won or lost (or nothing can be tapped).
    LevelGameState PlaySubLevel(int maxMoves = 500);
    // Plays the sub-level through; a lost lot is revived with an extra spot (up to `revives`
    // times), as a player would.
    LevelGameState PlayThrough(int revives = 3);

    std::unique_ptr<LevelSimulator> scene;
    std::unique_ptr<MessageWatch> shown;
    std::shared_ptr<MemoryAnalyticsBackend> analytics;
    std::mt19937 rng{12345};
};

}  // namespace kerbside::test

namespace kerbside::test {

struct HandBus {
    ColorEnum color;
    BusType type;
    int round = 0;
    PlaceEnum place = PlaceEnum::Normal;
    int guideBomb = 0;
};

// A sub-level put together by hand, with no scene: the buses given (ids from 1) and a queue of
// the colours given (ids from 1, head first).
class HandBuiltTest : public LevelTest {
protected:
    RoomInfo* Build(int level, const std::vector<HandBus>& buses,
                    const std::vector<ColorEnum>& queue);
    // The bus takes a spot and arrives in it.
    void Park(int busId);
    BusInfo* Bus(int id) const { return Room()->GetBus(id); }
    // Frames of 1/60 s: the clock, the model's per-frame step and the delayed calls.
    void Tick(float seconds);
};

}  // namespace kerbside::test

namespace kerbside::test {
// Frees every bus of the lot and parks four whose colour the head of the queue does not want:
// the lot is full and nobody can board. False when the layout has no four such buses.
bool FillLotWithWrongBuses(LevelTest& t, LevelSimulator& scene);
}  // namespace kerbside::test
