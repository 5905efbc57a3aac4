#pragma once
// The level manager: owns the stored progress (RoomData), builds the model of the level to play
// (RoomInfo), routes the scene's and the windows' messages to it, and holds the input modes the
// props switch (VIP targeting, input stop). Its 24 handlers stay registered for the whole run;
// each does nothing while no level is loaded, except EnterRoom and ChangeOperate.
#include <functional>
#include <map>
#include <memory>

#include "game/base/game_enums.h"
#include "game/base/send.h"
#include "game/base/singleton.h"
#include "game/level/model/operate_lock.h"
#include "game/level/model/room_data.h"
#include "game/level/model/room_info.h"

namespace kerbside {

class RoomMgr : public Singleton<RoomMgr> {
public:
    static constexpr int RANDOM_START_LV = 45;
    static constexpr int REVIVE_COIN = 80;
    static constexpr int BOMB_START_LV = 15;
    static constexpr int BOMB_PER_LV = 3;
    static constexpr int PROP_COIN_COST = 1000;
    static constexpr int COLOR_NUM = 11;

    // Reads the stored progress, the highest authored level, and registers the handlers.
    // Runs at start-up after BuildingMgr.Init.
    void Init();
    void GetMaxLv();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }
    // Once per frame: the timers of the level being played.
    void Update();
    void Update(float deltaTime);

    void EnterGame();
    void InitRomByLevel(int _level);
    RoomInfo* GetCurRoom() const { return curRoomInfo.get(); }
    void ChangeOperate(OperateModeEnum mode) { OperateMode = mode; }
    // The prop buttons are disabled while the VIP prop is armed or flying.
    bool StopPropOperate() const { return OperateMode == OperateModeEnum::VIP || VipUsing; }
    bool IsGameOver() const;
    // A sub-level is being played (the battle state, not yet won): purchases, revives, spots won
    // by an advert and timer pauses reach only such a level, never one already left or won.
    bool IsLevelCurrent() const;
    void ChangeVipUsing(bool inUse) { VipUsing = inUse; }
    // The lot's input lock (operate_lock.h): taps on buses and spots do nothing while any holder
    // holds it. Each holder lets go of its own mark only.
    void HoldOperate(OperateHolder who) { operateLock.Hold(who); }
    void ReleaseOperate(OperateHolder who) { operateLock.Release(who); }
    bool StopOperate() const { return operateLock.Held(); }
    bool StopOperateHeldBy(OperateHolder who) const { return operateLock.HeldBy(who); }
    // Always 0 from the empty price map (tripled for VIP on an ambulance level); prices really
    // come from the prop table.
    void GetPropCost(PropTypeEnum type, int& costNum) const;

    // The colours the scene finds able to leave now (the sort prop asks). The level scene sets
    // this when it starts; with none set the answer is empty.
    void SetCanMoveColorSource(std::function<CanMoveColorList()> source) {
        canMoveColorSource = std::move(source);
    }
    CanMoveColorList GetCanMoveColor() const;

    // Developer tools (the developer panel calls them; room_mgr_dev.cpp).
    // The level scene sets this to its layout export, run by the automatic play-through when
    // `createConfig` is on; with none set nothing is written.
    void SetCreateConfigHook(std::function<void()> hook) { createConfigHook = std::move(hook); }
    // The automatic play-through: no intro window, `createConfig` = !isCheck, developer mode when
    // isCheck; jumps to level 2 and plays every level of the table by force-winning each
    // sub-level a second after it starts.
    void GMConfigAuto(bool isCheck);
    void GMEnterGame();
    void GMDelayCallPass();
    void GMPassSub();
    void GMAddLoopLevel();
    void GMLevelRoundColorCount();
    // Size of the endless pool (authored levels RANDOM_START_LV .. MaxLv-1).
    int EndlessPoolSize() const { return MaxLv - RANDOM_START_LV; }

    int MaxLv = 0;
    std::map<PropTypeEnum, int> PropCostMap;
    // Fraction of the queue → layer; walked in this order.
    const std::vector<std::pair<float, int>> LayerDiff{{0.2f, 1}, {0.5f, 2}, {0.7f, 2}, {1.0f, 3}};
    RoomData Data;
    OperateModeEnum OperateMode = OperateModeEnum::Default;
    bool VipUsing = false;
    bool createConfig = true;
    // Whether a sub-level's files are checked before it is played (RoomInfo::CheckFiles). Off
    // only where a sub-level's records are made by hand rather than from its files (model tests).
    bool checkLevelFiles = true;
    // The last level refused in this run (0: none), so that nothing enters it again by itself.
    int RefusedLevel = 0;

private:
    void OnEnterRoom(const MsgArgs& a);
    void OnUseProps(const MsgArgs& a);
    void OnChangeOperate(const MsgArgs& a);
    void OnBusInfoCreate(const MsgArgs& a);
    void OnPeopleInfoCreate(const MsgArgs& a);
    void OnFindPark(const MsgArgs& a);
    void OnFindPatient(const MsgArgs& a);
    void OnGetOnTheBus(const MsgArgs& a);
    void OnParkComplete(const MsgArgs& a);
    void OnBusComplete(const MsgArgs& a);
    void OnVipClickBus(const MsgArgs& a);
    void OnGetOnTheVipBus(const MsgArgs& a);
    void OnCopterComplete(const MsgArgs& a);
    void OnCheckGameOver(const MsgArgs& a);
    void OnChangeBusStatus(const MsgArgs& a);
    void OnPeopleInBus(const MsgArgs& a);
    void OnUnlockPark(const MsgArgs& a);
    void OnIapUseUnlock(const MsgArgs& a);
    void OnLevelIapTrack(const MsgArgs& a);
    void OnBombIgnition(const MsgArgs& a);
    void OnReviveEvent(const MsgArgs& a);
    void OnRoomInfoClear(const MsgArgs& a);
    void OnSortEnd(const MsgArgs& a);
    void OnChangeAmbulanceStart(const MsgArgs& a);
    void OnPauseTimer(const MsgArgs& a);

    std::unique_ptr<RoomInfo> curRoomInfo;
    OperateLock operateLock;
    std::function<CanMoveColorList()> canMoveColorSource;
    std::function<void()> createConfigHook;
    // Pending steps of the automatic play-through hold this weakly: a manager that has gone
    // (tests replace it) is never touched.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace kerbside
