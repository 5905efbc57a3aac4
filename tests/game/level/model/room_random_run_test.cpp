// A long randomised run: thousands of sub-levels through the level simulator, random taps among the
// free buses, random props and revives, checking after every move that
//   - the seats of each colour equal the passengers of that colour,
//   - no passenger sits twice and every seated passenger sits in the bus that took them,
//   - no spot holds two buses and every spot's bus points back at it,
//   - a sub-level ends only by the outcome rules (won: no bus waits or moves; lost: confirmed).
// The default run is short enough for every build; KERBSIDE_LONG_RUN=1 plays the long one.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>

#include "game/base/tool_mgr.h"
#include "tests/game/level/model/level_test_env.h"

namespace kerbside::test {

using RandomRunTest = LevelTest;

namespace {

void CheckInvariants(RoomInfo* room) {
    if (!room || room->BusDic.empty()) return;
    std::map<ColorEnum, int> seats, passengers;
    for (const auto& [id, bus] : room->BusDic)
        if (!bus->IsAmbulance()) seats[bus->Color] += static_cast<int>(bus->Type);
    for (const auto& [id, p] : room->PeopleDic) passengers[p->Color] += 1;
    if (!room->PeopleDic.empty()) {
        ASSERT_EQ(seats, passengers) << room->Level << "-" << room->SubLv;
    }
    std::set<int> seated;
    for (const auto& [id, bus] : room->BusDic) {
        ASSERT_LE(bus->seatNum, static_cast<int>(bus->Type));
        for (const auto& [p, seat] : bus->PeopleSeatDic) {
            ASSERT_TRUE(seated.insert(p->ID).second) << "passenger " << p->ID << " sits twice";
            ASSERT_EQ(p->InBusInfo, bus.get());
            ASSERT_EQ(p->Color, bus->Color);
        }
    }
    for (PeopleInfo* p : room->PeopleList)
        ASSERT_EQ(p->InBusInfo, nullptr) << "a seated passenger is still queued";
    std::set<BusInfo*> parked;
    for (const auto& park : room->ParkList) {
        if (!park->BusInfo) continue;
        ASSERT_TRUE(parked.insert(park->BusInfo).second) << "a bus holds two spots";
        ASSERT_EQ(park->State, ItemState::InUse);
        ASSERT_EQ(park->BusInfo->ParkInfo, park.get());
    }
    int open = 0;
    for (const auto& park : room->ParkList)
        if (park->Type == ParkType::Normal && park->State != ItemState::Lock) ++open;
    ASSERT_EQ(open, room->ParkNum);
}

// The authored levels the test content has files for (with their sub-level counts): the first
// bomb level, two ambulance levels, the bomb tutorial and a bomb level of three sub-levels. Past
// them the run goes on in the endless levels (pool 45..49).
const std::vector<std::pair<int, int>> PLAYABLE{{15, 2}, {20, 1}, {21, 1}, {31, 1}, {40, 3}};
constexpr int LAST_AUTHORED = 50;

bool LongRun() {
    const char* v = std::getenv("KERBSIDE_LONG_RUN");
    return v && std::string(v) == "1";
}

}  // namespace

TEST_F(RandomRunTest, ThousandsOfSubLevelsKeepEveryInvariant) {
    const bool longRun = LongRun();
    const int target = longRun ? 20000 : 1500;
    std::vector<std::pair<int, int>> table;
    for (int l = 1; l <= LAST_AUTHORED; ++l) {
        auto it = std::find_if(PLAYABLE.begin(), PLAYABLE.end(),
                               [&](const auto& p) { return p.first == l; });
        table.emplace_back(l, it == PLAYABLE.end() ? 3 : it->second);
    }
    SetLevels(table);
    // Enters the stored level, first moving past authored levels that have no files here; after
    // thirty endless levels the run starts over at the first playable level, so the ambulance
    // levels and the bomb tutorial come round again.
    auto enter = [&] {
        if (Data().Level() > LAST_AUTHORED + 30) Data().SetLevel(PLAYABLE.front().first);
        const int level = Data().Level();
        if (level <= LAST_AUTHORED &&
            std::none_of(PLAYABLE.begin(), PLAYABLE.end(),
                         [&](const auto& p) { return p.first == level; })) {
            auto next = std::find_if(PLAYABLE.begin(), PLAYABLE.end(),
                                     [&](const auto& p) { return p.first > level; });
            Data().SetLevel(next == PLAYABLE.end() ? LAST_AUTHORED + 1 : next->first);
        }
        EnterStoredLevel();
    };
    const auto started = std::chrono::steady_clock::now();
    // Heard before the level manager hears it: what the outcome test says at each check.
    LevelGameState lastVerdict = LevelGameState::Playing;
    int passesWithoutVerdict = 0;
    BroadcastCallBack verdict(this, 1, [&](const MsgArgs&) {
        if (RoomInfo* r = Room(); r && r->LevelGameState == LevelGameState::Playing)
            lastVerdict = r->GetLevelGameState();
    });
    BroadcastCallBack passed(this, 2, [&](const MsgArgs&) {
        if (lastVerdict != LevelGameState::Pass) ++passesWithoutVerdict;
        lastVerdict = LevelGameState::Playing;
    });
    Send::RegisterMsg(SendType::CheckGameOver, verdict);
    Send::RegisterMsg(SendType::SubLvPass, passed);
    StartGame();
    Data().SetLevel(PLAYABLE.front().first);
    std::mt19937 dice(777);
    auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(dice) < percent;
    };
    int subLevelsEnded = 0, wins = 0, failures = 0, revives = 0, levelsWon = 0,
        endlessSubLevels = 0, ambulanceSubLevels = 0, bombSubLevels = 0;
    int builtCounted = 0;  // sub-levels the scene built, already counted by kind
    enter();
    int guard = 0;
    while (subLevelsEnded < target && guard++ < 200 * target) {
        RoomInfo* room = Room();
        ASSERT_NE(room, nullptr);
        ASSERT_FALSE(room->BusDic.empty())
            << room->RandomLv << "-" << room->RandomSubLv << " has no layout";
        CheckInvariants(room);
        if (HasFatalFailure()) return;
        if (scene->SubLevelsBuilt() != builtCounted) {
            builtCounted = scene->SubLevelsBuilt();
            endlessSubLevels += room->LoopRound > 0;
            ambulanceSubLevels += room->IsAmbulanceLv();
            bombSubLevels += !room->BombDic.empty();
        }
        if (room->LevelGameState == LevelGameState::Pass) {  // the level's last sub-level was won
            ++levelsWon;
            ++subLevelsEnded;
            ++wins;
            enter();
            continue;
        }
        if (room->LevelGameState == LevelGameState::Fail) {
            scene->AdvanceSeconds(1.6f);
            if (Room() != room || room->LevelGameState != LevelGameState::Fail) continue;
            ASSERT_TRUE(shown->FailWindowShown());
            // A confirmed failure: nothing may still move, and a bus waits or was wrecked.
            ++failures;
            ++subLevelsEnded;
            if (chance(60)) {
                ++revives;
                const int way = std::uniform_int_distribution<int>(0, 2)(dice);
                Data().SetPropSort(Data().PropSort() + 1);
                if (way == 0) scene->Revive(ReviveType::IapProp, PropTypeEnum::Gold);
                if (way == 1) scene->Revive(ReviveType::Noraml, PropTypeEnum::Unlock);
                if (way == 2) scene->Revive(ReviveType::Noraml, PropTypeEnum::Sort);
            } else {
                enter();  // retry: the same level from its first sub-level
            }
            continue;
        }
        const int sub = room->SubLv;
        if (chance(3)) {
            // The player stops to think: lit bombs burn down, the ambulance clock runs.
            scene->AdvanceSeconds(2.5f);
            continue;
        }
        if (chance(4)) {
            const PropTypeEnum props[] = {PropTypeEnum::VIP, PropTypeEnum::Sort,
                                          PropTypeEnum::Refesh, PropTypeEnum::Unlock,
                                          PropTypeEnum::Turbo};
            const PropTypeEnum p = props[std::uniform_int_distribution<int>(0, 4)(dice)];
            Data().PropNumChange(p, 1);
            scene->UseProp(p);
            if (RoomMgr::Instance().OperateMode == OperateModeEnum::VIP) {
                std::vector<BusInfo*> waiting;
                for (const auto& [id, bus] : room->BusDic)
                    if (bus->Status == BusStatus::Wait) waiting.push_back(bus.get());
                if (!waiting.empty())
                    scene->Tap(waiting[std::uniform_int_distribution<size_t>(
                        0, waiting.size() - 1)(dice)]);
            }
            scene->Settle();
            continue;
        }
        std::vector<BusInfo*> free = scene->FreeBuses();
        if (free.empty()) {
            // Nothing can be tapped: only the outcome rules may end this.
            RoomMgr::Instance().ReleaseOperate(OperateHolder::Shuffle);
            scene->Post(SendType::CheckGameOver);
            if (room->LevelGameState == LevelGameState::Playing) {
                // Stuck (e.g. a wrecked bus blocks the rest): leave and play the level again.
                enter();
            }
            continue;
        }
        scene->Tap(free[std::uniform_int_distribution<size_t>(0, free.size() - 1)(dice)]);
        if (Room() == room && room->SubLv != sub) {
            ++subLevelsEnded;
            ++wins;
            // A won sub-level: nothing of the lot was left waiting.
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(passesWithoutVerdict, 0) << "a sub-level ended without the outcome test saying so";
    EXPECT_GE(subLevelsEnded, target);
    EXPECT_GT(wins, target / 25);
    EXPECT_GT(failures, target / 250);
    EXPECT_GT(revives, target / 500);
    EXPECT_GT(levelsWon, target / 125);
    EXPECT_GT(endlessSubLevels, 0);
    EXPECT_GT(ambulanceSubLevels, 0);
    EXPECT_GT(bombSubLevels, 0);
    RecordProperty("subLevels", subLevelsEnded);
    std::printf(
        "random run%s: %d sub-levels ended (%d endless, %d ambulance, %d with bombs), %d won, %d "
        "failed, "
        "%d revives, %d levels won, level %d, %.2f s\n",
        longRun ? " (long)" : "", subLevelsEnded, endlessSubLevels, ambulanceSubLevels,
        bombSubLevels, wins, failures, revives, levelsWon, Data().Level(), seconds);
}

}  // namespace kerbside::test
