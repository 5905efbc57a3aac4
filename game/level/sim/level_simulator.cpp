/*
 * Plays a level without a scene: it listens for the messages that ask a view to show something and
 * answers with the messages that report the result. Handlers seldom answer directly; they queue
 * actions through Schedule, and RunDue carries them out in order of due time. In AtOnce mode the
 * queue is emptied after each player action, otherwise it follows the engine clock through Frame
 * and Update. A generation number stamped on each queued action separates one sub-level from the
 * next, so answers left over from a cleared one are dropped. Taps, props and revives enter through
 * the player methods, which all end in AfterPlayer.
 */
#include "game/level/sim/level_simulator.h"

#include <algorithm>

#include "engine/core/frame_clock.h"
#include "game/base/co_delegator.h"
#include "game/data/ref_json_mgr.h"
#include "game/level/model/room_mgr.h"

namespace kerbside {

LevelSimulator::LevelSimulator(AnswerMode mode) : mode(mode) {
    Hear(SendType::EnterRoomView, &LevelSimulator::OnEnterRoomView);
    Hear(SendType::SubLvPass, &LevelSimulator::OnSubLvPass);
    Hear(SendType::BusMoveView, &LevelSimulator::OnBusMoveView);
    Hear(SendType::GetOnTheBusView, &LevelSimulator::OnGetOnTheBusView);
    Hear(SendType::GetOnVipBusView, &LevelSimulator::OnGetOnTheBusView);
    Hear(SendType::CopterFlyView, &LevelSimulator::OnCopterFlyView);
    Hear(SendType::AmbulanceMoveView, &LevelSimulator::OnAmbulanceMoveView);
    Hear(SendType::UseSortView, &LevelSimulator::OnUseSortView);
    Hear(SendType::UseRefeshView, &LevelSimulator::OnUseRefeshView);
    Hear(SendType::BombCountdown, &LevelSimulator::OnBombCountdown);
    Hear(SendType::AmbulanceCountdown, &LevelSimulator::OnAmbulanceCountdown);
    Hear(SendType::TurboCountdown, &LevelSimulator::OnTurboCountdown);
    // Routing these through OnAny still enters them in heard and counts, because Hear does the
    // logging before it calls a handler.
    for (SendType t : {SendType::ParkNoFind, SendType::BusCompleteView,
                       SendType::RefreshOperateView, SendType::MainBottomRefresh,
                       SendType::ParkRefeshView, SendType::RichManStart, SendType::RichManLeave,
                       SendType::ShowhOperateTip, SendType::BombExplode, SendType::BusRecoverView,
                       SendType::AmbulanceBindPatient, SendType::AmbulanceCountdownShow,
                       SendType::PatientAliveView, SendType::LevelPass, SendType::AddHammerView})
        Hear(t, &LevelSimulator::OnAny);
    // The source captures this, so the destructor has to take it back from RoomMgr, which is
    // reached as a singleton.
    RoomMgr::Instance().SetCanMoveColorSource([this] { return GetCanMoveColor(); });
}

LevelSimulator::~LevelSimulator() {
    for (auto& [type, cb] : registered) Send::UnregisterMsg(type, cb);
    RoomMgr::Instance().SetCanMoveColorSource(nullptr);
}

// Logging comes before the handler, so when a handler sends further messages, heard lists the
// outer one first. The callback is also kept in registered, which is what the destructor uses to
// unregister it.
void LevelSimulator::Hear(SendType type, void (LevelSimulator::*handler)(const MsgArgs&)) {
    BroadcastCallBack cb(this, static_cast<int>(type), [this, type, handler](const MsgArgs& a) {
        heard.push_back(type);
        counts[type] += 1;
        (this->*handler)(a);
    });
    Send::RegisterMsg(type, cb);
    registered.emplace_back(type, cb);
}

int LevelSimulator::Count(SendType type) const {
    // Looks up with find because operator[] would add an entry and cannot be used in a const
    // method.
    auto it = counts.find(type);
    return it == counts.end() ? 0 : it->second;
}

void LevelSimulator::ClearHeard() {
    heard.clear();
    counts.clear();
    bombCountdowns.clear();
    ambulanceCountdowns.clear();
    turboCountdowns.clear();
}

RoomInfo* LevelSimulator::Room() const {
    return RoomMgr::Instance().GetCurRoom();
}

// ---- The way out

bool LevelSimulator::IsWayFree(const BusInfo& bus) const {
    if (bus.Status != BusStatus::Wait) return false;
    // An entry in wayOut overrides the rules below, but not the status check above: a bus that is
    // no longer waiting is never free.
    if (auto it = wayOut.find(bus.ID); it != wayOut.end()) return it->second;
    RoomInfo* room = Room();
    if (!room) return false;
    auto stillThere = [](const BusInfo& b) {
        return b.Status == BusStatus::Wait || b.Status == BusStatus::Broken;
    };
    for (const auto& [id, other] : room->BusDic) {
        if (other.get() == &bus || !stillThere(*other)) continue;
        // Lot buses leave by Round: with rounds 1, 1 and 2 waiting, both buses of round 1 are free
        // and the third is blocked until neither of them is Wait or Broken. Garage and belt buses
        // go by id within their own line, and lot buses do not block them.
        if (bus.Place == PlaceEnum::Normal) {
            if (other->Place == PlaceEnum::Normal && other->Round < bus.Round) return false;
        } else if (id < bus.ID && LineOf(id) == LineOf(bus.ID)) {
            return false;  // an earlier bus of the same garage or belt is still in front
        }
    }
    return true;
}

std::vector<BusInfo*> LevelSimulator::FreeBuses() const {
    std::vector<BusInfo*> out;
    if (RoomInfo* room = Room())
        for (const auto& [id, bus] : room->BusDic)
            if (IsWayFree(*bus)) out.push_back(bus.get());
    return out;
}

CanMoveColorList LevelSimulator::GetCanMoveColor() const {
    if (hasCanMoveOverride) return canMoveOverride;
    CanMoveColorList out;
    RoomInfo* room = Room();
    if (!room) return out;
    // Merges by colour, so two free buses of one colour give a single entry with their Type values
    // added up.
    auto add = [&](ColorEnum c, int n) {
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == c; });
        if (it == out.end())
            out.emplace_back(c, n);
        else
            it->second += n;
    };
    int waiting = 0, onBelt = 0;
    std::vector<BusInfo*> belt;
    for (const auto& [id, bus] : room->BusDic) {
        if (bus->Status != BusStatus::Wait || bus->IsAmbulance()) continue;
        ++waiting;
        if (bus->Place == PlaceEnum::Conveyor) {
            ++onBelt;
            belt.push_back(bus.get());
        } else if (IsWayFree(*bus)) {
            add(bus->Color, static_cast<int>(bus->Type));
        }
    }
    // Belt buses count only when at most two other buses are waiting, and then all of them do,
    // even those behind another. With 5 waiting and 3 on the belt, 5 - 3 = 2 lets them in; with 6
    // waiting and 3 on the belt they stay out.
    if (waiting - onBelt <= 2)
        for (BusInfo* b : belt) add(b->Color, static_cast<int>(b->Type));
    return out;
}

