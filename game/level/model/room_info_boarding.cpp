// The core rule: a freed bus takes a spot, passengers board from the head of the queue, full
// buses leave, and every settled move is tested for a win or a loss.
#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/base/game_state_mgr.h"
#include "game/base/send.h"
#include "game/base/tool_mgr.h"
#include "game/level/model/level_claim.h"
#include "game/level/model/room_info.h"
#include "game/level/model/room_mgr.h"
#include "game/sdk/halt_point.h"

namespace kerbside {

void RoomInfo::FindPark(BusInfo* busInfo) {
    if (!busInfo || LevelGameState != kerbside::LevelGameState::Playing) {
        Send::SendMsg(SendType::ParkNoFind, Args(busInfo));
        return;
    }
    kerbside::ParkInfo* chosen = nullptr;
    int further = 0;
    for (const auto& park : ParkList) {
        if (!park->CheckCanUse() || park->Type == ParkType::VIP) continue;
        if (!chosen)
            chosen = park.get();
        else
            ++further;
    }
    if (!chosen) {
        ShowTip("Parking full.");
        Send::SendMsg(SendType::ParkNoFind, Args(busInfo));
        return;
    }
    chosen->ParkingBus(busInfo);
    busInfo->BusParking(chosen);
    Send::SendMsg(SendType::BusMoveView, Args(chosen));
    if (further == 1 && !lastTip) {
        lastTip = true;
        ShowTip("Just one spot left!");
    }
}

void RoomInfo::GetOnTheBus() {
    FirstGetOnTheBus();
    Send::SendMsg(SendType::GetOnTheBusView);
}

void RoomInfo::FirstGetOnTheBus() {
    // Seats passengers from the head while the head has a parked bus of its colour; a head with
    // none blocks everybody behind it.
    while (!PeopleList.empty()) {
        PeopleInfo* head = PeopleList.front();
        BusInfo* firstMatch = nullptr;
        BusInfo* started = nullptr;
        for (const auto& park : ParkList) {
            BusInfo* bus = park->BusInfo;
            if (!bus || bus->CheckIsFull() || park->Type == ParkType::VIP) continue;
            if (bus->Color != head->Color || bus->Status != BusStatus::Parking) continue;
            if (bus->seatNum > 0) {
                started = bus;
                break;
            }
            if (!firstMatch) firstMatch = bus;
        }
        BusInfo* winner = started ? started : firstMatch;
        if (!winner) return;
        PeopleList.pop_front();
        head->GetInBus(winner);
        winner->AddPeople(head);
    }
}

void RoomInfo::PeopleInBus() {
    CurNum -= 1;
    if (Level >= 10 && TotalNum > 0 &&
        static_cast<float>(CurNum) / static_cast<float>(TotalNum) <= 0.5f &&
        ParkNum == PARK_INIT_UNLOCK)
        Send::SendMsg(SendType::RichManStart);
}

void RoomInfo::ParkComplete(BusInfo* busInfo) {
    if (!busInfo || !busInfo->ParkInfo) return;
    kerbside::ParkInfo* park = busInfo->ParkInfo;
    park->Complete();
    if (park->Type == ParkType::VIP) CopterComplete(park);
    CheckWinWarning();
}

void RoomInfo::BusComplete(BusInfo* busInfo) {
    if (busInfo) busInfo->Complete();
}

void RoomInfo::ChangeBusStatus(BusInfo* busInfo, BusStatus status) {
    if (busInfo) busInfo->ChangeStatus(status);
}

void RoomInfo::CheckWinWarning() {
    int count = 0;
    for (const auto& park : ParkList)
        if (park->CheckCanUse() && park->Type != ParkType::VIP) ++count;
    Send::SendMsg(SendType::WarningShow, Args(count < 2));
}

kerbside::LevelGameState RoomInfo::GetLevelGameState() const {
    if (isSorting) return kerbside::LevelGameState::Playing;
    int wait = 0, move = 0, parking = 0, full = 0, leaving = 0;
    for (const auto& [id, bus] : BusDic) {
        switch (bus->Status) {
            case BusStatus::Wait:
                ++wait;
                break;
            case BusStatus::Move:
                ++move;
                break;
            case BusStatus::Parking:
                ++parking;
                break;
            case BusStatus::Full:
                ++full;
                break;
            case BusStatus::Leaving:
                ++leaving;
                break;
            default:
                break;
        }
    }
    if (full > 0 || move > 0) return kerbside::LevelGameState::Playing;
    if (wait > 0)
        return parking >= ParkNum && leaving == 0 ? kerbside::LevelGameState::Fail
                                                  : kerbside::LevelGameState::Playing;
    return leaving == 0 ? kerbside::LevelGameState::Pass : kerbside::LevelGameState::Playing;
}

void RoomInfo::CheckGameOver() {
    if (LevelGameState != kerbside::LevelGameState::Playing) return;
    const kerbside::LevelGameState s = GetLevelGameState();
    if (s == kerbside::LevelGameState::Playing) return;
    LevelGameState = s;
    if (s == kerbside::LevelGameState::Fail) {
        FailType = kerbside::FailType::Normal;
        if (IsAmbulanceLv()) ambulanceStart = false;
    }
    Settlement();
}

void RoomInfo::GameOver(kerbside::FailType failType) {
    if (LevelGameState != kerbside::LevelGameState::Playing) return;
    LevelGameState = kerbside::LevelGameState::Fail;
    FailType = failType;
    ambulanceStart = false;
    Settlement();
}

void RoomInfo::Settlement() {
    if (LevelGameState == kerbside::LevelGameState::Fail) {
        if (FailType == kerbside::FailType::Normal) ShowTip("Parking full.");
        const int serial = ++failSerial;
        std::weak_ptr<bool> token = alive;
        ToolMgr::Instance().DelayCallBack(
            [this, token, serial] {
                if (auto a = token.lock(); a && *a) ConfirmFailure(serial);
            },
            FAIL_CONFIRM_TIME);
        return;
    }
    if (LevelGameState != kerbside::LevelGameState::Pass) return;

    if (SubLv < SubMax) {
        Track(LevelTrack::Kind::Success);
        SubLevelPass();
        return;
    }
    Send::SendMsg(SendType::PlaySound, Args(SoundRequest{"Success", 1.f, SoundVolumType::Loud}));
    PassAddCoin = RefBuilding ? RefBuilding->coinNum : 0;
    {
        // The win's writes are one action: a game killed in the middle of them has stored all of
        // them or none (else the level, played again after the kill, would pay its hammers and
        // its coins twice). The coins are kept until the win panel's claim pays them: the stored
        // level moves on right now.
        engine::PrefBatch batch;
        LevelClaim::Store(PassAddCoin);
        if (Level > BUILD_LV - 1 && RefBuilding)
            Send::SendMsg(SendType::AddHammer, Args(RefBuilding->buildNum));
        ReachHaltPoint("won");
        RoomMgr::Instance().Data.LevelPass();
        if (Level > 1) Send::SendMsg(SendType::WinStreakAdd);
    }
    Track(LevelTrack::Kind::Success);
    GameStateMgr::Instance().SwitchState(GameState::GameOver);
}

void RoomInfo::ConfirmFailure(int serial) {
    // A later failure has its own confirmation; a revive or a rescue came first.
    if (serial != failSerial || LevelGameState != kerbside::LevelGameState::Fail) return;
    // A bomb that went off during the wait is ignored by GameOver (play had already stopped),
    // but its wrecked bus no longer counts as waiting: the failure is the bomb's.
    if (FailType == kerbside::FailType::Normal) {
        for (const auto& [id, bus] : BusDic)
            if (bus->Status == BusStatus::Broken) {
                FailType = kerbside::FailType::Bomb;
                break;
            }
    }
    if (FailType == kerbside::FailType::Bomb || FailType == kerbside::FailType::Ambulance ||
        GetLevelGameState() == kerbside::LevelGameState::Fail) {
        failNumCount += 1;
        Send::SendMsg(SendType::ShowFailWindow);
        Track(LevelTrack::Kind::Failed);
        return;
    }
    LevelGameState = kerbside::LevelGameState::Playing;
    ResumeAmbulanceTimer();
}

void RoomInfo::ResetSubLevel() {
    TotalNum = CurNum = 0;
    curTime = 0.f;
    bombNum = 0;
    ambulanceNum = 0;
    ambulanceStart = false;
    AmbulanceTime = 0.f;
    SubLv += 1;
    LevelGameState = kerbside::LevelGameState::Playing;
    FailType = kerbside::FailType::Normal;
    PeopleList.clear();
    PeopleDic.clear();
    BusDic.clear();
    BombDic.clear();
    PatientDic.clear();
    ParkList.clear();
    PropsUseDic.clear();
    IsGuide = false;
    ParkNum = PARK_INIT_UNLOCK;
    isSorting = false;
    failNumCount = 0;
    turboStart = false;
    turboTime = 0.f;
    timerHeldByPause = false;
}

void RoomInfo::SubLevelPass() {
    ResetSubLevel();
    RoomMgr& mgr = RoomMgr::Instance();
    if (mgr.OperateMode == OperateModeEnum::VIP || mgr.VipUsing) {
        mgr.ChangeOperate(OperateModeEnum::Default);
        mgr.ChangeVipUsing(false);
        Send::SendMsg(SendType::RefreshOperateView);
        Send::SendMsg(SendType::ShowhOperateTip, Args(PropTypeEnum::VIP, false));
    }
    Init();
    ambulanceStart = false;
    if (Refused()) {
        // The next sub-level's files cannot be played (an endless layout drawn now): the level
        // stops here, unwon and unlost, and nothing stored changes.
        RoomMgr::Instance().RefusedLevel = Level;
        Send::SendMsg(SendType::LevelRefused, Args(Level));
        return;
    }
    Send::SendMsg(SendType::SubLvPass);
}

void RoomInfo::CloseFailScreen() {
    Send::SendMsg(SendType::CloseFailWindow);
}

void RoomInfo::ReviveEvent(ReviveType reviveType, PropTypeEnum propType) {
    // Only a failed sub-level is revived, and only then does the result screen give way: a revive
    // pack granted late (a payment that completed later) must not close a win panel before its
    // claim.
    if (LevelGameState != kerbside::LevelGameState::Fail) return;
    LevelGameState = kerbside::LevelGameState::Playing;
    if (bombNum > 0)
        for (const auto& [id, bus] : BusDic)
            if (bus->Status == BusStatus::Broken) bus->Recover();
    if (ambulanceNum > 0) {
        if (FailType == kerbside::FailType::Ambulance) {
            Send::SendMsg(SendType::PatientAliveView, Args(false));
            AmbulanceTime += AmbulanceBaseTime;
        }
        if (IsAmbulanceLv() && !ambulanceStart) ResumeAmbulanceTimer();
    }
    if (FailType == kerbside::FailType::Normal || FailType == kerbside::FailType::Bomb) {
        if (reviveType == ReviveType::IapProp || propType == PropTypeEnum::Unlock) {
            // A spot to stand in and a free sort to make use of it.
            UseProps(PropTypeEnum::Unlock, false);
            UseProps(PropTypeEnum::Sort, true);
        } else {
            UseProps(PropTypeEnum::Sort, false);  // the failure screen put one in the stock
        }
    }
    CloseFailScreen();
}

}  // namespace kerbside
