#pragma once
// A stand-in for the level scene, for tests of the level model. It hears the model's messages and
// answers them the way the scene does, with no 3D at all:
//   EnterRoomView / SubLvPass  → builds the sub-level from its real layout file (BusInfoCreate
//                                per bus in layout order, then PeopleInfoCreate) and starts the
//                                ambulance clock (ChangeAmbulanceStart [true])
//   BusMoveView [spot]         → the bus arrives: ChangeBusStatus [bus, Parking], GetOnTheBus
//   GetOnTheBusView / VIP one  → each newly seated passenger walks and sits: PeopleInBus; a full
//                                bus whose passengers all sat leaves: ChangeBusStatus Leaving,
//                                ParkComplete, BusComplete, CheckGameOver; CheckGameOver whenever
//                                nobody walks any more
//   CopterFlyView [bus]        → the helicopter sets the bus down: Parking + GetOnTheVipBus (an
//                                ambulance: Full, leaves with its patient, CopterComplete [])
//   AmbulanceMoveView          → the ambulance collects its patient and leaves
//   UseSortView                → SortEnd, GetOnTheBus;  UseRefeshView → input released
// A waiting bomb bus whose way out is free is ignited (BombIgnition), as the scene does when it
// finds such a bus free.
//
// "Is the way out free?" comes from a per-test table (SetWayOut) or, for buses not in it, from the
// default rule: a lot bus of wave n is free once every lot bus of a lower wave has left the lot; a
// garage or conveyor bus is free when every earlier bus of its garage or belt has gone.
//
// Two ways to answer: AtOnce runs every answer to the end right after each call of the test
// (no time passes); OnFrames spreads them over frames on the engine clock (driving, walking and
// leaving take the times below), so delayed steps and timers run as in the game.
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "game/base/game_enums.h"
#include "game/base/send.h"
#include "game/level/model/room_info.h"

namespace kerbside {

enum class AnswerMode { AtOnce, OnFrames };

class LevelSimulator {
public:
    explicit LevelSimulator(AnswerMode mode = AnswerMode::AtOnce);
    ~LevelSimulator();
    LevelSimulator(const LevelSimulator&) = delete;
    LevelSimulator& operator=(const LevelSimulator&) = delete;

    AnswerMode Mode() const { return mode; }

    // ---- The way-out table
    void SetWayOut(int busId, bool free) { wayOut[busId] = free; }
    void ClearWayOut() { wayOut.clear(); }
    bool IsWayFree(const BusInfo& bus) const;
    // Waiting, unbroken buses whose way out is free now, in id order.
    std::vector<BusInfo*> FreeBuses() const;

    // ---- The player (each runs the answers to the end in AtOnce mode)
    // A tap on a bus: VipClickBus while the VIP prop is armed, else FindPark / FindPatient when its
    // way out is free; a blocked bus bounces (nothing is sent). False when nothing was sent.
    bool Tap(int busId);
    bool Tap(BusInfo* bus);
    void UseProp(PropTypeEnum prop, bool noUseNum = false);
    void Revive(ReviveType type, PropTypeEnum prop);
    // An unlock advert watched on a locked spot (the first locked normal spot when none given).
    void UnlockByAdvert(ParkInfo* spot = nullptr);
    // Any other message from the player's side (a window's choice).
    void Post(SendType type, const MsgArgs& args = EmptyArgs());

    // ---- Time
    // Runs every pending answer that is due (AtOnce: all of them).
    void Settle();
    // The scene's share of a frame: free bomb buses are lit and due answers run. The game host
    // calls it where the 3D scene would update.
    void Update();
    // One frame: the clock moves, the model's per-frame step runs, delayed calls and due answers.
    void Frame(float deltaTime = 1.f / 60.f);
    void AdvanceSeconds(float seconds, float deltaTime = 1.f / 60.f);
    // Frames until nothing is pending (or `maxSeconds` have passed); true when idle.
    bool RunUntilIdle(float maxSeconds = 30.f, float deltaTime = 1.f / 60.f);
    bool Idle() const { return pending.empty(); }

    // ---- What the model told the scene
    int Count(SendType type) const;
    const std::vector<SendType>& Heard() const { return heard; }
    void ClearHeard();
    std::vector<int> BombCountdowns() const { return bombCountdowns; }
    std::vector<int> AmbulanceCountdowns() const { return ambulanceCountdowns; }
    std::vector<int> TurboCountdowns() const { return turboCountdowns; }
    int SubLevelsBuilt() const { return subLevelsBuilt; }
    // Passenger ids in the order they sat down (this sub-level).
    const std::vector<int>& SeatedOrder() const { return seatedOrder; }

    // Overrides the "colours able to leave" answer given to the sort prop.
    void SetCanMoveColor(CanMoveColorList list) {
        canMoveOverride = std::move(list), hasCanMoveOverride = true;
    }
    CanMoveColorList GetCanMoveColor() const;

    float driveTime = 0.6f;
    float walkTime = 0.25f;
    float leaveTime = 0.5f;
    float sortTime = 0.5f;
    float copterTime = 1.0f;
    float transitionTime = 1.4f;
    // Send ChangeAmbulanceStart [true] when a sub-level is built (the tutorial-free case).
    bool startAmbulanceClock = true;

private:
    struct Pending {
        double due;
        uint64_t order;
        uint64_t generation;
        std::function<void()> action;
    };
    void Schedule(float delay, std::function<void()> action);
    void Hear(SendType type, void (LevelSimulator::*handler)(const MsgArgs&));
    void AfterPlayer();
    void RunDue(double now);
    void IgniteFreeBombs();
    RoomInfo* Room() const;
    int LineOf(int busId) const {
        auto it = lineOf.find(busId);
        return it == lineOf.end() ? -1 : it->second;
    }
    void Build();
    void StartWalks();
    void Arrive(int peopleId, int busId);
    void TryLeave(int busId);

    void OnEnterRoomView(const MsgArgs&);
    void OnSubLvPass(const MsgArgs&);
    void OnBusMoveView(const MsgArgs&);
    void OnGetOnTheBusView(const MsgArgs&);
    void OnCopterFlyView(const MsgArgs&);
    void OnAmbulanceMoveView(const MsgArgs&);
    void OnUseSortView(const MsgArgs&);
    void OnUseRefeshView(const MsgArgs&);
    void OnBombCountdown(const MsgArgs&);
    void OnAmbulanceCountdown(const MsgArgs&);
    void OnTurboCountdown(const MsgArgs&);
    void OnAny(const MsgArgs&) {}

    AnswerMode mode;
    std::map<int, bool> wayOut;
    std::vector<Pending> pending;
    uint64_t nextOrder = 0;
    uint64_t generation = 0;
    bool running = false;
    std::vector<SendType> heard;
    std::map<SendType, int> counts;
    std::vector<std::pair<SendType, BroadcastCallBack>> registered;
    std::vector<int> bombCountdowns, ambulanceCountdowns, turboCountdowns;
    int subLevelsBuilt = 0;
    // Per sub-level: passengers already walking or seated, seated per bus, buses leaving.
    std::set<int> walkingOrSeated;
    std::map<int, int> arrivedPerBus;
    std::set<int> leavingBuses;
    // Bus id → its line: -1 the lot, -2 the belt, g the garage g.
    std::map<int, int> lineOf;
    std::vector<int> seatedOrder;
    int walking = 0;
    CanMoveColorList canMoveOverride;
    bool hasCanMoveOverride = false;
};

}  // namespace kerbside
