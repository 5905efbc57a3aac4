#pragma once
// The model of the level being played: one RoomInfo owns the records of the current sub-level
// (buses, spots, passengers, patients, bombs) and applies every rule to them. It never calls the
// scene; it changes its records and tells the scene by message, and the scene's answers come
// back through RoomMgr's handlers.
//
// Index of the implementation (one file per group of rules):
//   room_info.cpp          construction, Init, CreateBus, BusCreateOver, the layout choice
//   room_info_boarding.cpp spots for freed buses, boarding, the outcome test, settlement, revive
//   room_info_queue.cpp    the passenger queue generator
//   room_info_props.cpp    the five props
//   room_info_hazards.cpp  bombs, ambulances and patients, timers, the per-frame step
//
// Records are handed to the scene by pointer in message payloads. They live until the sub-level
// is rebuilt (SubLevelPass) or the level is replaced; a delayed step holds only a weak reference
// (`alive`) and never touches a RoomInfo that has gone.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/base/game_enums.h"
#include "game/base/message_payloads.h"
#include "game/data/level_color.h"
#include "game/data/ref_building.h"
#include "game/data/ref_level.h"
#include "game/level/model/bomb_info.h"
#include "game/level/model/bus_info.h"
#include "game/level/model/level_item.h"
#include "game/level/model/park_info.h"
#include "game/level/model/patient_info.h"
#include "game/level/model/people_info.h"

namespace kerbside {

// Colours of waiting buses that could leave now, with a count of seats each, in the order the
// scene found them (asked by the sort prop).
using CanMoveColorList = std::vector<std::pair<ColorEnum, int>>;

class RoomInfo {
public:
    static constexpr int PARK_MAX_NUM = 7;
    static constexpr int PARK_INIT_UNLOCK = 4;
    static constexpr int PROP_USE_MAX = 3;
    static constexpr int BUILD_LV = 3;
    static constexpr int RANDOM_SUBLV_MAX = 3;
    static constexpr int BOMB_START_PRO = 20;
    static constexpr int BOMB_ADD_PRO = 40;
    static constexpr int BOMB_CUT_PRO = 20;
    static constexpr float AMBULANCE_TIME = 60.f;
    static constexpr float TURBO_TIME = 60.f;
    // How long a failure for want of a spot waits before it is confirmed.
    static constexpr float FAIL_CONFIRM_TIME = 1.5f;
    static constexpr int VIP_PARK_ID = 7;
    static constexpr int SORT_BUDGET = 25;
    static constexpr int SORT_FRONT = 24;

    explicit RoomInfo(int _level);
    ~RoomInfo();
    RoomInfo(const RoomInfo&) = delete;
    RoomInfo& operator=(const RoomInfo&) = delete;

    // ---- Building the sub-level (room_info.cpp)
    // (Re)initialises the model for the current SubLv: layout choice, time limit, spots, analytics.
    // A sub-level whose files cannot be played (level_check.h) is refused instead: Refusal says
    // why, and nothing else is set up (RoomMgr sends the game home).
    void Init();
    void InitRandomLv();
    bool Refused() const { return !Refusal.empty(); }
    std::string Refusal;
    // Sets Refusal when the files of the sub-level cannot be played.
    void CheckFiles();
    // False (logged) for an endless layout whose files cannot be played.
    bool EndlessLayoutPlayable(const LevelItem& item) const;
    void InitPark();
    void CreateBus(int id, ColorEnum _color, BusType _type, int round, PlaceEnum place,
                   int guideBomb);
    // Every bus is built: bombs, then the queue, then the patients.
    void BusCreateOver();
    void ChangeIsGuide(bool state) { IsGuide = state; }
    // Tells the analytics what happened to this sub-level (TrackLevel); `reason` names an
    // advert's reward.
    void Track(LevelTrack::Kind kind, std::string reason = {}) const;
    // What Track sends: this sub-level's numbers with the kind and reason.
    LevelTrack TrackOf(LevelTrack::Kind kind, std::string reason = {}) const;
    void InitBus() {}
    void InitPeople() {}
    void InitGuide() {}

    // ---- Boarding and outcome (room_info_boarding.cpp)
    void FindPark(BusInfo* busInfo);
    void GetOnTheBus();
    void FirstGetOnTheBus();
    void PeopleInBus();
    void ParkComplete(BusInfo* busInfo);
    void BusComplete(BusInfo* busInfo);
    void ChangeBusStatus(BusInfo* busInfo, BusStatus status);
    void CheckGameOver();
    kerbside::LevelGameState GetLevelGameState() const;
    void GameOver(kerbside::FailType failType);
    void Settlement();
    void SubLevelPass();
    void ReviveEvent(ReviveType reviveType, PropTypeEnum propType);
    void CheckWinWarning();