// ---- The player

bool LevelSimulator::Tap(int busId) {
    RoomInfo* room = Room();
    return room ? Tap(room->GetBus(busId)) : false;
}

bool LevelSimulator::Tap(BusInfo* bus) {
    RoomMgr& mgr = RoomMgr::Instance();
    bool sent = false;
    if (bus && !mgr.StopOperate() && bus->Status != BusStatus::Broken) {
        // VIP mode skips the IsWayFree check, so a bus that is boxed in can be picked as well.
        if (mgr.OperateMode == OperateModeEnum::VIP) {
            Send::SendMsg(SendType::VipClickBus, Args(bus));
            sent = true;
        } else if (IsWayFree(*bus)) {
            Send::SendMsg(bus->IsAmbulance() ? SendType::FindPatient : SendType::FindPark,
                          Args(bus));
            sent = true;
        }
    }
    // Runs for a refused tap too, so bombs and queued answers are handled either way. The result
    // says only that a message was sent, not what came of it.
    AfterPlayer();
    return sent;
}

void LevelSimulator::UseProp(PropTypeEnum prop, bool noUseNum) {
    Send::SendMsg(SendType::UseProps, Args(prop, noUseNum));
    AfterPlayer();
}

void LevelSimulator::Revive(ReviveType type, PropTypeEnum prop) {
    Send::SendMsg(SendType::ReviveEvent, Args(type, prop));
    AfterPlayer();
}

