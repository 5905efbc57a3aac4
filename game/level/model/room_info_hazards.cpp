// Bombs (from level 15: a freed bomb bus must reach a spot within BOOM_TIME or the sub-level is
// lost), ambulance levels (every patient collected before the time limit), and the per-frame
// step that drives these timers and the turbo.
#include <cmath>

#include "engine/core/log.h"
#include "game/base/send.h"
#include "game/base/tool_mgr.h"
#include "game/data/ref_json_mgr.h"
#include "game/level/model/room_info.h"
#include "game/level/model/room_mgr.h"

namespace kerbside {

// Rolls once per call and then places bombs through CreateBomb. The roll hits when it is not above
// bombProbability. A miss adds BOMB_ADD_PRO and a hit takes off BOMB_CUT_PRO, so a run of misses
// makes the next hit likelier. The tutorial branch leaves bombProbability untouched.
void RoomInfo::InitBomb() {
    if (Level < RoomMgr::BOMB_START_LV) return;
    if (Level == 31 && SubLv == 1) {  // the bomb tutorial places its own bombs
        for (const auto& [id, bus] : BusDic)
            if (bus->GuideBomb > 0) CreateBomb(bus.get());
        return;
    }
    ToolMgr& tool = ToolMgr::Instance();
    const int a = tool.RangeWithMax(1, 100);
    int n = 0;
    if (Level == RoomMgr::BOMB_START_LV) {
        // On the first bomb level, sub-level 1 cannot miss: it gets its one bomb whatever the
        // roll, and still pays BOMB_CUT_PRO below.
        if (bombProbability < a && SubLv != 1) {
            bombProbability += BOMB_ADD_PRO;
            return;
        }
        bombProbability -= BOMB_CUT_PRO;
        n = 1;
    } else {
        if (bombProbability < a) {
            bombProbability += BOMB_ADD_PRO;
            return;
        }
        bombProbability -= BOMB_CUT_PRO;
        // Past level 30 the number follows the sub-level: sub-level 2 asks for 2 or 3 bombs, while
        // levels up to 30 get one.
        n = Level > 30 ? tool.RangeWithMax(SubLv, SubLv + 1) : 1;
    }
    std::vector<BusInfo*> candidates;
    for (const auto& [id, bus] : BusDic)
        if (bus->Round != 0 && bus->Place == PlaceEnum::Normal && !bus->IsAmbulance())
            candidates.push_back(bus.get());
    // Capped by the candidates, so the loop never draws from an empty list. Each drawn bus has to
    // leave the list, or one bus could be bound to two bombs.
    const int count = std::min(n, static_cast<int>(candidates.size()));
    for (int i = 0; i < count; ++i) CreateBomb(tool.RandomAndRemove(candidates));
}

void RoomInfo::CreateBomb(BusInfo* busInfo) {
    if (!busInfo) return;
    bombNum += 1;
    // BombDic owns the bomb, and the bus gets a raw pointer to it. Moving the unique_ptr into the
    // map does not move the bomb itself, so that pointer stays valid while the entry exists.
    auto bomb = std::make_unique<kerbside::BombInfo>(bombNum, this);
    bomb->BindBus(busInfo);
    busInfo->BindBomb(bomb.get());
    BombDic[bombNum] = std::move(bomb);
}

void RoomInfo::BombIgnition(kerbside::BombInfo* bombInfo) {
    if (bombInfo) bombInfo->Ignition();
}

void RoomInfo::CountAmbulanceTime() {
    std::optional<LevelMap> map = RefLevelMap::LoaderLevel(RandomLv, RandomSubLv);
    if (!map) return;
    LevelType = map->LevelType;
    if (!IsAmbulanceLv()) return;
    const float perBlock = (RandomLv == 77 && RandomSubLv == 3) ? 4.5f : 3.2f;
    float t = std::max(perBlock * static_cast<float>(map->BlockNum), AMBULANCE_TIME);
    if (LoopRound > 0) {
        // With LoopRound at 1 or more the factor is 9/10, so 96 seconds become 86.4 and are
        // rounded to 86.
        const double scaled = static_cast<double>(t) * std::max(10 - LoopRound, 9) / 10.0;
        t = static_cast<float>(std::nearbyint(scaled));  // halves to the even neighbour
    }
    AmbulanceBaseTime = AmbulanceTime = t;
}

void RoomInfo::InitPatient() {
    for (int i = 1; i <= ambulanceNum; ++i) PatientDic[i] = std::make_unique<PatientInfo>(i, this);
}

// Gives the bus the first usable patient in PatientDic. The others are counted in the same walk,
// before SetBus, so the test for the last patient does not depend on what SetBus changes.
void RoomInfo::FindPatient(BusInfo* busInfo, bool isCopter) {
    if (!busInfo || LevelGameState != kerbside::LevelGameState::Playing) return;
    PatientInfo* chosen = nullptr;
    int othersWaiting = 0;
    for (const auto& [id, patient] : PatientDic) {
        if (patient->State != ItemState::CanUse) continue;
        if (!chosen)
            chosen = patient.get();
        else
            ++othersWaiting;
    }
    if (!chosen) return;
    chosen->SetBus(busInfo);
    busInfo->PickPatient();
    ambulanceNum -= 1;
    Send::SendMsg(isCopter ? SendType::AmbulanceBindPatient : SendType::AmbulanceMoveView,
                  Args(chosen));
    if (othersWaiting == 0) {
        // The last patient is taken: the clock stops, and the held mark goes too, so closing a
        // window later has nothing to resume.
        if (IsAmbulanceLv()) ambulanceStart = false;
        timerHeldByPause = false;
        Send::SendMsg(SendType::AmbulanceCountdownShow, Args(false));
    }
}

void RoomInfo::ChangeAmbulanceStart(bool start) {
    if (!IsAmbulanceLv() || ambulanceStart == start) return;
    if (start && pauseRequests > 0) {
        timerHeldByPause = true;  // a window that stops the clock is still open
        return;
    }
    ambulanceStart = start;
}

// Counts open windows, so the clock resumes only when the last one closes: two pauses need two
// releases. A release at zero is ignored.
void RoomInfo::PauseTimer(bool isPause) {
    if (isPause) {
        ++pauseRequests;
    } else if (pauseRequests > 0) {
        --pauseRequests;
    }
    // The count above is kept even when this returns, so a window opened during play and closed
    // after it still balances.
    if (!IsAmbulanceLv() || ambulanceNum <= 0 ||
        LevelGameState != kerbside::LevelGameState::Playing)
        return;
    // Only a running clock is marked as held; one that had not started yet does not start on
    // release.
    if (isPause && ambulanceStart) {
        ambulanceStart = false;
        timerHeldByPause = true;
    } else if (!isPause && pauseRequests == 0 && timerHeldByPause) {
        timerHeldByPause = false;
        ambulanceStart = true;
    }
}

void RoomInfo::ResumeAmbulanceTimer() {
    if (!IsAmbulanceLv() || ambulanceNum <= 0 ||
        LevelGameState != kerbside::LevelGameState::Playing)
        return;
    if (ambulanceStart) return;
    if (pauseRequests > 0) {
        timerHeldByPause = true;  // releasing the last window starts it
        return;
    }
    ambulanceStart = true;
}

// Sends a number only when curTime crosses a whole second, not every frame. curTime is not reset
// here; Clear does that.
void RoomInfo::CutDown(float deltaTime, float targetTime, const std::function<void()>& action) {
    const int before = static_cast<int>(curTime);
    curTime += deltaTime;
    // Seconds left at the second just passed: a frame's overshoot past it must not drop a number
    // (a limit of 60 shows 59 after one second, not 58).
    const int whole = static_cast<int>(curTime);
    if (whole != before)
        Send::SendMsg(SendType::AmbulanceCountdown,
                      Args(static_cast<int>(targetTime - static_cast<float>(whole))));
    if (curTime >= targetTime && action) action();
}

void RoomInfo::PatientDie() {
    Send::SendMsg(SendType::PatientAliveView, Args(true));
    GameOver(kerbside::FailType::Ambulance);
}

void RoomInfo::Update(float deltaTime) {
    // A bomb may end the sub-level; collect them first so the walk does not depend on that.
    std::vector<kerbside::BombInfo*> bombs;
    bombs.reserve(BombDic.size());
    for (const auto& [id, bomb] : BombDic) bombs.push_back(bomb.get());
    // Updating a bomb may destroy this RoomInfo. The weak token tells so without touching a
    // member, and the loop must then return at once, as the remaining bomb pointers would be dead
    // as well.
    std::weak_ptr<bool> token = alive;
    for (kerbside::BombInfo* bomb : bombs) {
        bomb->Update(deltaTime);
        if (token.expired()) return;
    }
    if (ambulanceStart && ambulanceNum > 0 && IsAmbulanceLv())
        CutDown(deltaTime, AmbulanceTime, [this] { PatientDie(); });
    if (turboStart) TurboCutDown(deltaTime);
}

void RoomInfo::Clear() {
    ambulanceNum = 0;
    ambulanceStart = false;
    curTime = 0.f;
    LevelGameState = kerbside::LevelGameState::Playing;
    timerHeldByPause = false;
    // The bombs are told to go, but their entries stay in BombDic.
    for (const auto& [id, bomb] : BombDic) bomb->Remove();
}

}  // namespace kerbside
