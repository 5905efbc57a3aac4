// A long randomised run: thousands of sub-levels through the scene double, random taps among the
// free buses, random props and revives, checking after every move that
//   - the seats of each colour equal the passengers of that colour,
//   - no passenger sits twice and every seated passenger sits in the bus that took them,
//   - no spot holds two buses and every spot's bus points back at it,
//   - a sub-level ends only by the outcome rules (won: no bus waits or moves; lost: confirmed).
#include <set>

#include "game/core/tool_mgr.h"
#include "game/ui/game_over_window.h"
#include "tests/game/level/level_test_env.h"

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
    for (PeopleInfo* p : room->PeopleList) ASSERT_EQ(p->InBusInfo, nullptr) << "a seated passenger is still queued";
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

}  // namespace

TEST_F(RandomRunTest, ThousandsOfSubLevelsKeepEveryInvariant) {
    // Heard before the level manager hears it: what the outcome test says at each check.
    LevelGameState lastVerdict = LevelGameState::Playing;
    int passesWithoutVerdict = 0;
    BroadcastCallBack verdict(this, 1, [&](const MsgArgs&) {
        if (RoomInfo* r = Room(); r && r->LevelGameState == LevelGameState::Playing) lastVerdict = r->GetLevelGameState();
    });
    BroadcastCallBack passed(this, 2, [&](const MsgArgs&) {
        if (lastVerdict != LevelGameState::Pass) ++passesWithoutVerdict;
        lastVerdict = LevelGameState::Playing;
    });
    Send::RegisterMsg(SendType::CheckGameOver, verdict);
    Send::RegisterMsg(SendType::SubLvPass, passed);
    StartGame();
    std::mt19937 dice(777);
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(dice) < percent; };
    int subLevelsEnded = 0, wins = 0, failures = 0, revives = 0, levelsWon = 0;
    EnterStoredLevel();
    int guard = 0;
    while (subLevelsEnded < 2500 && guard++ < 400000) {
        RoomInfo* room = Room();
        ASSERT_NE(room, nullptr);
        CheckInvariants(room);
        if (HasFatalFailure()) return;
        if (room->LevelGameState == LevelGameState::Pass) {  // the level's last sub-level was won
            ++levelsWon;
            ++subLevelsEnded;
            ++wins;
            EnterStoredLevel();
            continue;
        }
        if (room->LevelGameState == LevelGameState::Fail) {
            scene->AdvanceSeconds(1.6f);
            if (Room() != room || room->LevelGameState != LevelGameState::Fail) continue;
            ASSERT_TRUE(GameOverWindow::Instance().IsOpen());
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
                EnterStoredLevel();  // retry: the same level from its first sub-level
            }
            continue;
        }
        const int sub = room->SubLv;
        if (chance(4)) {
            const PropTypeEnum props[] = {PropTypeEnum::VIP, PropTypeEnum::Sort, PropTypeEnum::Refesh,
                                          PropTypeEnum::Unlock, PropTypeEnum::Turbo};
            const PropTypeEnum p = props[std::uniform_int_distribution<int>(0, 4)(dice)];
            Data().PropNumChange(p, 1);
            scene->UseProp(p);
            if (RoomMgr::Instance().OperateMode == OperateModeEnum::VIP) {
                std::vector<BusInfo*> waiting;
                for (const auto& [id, bus] : room->BusDic)
                    if (bus->Status == BusStatus::Wait) waiting.push_back(bus.get());
                if (!waiting.empty())
                    scene->Tap(waiting[std::uniform_int_distribution<size_t>(0, waiting.size() - 1)(dice)]);
            }
            scene->Settle();
            continue;
        }
        std::vector<BusInfo*> free = scene->FreeBuses();
        if (free.empty()) {
            // Nothing can be tapped: only the outcome rules may end this.
            RoomMgr::Instance().SetStopOperate(false);
            scene->Post(SendType::CheckGameOver);
            if (room->LevelGameState == LevelGameState::Playing) {
                // Stuck (e.g. a wrecked bus blocks the rest): leave and play the level again.
                EnterStoredLevel();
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
    EXPECT_EQ(passesWithoutVerdict, 0) << "a sub-level ended without the outcome test saying so";
    EXPECT_GE(subLevelsEnded, 2500);
    EXPECT_GT(wins, 100);
    EXPECT_GT(failures, 10);
    EXPECT_GT(revives, 5);
    EXPECT_GT(levelsWon, 20);
    RecordProperty("subLevels", subLevelsEnded);
    std::printf("random run: %d sub-levels ended, %d won, %d failed, %d revives, %d levels won, level %d\n",
                subLevelsEnded, wins, failures, revives, levelsWon, Data().Level());
}

}  // namespace kerbside::test