void LevelSimulator::UnlockByAdvert(ParkInfo* spot) {
    // Without a given spot, the first locked Normal spot in ParkList order is taken.
    if (!spot)
        if (RoomInfo* room = Room())
            for (const auto& p : room->ParkList)
                if (p->State == ItemState::Lock && p->Type == ParkType::Normal) {
                    spot = p.get();
                    break;
                }
    Send::SendMsg(SendType::UnlockPark, Args(spot));
    AfterPlayer();
}

void LevelSimulator::Post(SendType type, const MsgArgs& args) {
    Send::SendMsg(type, args);
    AfterPlayer();
}

void LevelSimulator::AfterPlayer() {
    IgniteFreeBombs();
    if (mode == AnswerMode::AtOnce) Settle();
}

// ---- Time

void LevelSimulator::Schedule(float delay, std::function<void()> action) {
    const double now = engine::Clock().Time();
    // AtOnce ignores the delay, so all actions queued at one clock time tie on due and run in the
    // order they were scheduled. The current generation is stored here, so a handler that starts a
    // new sub-level must raise it before scheduling.
    pending.push_back({mode == AnswerMode::AtOnce ? now : now + delay, nextOrder++, generation,
                       std::move(action)});
}

void LevelSimulator::RunDue(double now) {
    // A message sent by an action can lead back here through AfterPlayer; the outer loop rescans
    // the queue each round and picks up whatever was added.
    if (running) return;  // answers scheduled while answering run in the same loop
    running = true;
    for (;;) {
        // Picks the earliest due action, and the lowest order among equals, by a full scan, since
        // pending is not kept sorted.
        auto next = pending.end();
        for (auto it = pending.begin(); it != pending.end(); ++it)
            if (it->due <= now && (next == pending.end() || it->due < next->due ||
                                   (it->due == next->due && it->order < next->order)))
                next = it;
        if (next == pending.end()) break;
        // Moved out and erased before it runs, because the action may push to pending and
        // invalidate the iterator.
        Pending p = std::move(*next);
        pending.erase(next);
        if (p.generation == generation) p.action();  // answers for a cleared scene are dropped
        IgniteFreeBombs();
    }
    running = false;
}

void LevelSimulator::Settle() {
    if (mode == AnswerMode::AtOnce) {
        // A limit far beyond any clock time, so the queue runs dry, including answers that are
        // scheduled on the way.
        RunDue(1e300);
    } else {
        RunDue(engine::Clock().Time());
    }
}

void LevelSimulator::Update() {
    IgniteFreeBombs();
    Settle();
}

void LevelSimulator::Frame(float deltaTime) {
    // The clock moves first, so the model, the coroutines and the due answers all work with the
    // same new time.
    engine::Clock().Advance(deltaTime);
    RoomMgr::Instance().Update(engine::Clock().DeltaTime());
    CoDelegator::TickAll(engine::Clock());
    Update();
}

void LevelSimulator::AdvanceSeconds(float seconds, float deltaTime) {
    // The small slack keeps rounding from costing an extra frame when the steps add up to a hair
    // less than the requested time.
    const double end = engine::Clock().Time() + seconds - 1e-6;
    while (engine::Clock().Time() < end) Frame(deltaTime);
}

bool LevelSimulator::RunUntilIdle(float maxSeconds, float deltaTime) {
    const double end = engine::Clock().Time() + maxSeconds;
    while (!pending.empty() && engine::Clock().Time() < end) Frame(deltaTime);
    // True means the queue ran empty; false means the time was up with answers still waiting.
    return pending.empty();
}

