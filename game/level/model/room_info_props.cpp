// The five props: VIP (a helicopter lifts a bus onto the VIP spot), sort (recolours the front of
// the queue to fit the parked buses), shuffle (Refesh: swaps colours between waiting buses of one
// size), spot unlock and turbo. VIP, sort and shuffle may be used PROP_USE_MAX times a sub-level.
#include "engine/core/log.h"
#include "game/base/send.h"
#include "game/base/tool_mgr.h"
#include "game/level/model/room_info.h"
#include "game/level/model/room_mgr.h"

namespace kerbside {

// A prop not used yet has no entry and counts as 0; the lookup does not add one.
int RoomInfo::GetPropUse(PropTypeEnum type) const {
    auto it = PropsUseDic.find(type);
    return it == PropsUseDic.end() ? 0 : it->second;
}

// Checks the prop and passes it on; nothing is paid here. Sort, shuffle and turbo pay in their own
// method, VIP only once a bus is clicked in VipClickBus.
void RoomInfo::UseProps(PropTypeEnum propType, bool noUseNum) {
    // Only the sort can be given for free (by a revive); any other prop is paid from its stock.
    if (propType != PropTypeEnum::Sort) noUseNum = false;
    if (!CheckPropCanUse(propType, noUseNum)) return;
    switch (propType) {
        case PropTypeEnum::VIP:
            UseVip();
            break;
        case PropTypeEnum::Sort:
            UseSort(noUseNum);
            break;
        case PropTypeEnum::Refesh:
            UseRefesh();
            break;
        case PropTypeEnum::Unlock:
            UseUnlock(nullptr);
            break;
        case PropTypeEnum::Turbo:
            UseTurbo();
            break;
        default:
            break;
    }
}

// The use limit is tested before the stock, and it refuses without a tip; only an empty stock
// shows one. Unlock and a free sort skip both tests.
bool RoomInfo::CheckPropCanUse(PropTypeEnum type, bool noUseNum) {
    if (type == PropTypeEnum::Unlock || noUseNum) return true;
    if (GetPropUse(type) >= PROP_USE_MAX) return false;
    if (RoomMgr::Instance().Data.GetPropNum(type) > 0) return true;
    ShowTip("Insufficient Props");
    return false;
}

// Only arms the VIP mode: the spot opens and the player is asked to choose a bus. Use count and
// stock change in VipClickBus, so backing out there costs nothing.
void RoomInfo::UseVip() {
    RoomMgr& mgr = RoomMgr::Instance();
    mgr.ChangeOperate(OperateModeEnum::VIP);
    mgr.ChangeVipUsing(true);
    if (kerbside::ParkInfo* vip = GetVipPark()) vip->Unlock();
    Send::SendMsg(SendType::RefreshOperateView);
    Send::SendMsg(SendType::ShowhOperateTip, Args(PropTypeEnum::VIP, true));
}

void RoomInfo::VipClickBus(BusInfo* busInfo) {
    RoomMgr& mgr = RoomMgr::Instance();
    kerbside::ParkInfo* vip = GetVipPark();
    if (!busInfo || !vip) return;
    // Only a bus still waiting can be lifted: one that drives, stands in a spot or has left
    // already holds (or held) a spot of its own.
    if (busInfo->Status != BusStatus::Wait) return;
    if (busInfo->IsAmbulance()) {
        // An ambulance takes a patient and never stands on the VIP spot, so CopterComplete locks
        // the spot again and ends the VIP use right away.
        FindPatient(busInfo, true);
        CopterComplete(vip);
    } else if (!vip->CheckCanUse()) {
        // The spot cannot take a bus: the mode is dropped and the method returns before the
        // payment below.
        mgr.ChangeOperate(OperateModeEnum::Default);
        mgr.ChangeVipUsing(false);
        Send::SendMsg(SendType::RefreshOperateView);
        Send::SendMsg(SendType::ShowhOperateTip, Args(PropTypeEnum::VIP, false));
        return;
    } else {
        // Spot and bus are each told of the other. The VIP use stays on in this branch until
        // CopterComplete is called.
        vip->ParkingBus(busInfo);
        busInfo->BusParking(vip);
    }
    AddPropUse(PropTypeEnum::VIP);
    mgr.Data.PropNumChange(PropTypeEnum::VIP, -1);
    mgr.ChangeOperate(OperateModeEnum::Default);
    Send::SendMsg(SendType::CopterFlyView, Args(busInfo));
    Send::SendMsg(SendType::ShowhOperateTip, Args(PropTypeEnum::VIP, false));
}

// Fills the bus on the VIP spot with passengers of its colour from anywhere in the queue, front
// first, while the rest keep their order. A red bus with two free seats and a queue of red, blue,
// red, green leaves blue, green.
void RoomInfo::GetOnTheVipBus() {
    kerbside::ParkInfo* vip = GetVipPark();
    if (!vip || !vip->BusInfo) return;
    BusInfo* bus = vip->BusInfo;
    for (auto it = PeopleList.begin(); it != PeopleList.end() && !bus->CheckIsFull();) {
        PeopleInfo* people = *it;
        if (people->Color == bus->Color) {
            people->GetInBus(bus);
            bus->AddPeople(people);
            // Erasing only takes the passenger out of the queue; PeopleDic still owns the record.
            // The iterator moves on by erase or by ++, not both, or a passenger would be skipped.
            it = PeopleList.erase(it);
        } else {
            ++it;
        }
    }
    Send::SendMsg(SendType::GetOnVipBusView);
    // The head of the queue may be a different passenger now, so normal boarding is tried again.
    GetOnTheBus();
}

void RoomInfo::CopterComplete(kerbside::ParkInfo* vipPark) {
    // The spot may be null, as OnCopterComplete passes null when its message carries none; the VIP
    // use still ends.
    if (vipPark) vipPark->Lock();
    RoomMgr::Instance().ChangeVipUsing(false);
    Send::SendMsg(SendType::RefreshOperateView);
}

// Gives num places from startI on the wanted colour and returns the place after the last one
// handled. Colours are swapped, not passengers, so the number of each colour stays the same. With
// red, blue, green, red and two red places from 0, the result is red, red, green, blue and 2 is
// returned.
int RoomInfo::SwapColors(int startI, int num, ColorEnum color) {
    const int length = static_cast<int>(PeopleList.size());
    for (int n = 0; n < num; ++n) {
        if (startI >= length - 1) break;  // the last passenger is never a position to fill
        PeopleInfo* people = PeopleList[static_cast<size_t>(startI)];
        ++startI;
        if (people->Color == color) continue;
        // Searches only behind the current place, so places already filled are not disturbed.
        // Without a match the passenger keeps its colour, but the place still counts.
        for (int k = startI; k < length; ++k) {
            PeopleInfo* other = PeopleList[static_cast<size_t>(k)];
            if (other->Color == color) {
                other->ChangeColor(people->Color);
                people->ChangeColor(color);
                break;
            }
        }
    }
    return startI;
}

// Works in two passes over the front of the queue: first the free seats of parked buses in
// ParkList order, then the colours from GetCanMoveColor. An empty queue returns before anything is
// paid.
void RoomInfo::UseSort(bool noUseNum) {
    if (PeopleList.empty()) return;
    isSorting = true;
    int p = 0;
    int budget = SORT_BUDGET;
    for (const auto& park : ParkList) {
        if (!park->BusInfo || park->Type == ParkType::VIP) continue;
        // The budget limits the first pass over all spots together: with 6 left and a bus with 10
        // free seats, 6 places are filled and the loop ends.
        const int n = std::min(park->BusInfo->FreeSeats(), budget);
        budget -= n;
        p = SwapColors(p, n, park->BusInfo->Color);
        if (budget <= 0) break;
    }
    // p is the number of places handled so far, so the second pass only tops the front up to
    // SORT_FRONT.
    int rest = SORT_FRONT - p;
    if (rest > 0) {
        for (const auto& [color, number] : RoomMgr::Instance().GetCanMoveColor()) {
            const int n = std::min(number, rest);
            p = SwapColors(p, n, color);
            rest -= n;
            if (rest <= 0) break;
        }
    }
    if (!noUseNum) {
        AddPropUse(PropTypeEnum::Sort);
        RoomMgr::Instance().Data.PropNumChange(PropTypeEnum::Sort, -1);
    }
    Send::SendMsg(SendType::UseSortView);
    Send::SendMsg(SendType::MainBottomRefresh);
}

// Swaps colours only between buses of equal size, so the seats per colour stay the same and the
// queue still fits the buses. After a swap the Shuffle hold outlasts this method; it is released
// here only when no bus qualifies.
void RoomInfo::UseRefesh() {
    RoomMgr& mgr = RoomMgr::Instance();
    mgr.HoldOperate(OperateHolder::Shuffle);
    std::vector<BusInfo*> candidates;
    std::map<int, std::vector<BusInfo*>> bySize;
    for (const auto& [id, bus] : BusDic) {
        if (bus->Status != BusStatus::Wait || bus->IsAmbulance()) continue;
        candidates.push_back(bus.get());
        bySize[static_cast<int>(bus->Type)].push_back(bus.get());
    }
    if (candidates.empty()) {
        mgr.ReleaseOperate(OperateHolder::Shuffle);
        return;
    }
    ToolMgr& tool = ToolMgr::Instance();
    // A bus leaves its size list when it is paired or finds no partner. With A, B and C of one
    // size, A may pick C; B is then alone and keeps its colour, and C is skipped as already
    // paired.
    for (BusInfo* b : candidates) {
        std::vector<BusInfo*>& list = bySize[static_cast<int>(b->Type)];
        auto self = std::find(list.begin(), list.end(), b);
        if (self == list.end()) continue;  // already paired
        list.erase(self);
        if (list.empty()) continue;
        // Range must exclude its upper bound here, since pick is used as an index into list.
        const int pick = tool.Range(0, static_cast<int>(list.size()));
        BusInfo* partner = list[static_cast<size_t>(pick)];
        list.erase(list.begin() + pick);
        const ColorEnum c = b->Color;
        b->ChangeColor(partner->Color);
        partner->ChangeColor(c);
    }
    AddPropUse(PropTypeEnum::Refesh);
    mgr.Data.PropNumChange(PropTypeEnum::Refesh, -1);
    Send::SendMsg(SendType::UseRefeshView);
}

// Opens one more spot, up to PARK_MAX_NUM. After a normal fail this also puts the sub-level back
// into play.
void RoomInfo::UseUnlock(kerbside::ParkInfo* parkInfo) {
    if (ParkNum > PARK_MAX_NUM - 1) return;
    if (LevelGameState == kerbside::LevelGameState::Fail &&
        FailType == kerbside::FailType::Normal) {
        CloseFailScreen();
        // Must come before ResumeAmbulanceTimer, which does nothing unless the state is Playing.
        LevelGameState = kerbside::LevelGameState::Playing;
        ResumeAmbulanceTimer();
    }
    // A spot that is null, already open or the VIP one is not used; the first locked normal spot
    // in ParkList is taken instead.
    kerbside::ParkInfo* spot = nullptr;
    if (parkInfo && parkInfo->State == ItemState::Lock && parkInfo->Type != ParkType::VIP)
        spot = parkInfo;
    else
        for (const auto& park : ParkList)
            if (park->State == ItemState::Lock && park->Type != ParkType::VIP) {
                spot = park.get();
                break;
            }
    if (!spot) return;
    spot->Unlock();
    ParkNum += 1;
    CheckWinWarning();
    Send::SendMsg(SendType::RichManLeave);
}

void RoomInfo::IapUseUnlock(int unlockNum) {
    // Read before the loop, because UseUnlock may set the state back to Playing.
    const bool failed = LevelGameState == kerbside::LevelGameState::Fail;
    // Five bought with two spots left to open gives two calls; with none left the loop does not
    // run.
    const int count = std::min(unlockNum, PARK_MAX_NUM - ParkNum);
    for (int i = 0; i < count; ++i) UseUnlock(nullptr);
    if (failed) CloseFailScreen();
    Send::SendMsg(SendType::CloseShopUnlock);
}

void RoomInfo::UseTurbo() {
    // Using turbo while it runs starts the full time again rather than adding to it.
    turboTime = 0.f;
    turboStart = true;
    RoomMgr::Instance().Data.PropNumChange(PropTypeEnum::Turbo, -1);
    // The full count is sent at once, as TurboCutDown sends nothing until the first whole second
    // has passed.
    Send::SendMsg(SendType::TurboCountdown, Args(static_cast<int>(TURBO_TIME)));
}

void RoomInfo::TurboCutDown(float deltaTime) {
    const int before = static_cast<int>(turboTime);
    turboTime += deltaTime;
    // Ends with a single 0 and returns, so the count below is not sent as well in that frame.
    if (turboTime >= TURBO_TIME) {
        turboTime = 0.f;
        turboStart = false;
        Send::SendMsg(SendType::TurboCountdown, Args(0));
        return;
    }
    // The count shown is the whole seconds left at the second just passed (59 after one second);
    // a frame lands a little past the second, and that overshoot must not drop a number.
    const int whole = static_cast<int>(turboTime);
    if (whole != before)
        Send::SendMsg(SendType::TurboCountdown, Args(static_cast<int>(TURBO_TIME) - whole));
}

}  // namespace kerbside
