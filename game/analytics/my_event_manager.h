#pragma once
// Turns what happens in a level into analytics events for the facade (SDKBundle).
//
// Every event names its level as text: the plain form "12-2" (level-sub) or, for endless levels
// (loopRound > 0), the loop form "37-1-2" (played layout level-sub, then the player's sub-level)
// with the plain form after it. Enter and success events have a "First" twin sent only the first
// time a sub-level is reported; each of the four memories keeps the most recent level only.
#include <map>
#include <string>
#include <vector>

#include "game/base/send.h"
#include "game/base/singleton.h"
#include "game/data/local_save.h"
#include "game/sdk/sdk_bundle.h"

namespace kerbside {

class MyEventManager : public Singleton<MyEventManager> {
public:
    static constexpr const char* LEVEL_ENTER = save_keys::LEVEL_ENTER;
    static constexpr const char* LEVEL_ENTER_LOOP = save_keys::LEVEL_ENTER_LOOP;
    static constexpr const char* LEVEL_SUCCESS = save_keys::LEVEL_SUCCESS;
    static constexpr const char* LEVEL_SUCCESS_LOOP = save_keys::LEVEL_SUCCESS_LOOP;

    // Listens to the level's events (TrackLevel, TrackLevelSchedule); the memories are read when
    // they are needed.
    void Init();
    void Clear();

    void LevelEnterHandleAll(int level, int subLv, int randomLv, int randomSubLv, int loopRound);
    void LevelSuccessHandleAll(int level, int subLv, int randomLv, int randomSubLv, int loopRound);
    void LevelFailedHandle(int level, int subLv, int failNum, int randomLv, int randomSubLv,
                           int loopRound);
    void LevelADRewardHandle(int level, int subLv, const std::string& adType, int randomLv,
                             int randomSubLv, int loopRound);
    void LevelCoinUseHandle(int level, int subLv, const std::string& type, int randomLv,
                            int randomSubLv, int loopRound);
    void LevelIapHandle(int level, int subLv, const std::string& iapType, int randomLv,
                        int randomSubLv, int loopRound);
    void LevelQuitHandle(int level, int subLv, int randomLv, int randomSubLv, int loopRound);

    void TrackGameStarted(const std::string& level) { SDKBundle::OnGameStarted(level); }
    void TrackGameSuccess(const std::string& level) { SDKBundle::GameSuccess(level, 0); }
    void TrackGameFailed(const std::string& level) { SDKBundle::GameFailed(level, 0); }
    // Milestones: level 1, and every fifth level up to 180, send "level_{n}".
    void TrackLevelSchedule(int level);
    void TrackCustomEvent(const std::string& name, const std::vector<EventValue>& values) {
        SDKBundle::TrackCustomEvent(name, values);
    }
    // Named values go in the order of their names.
    void TrackCustomEvent(const std::string& name, const std::map<std::string, EventValue>& values);

    // True the first time `subLv` of `level` is reported under `dataKey` (and remembers it).
    bool CheckIsFirst(const std::string& dataKey, const std::string& level,
                      const std::string& subLv);

    static std::string PlainForm(int level, int subLv);
    static std::string LoopForm(int randomLv, int randomSubLv, int subLv);

private:
    void OnTrackLevel(const MsgArgs& args);
    void OnTrackLevelSchedule(const MsgArgs& args);
    static void Design(const std::string& name, std::vector<EventValue> values) {
        SDKBundle::TrackCustomEvent(name, values);
    }
};

}  // namespace kerbside