void LevelSimulator::IgniteFreeBombs() {
    RoomInfo* room = Room();
    if (!room) return;
    // Collected first and sent afterwards, so a handler that changes BombDic cannot upset the loop
    // over it.
    std::vector<BombInfo*> toIgnite;
    for (const auto& [id, bomb] : room->BombDic)
        if (bomb->State == BombStage::Wait && bomb->BusInfo && IsWayFree(*bomb->BusInfo))
            toIgnite.push_back(bomb.get());
    for (BombInfo* b : toIgnite) Send::SendMsg(SendType::BombIgnition, Args(b));
}

// ---- Building a sub-level

void LevelSimulator::Build() {
    RoomInfo* room = Room();
    if (!room) return;
    // Passenger and bus bookkeeping belongs to one sub-level; ids left in walkingOrSeated would
    // stop new passengers with the same ids from walking.
    walkingOrSeated.clear();
    arrivedPerBus.clear();
    leavingBuses.clear();
    seatedOrder.clear();
    walking = 0;
    std::optional<LevelMap> map = RefLevelMap::LoaderLevel(room->RandomLv, room->RandomSubLv);
    lineOf.clear();
    if (!map) return;  // the scene cannot build a sub-level without its layout
    // The line table is complete before the first BusInfoCreate goes out, so IsWayFree can already
    // tell the lines apart. Lot buses get -1, belt buses -2, and garage buses their cheku number.
    for (const NumberedBus& b : NumberBuses(*map))
        lineOf[b.id] = b.place == PlaceEnum::Normal     ? -1
                       : b.place == PlaceEnum::Conveyor ? -2
                                                        : b.cheku;
    for (const NumberedBus& b : NumberBuses(*map))
        Send::SendMsg(SendType::BusInfoCreate, Args(b.id, b.attr->Color, b.attr->Type,
                                                    b.attr->Round, b.place, b.attr->GuideBomb));
    Send::SendMsg(SendType::PeopleInfoCreate);
    ++subLevelsBuilt;
    if (startAmbulanceClock) Send::SendMsg(SendType::ChangeAmbulanceStart, Args(true));
}

void LevelSimulator::OnEnterRoomView(const MsgArgs&) {
    ++generation;
    Schedule(0.f, [this] { Build(); });
}

void LevelSimulator::OnSubLvPass(const MsgArgs&) {
    // Raised at once and not when the transition ends: a late Arrive from the old sub-level would
    // otherwise lower the new walking count.
    ++generation;
    Schedule(transitionTime, [this] {
        Send::SendMsg(SendType::RoomInfoClear);
        Build();
    });
}

// ---- Driving, walking, leaving

void LevelSimulator::OnBusMoveView(const MsgArgs& a) {
    ParkInfo* spot = MsgArg<ParkInfo*>(a, 0);
    if (!spot || !spot->BusInfo) return;
    // The bus is read now and not when the drive ends, so the answer does not depend on what the
    // spot holds by then.
    BusInfo* bus = spot->BusInfo;
    Schedule(driveTime, [bus] {
        Send::SendMsg(SendType::ChangeBusStatus, Args(bus, BusStatus::Parking));
        Send::SendMsg(SendType::GetOnTheBus);
    });
}

void LevelSimulator::OnGetOnTheBusView(const MsgArgs&) {
    StartWalks();
}

void LevelSimulator::StartWalks() {
    RoomInfo* room = Room();
    if (!room) return;
    for (const auto& [busId, bus] : room->BusDic)
        for (const auto& [people, seat] : bus->PeopleSeatDic) {
            // PeopleSeatDic also lists passengers who set off earlier; the insert fails for them,
            // so each one walks and is counted once.
            if (!walkingOrSeated.insert(people->ID).second) continue;
            ++walking;
            const int peopleId = people->ID, id = busId;
            Schedule(walkTime, [this, peopleId, id] { Arrive(peopleId, id); });
        }
    // With nobody on the way the check is sent here; otherwise the last Arrive sends it.
    if (walking <= 0) Send::SendMsg(SendType::CheckGameOver);
}

void LevelSimulator::Arrive(int peopleId, int busId) {
    --walking;
    seatedOrder.push_back(peopleId);
    arrivedPerBus[busId] += 1;
    Send::SendMsg(SendType::PeopleInBus);
    // Comes after this passenger is counted, so the one who completes the bus also triggers its
    // departure.
    TryLeave(busId);
    if (walking <= 0) Send::SendMsg(SendType::CheckGameOver);
}

