/*
 * Holds the one level being played and turns messages into calls on it. Init sets up the stored
 * data and registers the handlers; after that InitRomByLevel, reached by EnterGame or by a
 * message, replaces the level, and Update drives it each frame. Apart from entering a room and
 * changing the operate mode, a handler does nothing while no level stands. Those that spend,
 * revive or pause ask IsLevelCurrent, which is stricter. Messages carry their values by position,
 * so sender and handler must agree on order and type.
 */
#include "game/level/model/room_mgr.h"

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "game/base/game_state_mgr.h"
#include "game/data/prop_stock.h"
#include "game/data/ref_level.h"
#include "game/level/model/level_claim.h"

namespace kerbside {

// Starts from fresh room data and with no operate lock held.
void RoomMgr::Init() {
    Data = RoomData();
    operateLock.ReleaseAll();
    GetMaxLv();
    InitMsg();
    // A game that ended on a win panel left the level's coins unclaimed.
    LevelClaim::PayLeftover();
}

// Looks at every row, so the order of the table does not matter; an empty table gives 0.
void RoomMgr::GetMaxLv() {
    MaxLv = 0;
    for (const auto& [level, row] : RefLevel::cacheMap) MaxLv = std::max(MaxLv, level);
}

// Each handler is registered with this manager as its owner, and ClearMsg must name the same
// message, owner and method to take it off. A handler added here needs its line there too, or the
// message system would keep a pointer to a manager that may be gone.
void RoomMgr::InitMsg() {
    Send::RegisterMsg(SendType::EnterRoom, this, &RoomMgr::OnEnterRoom);
    Send::RegisterMsg(SendType::UseProps, this, &RoomMgr::OnUseProps);
    Send::RegisterMsg(SendType::ChangeOperate, this, &RoomMgr::OnChangeOperate);
    Send::RegisterMsg(SendType::BusInfoCreate, this, &RoomMgr::OnBusInfoCreate);
    Send::RegisterMsg(SendType::PeopleInfoCreate, this, &RoomMgr::OnPeopleInfoCreate);
    Send::RegisterMsg(SendType::FindPark, this, &RoomMgr::OnFindPark);
    Send::RegisterMsg(SendType::FindPatient, this, &RoomMgr::OnFindPatient);
    Send::RegisterMsg(SendType::GetOnTheBus, this, &RoomMgr::OnGetOnTheBus);
    Send::RegisterMsg(SendType::ParkComplete, this, &RoomMgr::OnParkComplete);
    Send::RegisterMsg(SendType::BusComplete, this, &RoomMgr::OnBusComplete);
    Send::RegisterMsg(SendType::VipClickBus, this, &RoomMgr::OnVipClickBus);
    Send::RegisterMsg(SendType::GetOnTheVipBus, this, &RoomMgr::OnGetOnTheVipBus);
    Send::RegisterMsg(SendType::CopterComplete, this, &RoomMgr::OnCopterComplete);
    Send::RegisterMsg(SendType::CheckGameOver, this, &RoomMgr::OnCheckGameOver);
    Send::RegisterMsg(SendType::ChangeBusStatus, this, &RoomMgr::OnChangeBusStatus);
    Send::RegisterMsg(SendType::PeopleInBus, this, &RoomMgr::OnPeopleInBus);
    Send::RegisterMsg(SendType::UnlockPark, this, &RoomMgr::OnUnlockPark);
    Send::RegisterMsg(SendType::IapUseUnlock, this, &RoomMgr::OnIapUseUnlock);
    Send::RegisterMsg(SendType::LevelIapTrack, this, &RoomMgr::OnLevelIapTrack);
    Send::RegisterMsg(SendType::BombIgnition, this, &RoomMgr::OnBombIgnition);
    Send::RegisterMsg(SendType::ReviveEvent, this, &RoomMgr::OnReviveEvent);
    Send::RegisterMsg(SendType::RoomInfoClear, this, &RoomMgr::OnRoomInfoClear);
    Send::RegisterMsg(SendType::SortEnd, this, &RoomMgr::OnSortEnd);
    Send::RegisterMsg(SendType::ChangeAmbulanceStart, this, &RoomMgr::OnChangeAmbulanceStart);
    Send::RegisterMsg(SendType::PauseTimer, this, &RoomMgr::OnPauseTimer);
}

// Mirror of InitMsg, to be called before the manager goes away.
void RoomMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::EnterRoom, this, &RoomMgr::OnEnterRoom);
    Send::UnregisterMsg(SendType::UseProps, this, &RoomMgr::OnUseProps);
    Send::UnregisterMsg(SendType::ChangeOperate, this, &RoomMgr::OnChangeOperate);
    Send::UnregisterMsg(SendType::BusInfoCreate, this, &RoomMgr::OnBusInfoCreate);
    Send::UnregisterMsg(SendType::PeopleInfoCreate, this, &RoomMgr::OnPeopleInfoCreate);
    Send::UnregisterMsg(SendType::FindPark, this, &RoomMgr::OnFindPark);
    Send::UnregisterMsg(SendType::FindPatient, this, &RoomMgr::OnFindPatient);
    Send::UnregisterMsg(SendType::GetOnTheBus, this, &RoomMgr::OnGetOnTheBus);
    Send::UnregisterMsg(SendType::ParkComplete, this, &RoomMgr::OnParkComplete);
    Send::UnregisterMsg(SendType::BusComplete, this, &RoomMgr::OnBusComplete);
    Send::UnregisterMsg(SendType::VipClickBus, this, &RoomMgr::OnVipClickBus);
    Send::UnregisterMsg(SendType::GetOnTheVipBus, this, &RoomMgr::OnGetOnTheVipBus);
    Send::UnregisterMsg(SendType::CopterComplete, this, &RoomMgr::OnCopterComplete);
    Send::UnregisterMsg(SendType::CheckGameOver, this, &RoomMgr::OnCheckGameOver);
    Send::UnregisterMsg(SendType::ChangeBusStatus, this, &RoomMgr::OnChangeBusStatus);
    Send::UnregisterMsg(SendType::PeopleInBus, this, &RoomMgr::OnPeopleInBus);
    Send::UnregisterMsg(SendType::UnlockPark, this, &RoomMgr::OnUnlockPark);
    Send::UnregisterMsg(SendType::IapUseUnlock, this, &RoomMgr::OnIapUseUnlock);
    Send::UnregisterMsg(SendType::LevelIapTrack, this, &RoomMgr::OnLevelIapTrack);
    Send::UnregisterMsg(SendType::BombIgnition, this, &RoomMgr::OnBombIgnition);
    Send::UnregisterMsg(SendType::ReviveEvent, this, &RoomMgr::OnReviveEvent);
    Send::UnregisterMsg(SendType::RoomInfoClear, this, &RoomMgr::OnRoomInfoClear);
    Send::UnregisterMsg(SendType::SortEnd, this, &RoomMgr::OnSortEnd);
    Send::UnregisterMsg(SendType::ChangeAmbulanceStart, this, &RoomMgr::OnChangeAmbulanceStart);
    Send::UnregisterMsg(SendType::PauseTimer, this, &RoomMgr::OnPauseTimer);
}