    // ---- Passenger queue (room_info_queue.cpp)
    void CreatePeoples();
    void CheckColorNum(const LevelColor& levelColor,
                       const std::map<ColorEnum, int>& ColorNumDic) const;
    int GetLayerNum(int id) const;
    std::pair<std::vector<ColorEnum>, std::vector<int>> SortByWeight(
        const std::vector<ColorEnum>& subStageColor, const std::vector<int>& subStageWeight) const;

    // ---- Props (room_info_props.cpp)
    void UseProps(PropTypeEnum propType, bool noUseNum);
    bool CheckPropCanUse(PropTypeEnum type, bool noUseNum);
    void AddPropUse(PropTypeEnum type) { PropsUseDic[type] += 1; }
    int GetPropUse(PropTypeEnum type) const;
    void UseVip();
    void VipClickBus(BusInfo* busInfo);
    void GetOnTheVipBus();
    void CopterComplete(kerbside::ParkInfo* vipPark);
    void UseSort(bool noUseNum);
    int SwapColors(int startI, int num, ColorEnum color);
    void SortEnd() { isSorting = false; }
    void UseRefesh();
    void UseUnlock(kerbside::ParkInfo* parkInfo);
    void IapUseUnlock(int unlockNum);
    void UseTurbo();
    void TurboCutDown(float deltaTime);

    // ---- Bombs, ambulances, timers (room_info_hazards.cpp)
    void InitBomb();
    void CreateBomb(BusInfo* busInfo);
    void BombIgnition(kerbside::BombInfo* bombInfo);
    void CountAmbulanceTime();
    void InitPatient();
    void FindPatient(BusInfo* busInfo, bool isCopter);
    void ChangeAmbulanceStart(bool start);
    // Windows that must stop the clock (settings, shop) pause on open and release on close.
    // Requests are counted: the timer resumes when the last one is released.
    void PauseTimer(bool isPause);
    void CutDown(float deltaTime, float targetTime, const std::function<void()>& action);
    void PatientDie();
    bool IsAmbulanceLv() const { return LevelType == kerbside::LevelType::Ambulance; }
    // The per-frame step: bombs, the ambulance timer, the turbo.
    void Update(float deltaTime);
    // The scene of the level was torn down.
    void Clear();

    // ---- Developer tools
    // Marks the current sub-level won and settles it.
    void GmPassSubLv();

    // ---- Look-ups
    kerbside::ParkInfo* GetVipPark() const;
    BusInfo* GetBus(int id) const;
    int WindowPauseCount() const { return pauseRequests; }
    // Expires when this record goes (a late answer tells it from a newer one; RoomStamp).
    std::weak_ptr<bool> AliveToken() const { return alive; }

    // ---- State (names as the game's rules use them)
    int Level = 0;
    int SubLv = 1;
    int SubMax = 1;
    int RandomLv = 0;
    int RandomSubLv = 0;
    kerbside::LevelType LevelType = kerbside::LevelType::Normal;
    int TotalNum = 0;
    int CurNum = 0;
    std::optional<kerbside::RefLevel> RefLevel;        // authored levels only
    std::optional<kerbside::RefBuilding> RefBuilding;  // the building the level belongs to
    kerbside::LevelGameState LevelGameState = kerbside::LevelGameState::Playing;
    kerbside::FailType FailType = kerbside::FailType::Normal;
    int PassAddCoin = 0;
    std::map<int, std::unique_ptr<PeopleInfo>> PeopleDic;
    std::deque<PeopleInfo*> PeopleList;  // the queue, head first
    std::map<int, std::unique_ptr<BusInfo>> BusDic;
    std::map<int, std::unique_ptr<kerbside::BombInfo>> BombDic;
    std::map<int, std::unique_ptr<PatientInfo>> PatientDic;
    std::vector<std::unique_ptr<kerbside::ParkInfo>> ParkList;
    bool IsGuide = false;
    int ParkNum = PARK_INIT_UNLOCK;
    std::map<PropTypeEnum, int> PropsUseDic;
    bool lastTip = false;
    int bombNum = 0;
    int bombProbability = BOMB_START_PRO;
    bool isSorting = false;
    int LoopRound = 0;
    int failNumCount = 0;
    int ambulanceNum = 0;
    bool ambulanceStart = false;
    float curTime = 0.f;
    float AmbulanceBaseTime = 0.f;
    float AmbulanceTime = 0.f;
    bool FirstShowHard = false;
    float turboTime = 0.f;
    bool turboStart = false;

private:
    // The delayed confirmation of a failure (FAIL_CONFIRM_TIME after Settlement).
    void ConfirmFailure(int serial);
    // Play goes on after a failure was lifted: restart a stopped ambulance timer when patients
    // wait, unless a window holds it paused (then releasing the window restarts it).
    void ResumeAmbulanceTimer();
    void ResetSubLevel();
    // The failure screen gives way to the level screen (the interface answers CloseFailWindow).
    void CloseFailScreen();
    static void ShowTip(const char* key);

    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    int failSerial = 0;     // which failure a pending confirmation belongs to
    int pauseRequests = 0;  // windows that hold the ambulance timer
    bool timerHeldByPause = false;
};

}  // namespace kerbside