void LevelSimulator::TryLeave(int busId) {
    RoomInfo* room = Room();
    BusInfo* bus = room ? room->GetBus(busId) : nullptr;
    if (!bus || bus->Status != BusStatus::Full || leavingBuses.count(busId)) return;
    // Full alone is not enough, since passengers may still be walking. With seatNum 4 the first
    // three arrivals stop here and the fourth goes on; leavingBuses then keeps the departure from
    // being queued twice.
    if (arrivedPerBus[busId] < bus->seatNum) return;  // still waiting for someone to sit
    leavingBuses.insert(busId);
    Schedule(leaveTime, [bus] {
        Send::SendMsg(SendType::ChangeBusStatus, Args(bus, BusStatus::Leaving));
        Send::SendMsg(SendType::ParkComplete, Args(bus));
    });
    // Departure has two legs: with leaveTime 0.5 the spot is reported complete at 0.5 and the bus
    // at 1.0.
    Schedule(2 * leaveTime, [bus] {
        Send::SendMsg(SendType::BusComplete, Args(bus));
        Send::SendMsg(SendType::CheckGameOver);
    });
}

void LevelSimulator::OnCopterFlyView(const MsgArgs& a) {
    BusInfo* bus = MsgArg<BusInfo*>(a, 0);
    if (!bus) return;
    // A flown ambulance boards nobody: it turns Full on landing, Leaving one leaveTime later and
    // complete after two. Other buses land as Parking and then ask for boarding.
    if (bus->IsAmbulance()) {
        Schedule(copterTime,
                 [bus] { Send::SendMsg(SendType::ChangeBusStatus, Args(bus, BusStatus::Full)); });
        Schedule(copterTime + leaveTime, [bus] {
            Send::SendMsg(SendType::ChangeBusStatus, Args(bus, BusStatus::Leaving));
        });
        Schedule(copterTime + 2 * leaveTime, [bus] {
            Send::SendMsg(SendType::BusComplete, Args(bus));
            Send::SendMsg(SendType::CheckGameOver);
            Send::SendMsg(SendType::CopterComplete);
        });
        return;
    }
    Schedule(copterTime, [bus] {
        Send::SendMsg(SendType::ChangeBusStatus, Args(bus, BusStatus::Parking));
        Send::SendMsg(SendType::GetOnTheVipBus);
    });
}

void LevelSimulator::OnAmbulanceMoveView(const MsgArgs& a) {
    PatientInfo* patient = MsgArg<PatientInfo*>(a, 0);
    if (!patient || !patient->BusInfo) return;
    BusInfo* bus = patient->BusInfo;
    // Goes from the drive straight to Leaving, with no boarding and no ParkComplete in between.
    Schedule(driveTime,
             [bus] { Send::SendMsg(SendType::ChangeBusStatus, Args(bus, BusStatus::Leaving)); });
    Schedule(driveTime + leaveTime, [bus] {
        Send::SendMsg(SendType::BusComplete, Args(bus));
        Send::SendMsg(SendType::CheckGameOver);
    });
}

void LevelSimulator::OnUseSortView(const MsgArgs&) {
    Schedule(sortTime, [] {
        // SortEnd goes out before boarding is asked for, so the sort is reported finished first.
        Send::SendMsg(SendType::SortEnd);
        Send::SendMsg(SendType::GetOnTheBus);
    });
}

void LevelSimulator::OnUseRefeshView(const MsgArgs&) {
    Schedule(sortTime, [] { RoomMgr::Instance().ReleaseOperate(OperateHolder::Shuffle); });
}

void LevelSimulator::OnBombCountdown(const MsgArgs& a) {
    // The number is the second argument here, while the two countdowns below carry it first.
    bombCountdowns.push_back(MsgArg<int>(a, 1));
}
void LevelSimulator::OnAmbulanceCountdown(const MsgArgs& a) {
    ambulanceCountdowns.push_back(MsgArg<int>(a, 0));
}
void LevelSimulator::OnTurboCountdown(const MsgArgs& a) {
    turboCountdowns.push_back(MsgArg<int>(a, 0));
}

}  // namespace kerbside