// Takes the step from the engine clock; the overload below accepts any step.
void RoomMgr::Update() {
    Update(engine::Clock().DeltaTime());
}

void RoomMgr::Update(float deltaTime) {
    // Nothing touches the level after this call, so it may be replaced or dropped while its own
    // update runs.
    if (curRoomInfo) curRoomInfo->Update(deltaTime);
}

void RoomMgr::EnterGame() {
    InitRomByLevel(Data.Level());
}

// Replaces the current level by a new one, or leaves none when the new one refuses. EnterRoomView
// is sent only for a level that stands.
void RoomMgr::InitRomByLevel(int _level) {
    // Without this the assignment below would build the new level while the old one still exists.
    // It also means curRoomInfo is null during construction, so a handler reached in that time
    // finds no level.
    curRoomInfo.reset();  // the previous level's records go before the new ones are made
    // A shuffle of the level before never sees its animation end.
    operateLock.Release(OperateHolder::Shuffle);
    curRoomInfo = std::make_unique<RoomInfo>(_level);
    if (curRoomInfo->Refused()) {
        // Nothing of it was set up and nothing stored changed: no level stands.
        curRoomInfo.reset();
        // Remembered apart from the message, since the level object that refused is already gone.
        RefusedLevel = _level;
        Send::SendMsg(SendType::LevelRefused, Args(_level));
        return;
    }
    Send::SendMsg(SendType::EnterRoomView);
}

// A passed level counts as over just like a failed one; with no level the answer is false.
bool RoomMgr::IsGameOver() const {
    return curRoomInfo && curRoomInfo->LevelGameState != LevelGameState::Playing;
}

// A prop without an entry costs 0. VIP costs three times as much on an ambulance level, so 100
// becomes 300.
void RoomMgr::GetPropCost(PropTypeEnum type, int& costNum) const {
    auto it = PropCostMap.find(type);
    costNum = it == PropCostMap.end() ? 0 : it->second;
    if (type == PropTypeEnum::VIP && curRoomInfo && curRoomInfo->IsAmbulanceLv()) costNum *= 3;
}

// The list comes from a callback. While none is set it is empty, and UseSort then only serves the
// parked buses.
CanMoveColorList RoomMgr::GetCanMoveColor() const {
    return canMoveColorSource ? canMoveColorSource() : CanMoveColorList{};
}

// ---- Handlers. Payload elements are read with MsgArg, which logs a missing or mistyped one.

void RoomMgr::OnEnterRoom(const MsgArgs& a) {
    InitRomByLevel(MsgArg<int>(a, 0));
}

void RoomMgr::OnUseProps(const MsgArgs& a) {
    if (!curRoomInfo) return;
    // The second value is optional. The size is checked first, so that leaving it out is not
    // logged as a missing element.
    const bool noUseNum = a.size() > 1 ? MsgArg<bool>(a, 1) : false;
    curRoomInfo->UseProps(MsgArg<PropTypeEnum>(a, 0), noUseNum);
}

void RoomMgr::OnChangeOperate(const MsgArgs& a) {
    ChangeOperate(MsgArg<OperateModeEnum>(a, 0));
}

void RoomMgr::OnBusInfoCreate(const MsgArgs& a) {
    if (!curRoomInfo) return;
    // Six values in fixed order. The ints at 0, 3 and 5 have the same type, so a sender that swaps
    // them gets no log entry, only a wrong bus.
    curRoomInfo->CreateBus(MsgArg<int>(a, 0), MsgArg<ColorEnum>(a, 1), MsgArg<BusType>(a, 2),
                           MsgArg<int>(a, 3), MsgArg<PlaceEnum>(a, 4), MsgArg<int>(a, 5));
}

// Despite its name this makes no passengers itself: it reports that the buses are complete, so it
// has to follow the last BusInfoCreate.
void RoomMgr::OnPeopleInfoCreate(const MsgArgs&) {
    if (curRoomInfo) curRoomInfo->BusCreateOver();
}

void RoomMgr::OnFindPark(const MsgArgs& a) {
    if (curRoomInfo) curRoomInfo->FindPark(MsgArg<BusInfo*>(a, 0));
}

void RoomMgr::OnFindPatient(const MsgArgs& a) {
    // False means the bus drives to the patient; a pickup by helicopter comes through VipClickBus
    // instead.
    if (curRoomInfo) curRoomInfo->FindPatient(MsgArg<BusInfo*>(a, 0), false);
}

void RoomMgr::OnGetOnTheBus(const MsgArgs&) {
    if (curRoomInfo) curRoomInfo->GetOnTheBus();
}

void RoomMgr::OnParkComplete(const MsgArgs& a) {
    if (curRoomInfo) curRoomInfo->ParkComplete(MsgArg<BusInfo*>(a, 0));
}

void RoomMgr::OnBusComplete(const MsgArgs& a) {
    // The level owns its buses, so without one a bus pointer in a message must not be followed.
    if (!curRoomInfo) return;
    if (BusInfo* bus = MsgArg<BusInfo*>(a, 0)) bus->Complete();
}

void RoomMgr::OnVipClickBus(const MsgArgs& a) {
    if (curRoomInfo) curRoomInfo->VipClickBus(MsgArg<BusInfo*>(a, 0));
}

void RoomMgr::OnGetOnTheVipBus(const MsgArgs&) {
    if (curRoomInfo) curRoomInfo->GetOnTheVipBus();
}

// Here the spot is optional, so MsgArg, which would log its absence, is not used. The pointer form
// of any_cast gives null for another type instead of throwing, and CopterComplete then ends the
// VIP use without locking a spot.
void RoomMgr::OnCopterComplete(const MsgArgs& a) {
    if (!curRoomInfo) return;
    ParkInfo* spot = nullptr;
    if (!a.empty())
        if (ParkInfo* const* p = std::any_cast<ParkInfo*>(&a[0])) spot = *p;
    curRoomInfo->CopterComplete(spot);
}

void RoomMgr::OnCheckGameOver(const MsgArgs&) {
    if (curRoomInfo) curRoomInfo->CheckGameOver();
}

void RoomMgr::OnChangeBusStatus(const MsgArgs& a) {
    if (!curRoomInfo) return;
    // The new status is read only when the bus is not null.
    if (BusInfo* bus = MsgArg<BusInfo*>(a, 0)) bus->ChangeStatus(MsgArg<BusStatus>(a, 1));
}

void RoomMgr::OnPeopleInBus(const MsgArgs&) {
    if (curRoomInfo) curRoomInfo->PeopleInBus();
}

void RoomMgr::OnUnlockPark(const MsgArgs& a) {
    // A null spot is allowed: UseUnlock then picks the first locked one itself.
    if (IsLevelCurrent()) curRoomInfo->UseUnlock(MsgArg<ParkInfo*>(a, 0));
}

// True while a level stands in the battle state and is not passed. A failed level still counts,
// which unlocking and reviving rely on, since both can bring it back into play.
bool RoomMgr::IsLevelCurrent() const {
    return curRoomInfo && GameStateMgr::Instance().curState == GameState::Battle &&
           curRoomInfo->LevelGameState != LevelGameState::Pass;
}

void RoomMgr::OnIapUseUnlock(const MsgArgs& a) {
    // Bought spots wait in the stock until a sub-level is being played to take them.
    if (!IsLevelCurrent()) return;
    const int count = MsgArg<int>(a, 0);
    // Taken from the held stock only after the check above, so a message that comes too early
    // leaves the bought spots there for later.
    PropStock::Instance().TakeHeldUnlocks(count);
    curRoomInfo->IapUseUnlock(count);
}

void RoomMgr::OnLevelIapTrack(const MsgArgs& a) {
    // A purchase is noted only against a level that is still current.
    if (IsLevelCurrent()) curRoomInfo->Track(LevelTrack::Kind::Iap, MsgArg<std::string>(a, 0));
}

void RoomMgr::OnBombIgnition(const MsgArgs& a) {
    if (!curRoomInfo) return;
    // Calls the bomb directly, with the same null check as RoomInfo::BombIgnition.
    if (BombInfo* bomb = MsgArg<BombInfo*>(a, 0)) bomb->Ignition();
}

void RoomMgr::OnReviveEvent(const MsgArgs& a) {
    // Usually reached on a failed level, which IsLevelCurrent lets through; after a pass or
    // outside the battle there is nothing to revive.
    if (!IsLevelCurrent()) {
        engine::Log::Info("RoomMgr: a revive with no level being played, ignored");
        return;
    }
    curRoomInfo->ReviveEvent(MsgArg<ReviveType>(a, 0), MsgArg<PropTypeEnum>(a, 1));
}

void RoomMgr::OnRoomInfoClear(const MsgArgs&) {
    // Resets the level's timers and bombs but keeps the object, so curRoomInfo stays set.
    if (curRoomInfo) curRoomInfo->Clear();
}

void RoomMgr::OnSortEnd(const MsgArgs&) {
    if (curRoomInfo) curRoomInfo->SortEnd();
}

void RoomMgr::OnChangeAmbulanceStart(const MsgArgs& a) {
    // Needs only a level; RoomInfo itself ignores it on other kinds of level and holds a start
    // back while a window is open.
    if (curRoomInfo) curRoomInfo->ChangeAmbulanceStart(MsgArg<bool>(a, 0));
}

void RoomMgr::OnPauseTimer(const MsgArgs& a) {
    // Stricter than the handler above: a window opened after the pass or outside the battle is not
    // counted in pauseRequests.
    if (IsLevelCurrent()) curRoomInfo->PauseTimer(MsgArg<bool>(a, 0));
}

}  // namespace kerbside
