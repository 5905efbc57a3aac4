/*
 * Turns the level messages of the game into analytics events. OnTrackLevel unpacks one LevelTrack
 * and hands it to the handler for its kind, which picks a plain or a loop event by loopRound and
 * builds the level labels with PlainForm and LoopForm. The enter and success handlers also ask
 * CheckIsFirst, whose lists in LocalSave are the only state kept here, whether to send an extra
 * "First" event. Init must run before messages arrive, and Clear undoes it.
 */
#include "game/analytics/my_event_manager.h"

#include <fmt/format.h>

#include "game/base/message_payloads.h"

namespace kerbside {

void MyEventManager::Init() {
    Send::RegisterMsg(SendType::TrackLevel, this, &MyEventManager::OnTrackLevel);
    Send::RegisterMsg(SendType::TrackLevelSchedule, this, &MyEventManager::OnTrackLevelSchedule);
}

// Mirrors Init pair by pair: a handler registered there needs its line here too.
void MyEventManager::Clear() {
    Send::UnregisterMsg(SendType::TrackLevel, this, &MyEventManager::OnTrackLevel);
    Send::UnregisterMsg(SendType::TrackLevelSchedule, this, &MyEventManager::OnTrackLevelSchedule);
}

// Enter, Success and Failed send a general game event with the plain label before their detailed
// one; AdReward and Iap send the detailed one alone, with `reason` as its type.
void MyEventManager::OnTrackLevel(const MsgArgs& args) {
    const LevelTrack t = MsgArg<LevelTrack>(args, 0);
    const std::string plain = PlainForm(t.level, t.subLv);
    switch (t.kind) {
        case LevelTrack::Kind::Enter:
            TrackGameStarted(plain);
            LevelEnterHandleAll(t.level, t.subLv, t.randomLv, t.randomSubLv, t.loopRound);
            break;
        case LevelTrack::Kind::Success:
            TrackGameSuccess(plain);
            LevelSuccessHandleAll(t.level, t.subLv, t.randomLv, t.randomSubLv, t.loopRound);
            break;
        case LevelTrack::Kind::Failed:
            TrackGameFailed(plain);
            LevelFailedHandle(t.level, t.subLv, t.failNum, t.randomLv, t.randomSubLv, t.loopRound);
            break;
        case LevelTrack::Kind::AdReward:
            LevelADRewardHandle(t.level, t.subLv, t.reason, t.randomLv, t.randomSubLv, t.loopRound);
            break;
        case LevelTrack::Kind::Iap:
            LevelIapHandle(t.level, t.subLv, t.reason, t.randomLv, t.randomSubLv, t.loopRound);
            break;
    }
}

void MyEventManager::OnTrackLevelSchedule(const MsgArgs& args) {
    TrackLevelSchedule(MsgArg<int>(args, 0));
}

std::string MyEventManager::PlainForm(int level, int subLv) {
    return fmt::format("{0}-{1}", level, subLv);
}

// The random level and sub-level come first, then the sub-level being played: 12, 3 and 2 give
// "12-3-2".
std::string MyEventManager::LoopForm(int randomLv, int randomSubLv, int subLv) {
    return fmt::format("{0}-{1}-{2}", randomLv, randomSubLv, subLv);
}

void MyEventManager::LevelEnterHandleAll(int level, int subLv, int randomLv, int randomSubLv,
                                         int loopRound) {
    const std::string plain = PlainForm(level, subLv);
    const std::string l = std::to_string(level), s = std::to_string(subLv);
    // A loopRound of 0 or less means the level is not in a loop, and the loop label is left out.
    // The other handlers split the same way.
    if (loopRound <= 0) {
        Design("v3LevelEnter", {plain});
        if (CheckIsFirst(LEVEL_ENTER, l, s)) Design("v3LevelEnterFirst", {plain});
    } else {
        const std::string loop = LoopForm(randomLv, randomSubLv, subLv);
        Design("v3LevelEnterLoop", {loop, plain});
        // The loop has its own list, so a sub-level entered before looping still counts as first
        // here once. The check goes by level and subLv, not by the random pair.
        if (CheckIsFirst(LEVEL_ENTER_LOOP, l, s)) Design("v3LevelEnterFirstLoop", {loop, plain});
    }
}

void MyEventManager::LevelSuccessHandleAll(int level, int subLv, int randomLv, int randomSubLv,
                                           int loopRound) {
    const std::string plain = PlainForm(level, subLv);
    const std::string l = std::to_string(level), s = std::to_string(subLv);
    if (loopRound <= 0) {
        Design("v3LevelSuccess", {plain});
        if (CheckIsFirst(LEVEL_SUCCESS, l, s)) Design("v3LevelSuccessFirst", {plain});
    } else {
        const std::string loop = LoopForm(randomLv, randomSubLv, subLv);
        Design("v3LevelSuccessLoop", {loop, plain});
        if (CheckIsFirst(LEVEL_SUCCESS_LOOP, l, s))
            Design("v3LevelSuccessFirstLoop", {loop, plain});
    }
}

void MyEventManager::LevelFailedHandle(int level, int subLv, int failNum, int randomLv,
                                       int randomSubLv, int loopRound) {
    const std::string plain = PlainForm(level, subLv);
    // Field order differs between the two: the plain label leads outside a loop but comes last
    // inside one, after the loop label and the fail count.
    if (loopRound <= 0)
        Design("v3LevelFailed", {plain, failNum});
    else
        Design("v3LevelFailedLoop", {LoopForm(randomLv, randomSubLv, subLv), failNum, plain});
}

void MyEventManager::LevelADRewardHandle(int level, int subLv, const std::string& adType,
                                         int randomLv, int randomSubLv, int loopRound) {
    const std::string plain = PlainForm(level, subLv);
    if (loopRound <= 0)
        Design("v3LevelADReward", {plain, adType});
    else
        Design("v3LevelADRewardLoop", {LoopForm(randomLv, randomSubLv, subLv), adType, plain});
}

void MyEventManager::LevelCoinUseHandle(int level, int subLv, const std::string& type, int randomLv,
                                        int randomSubLv, int loopRound) {
    const std::string plain = PlainForm(level, subLv);
    if (loopRound <= 0)
        Design("v3LevelCoinUse", {plain, type});
    else
        Design("v3LevelCoinUseLoop", {LoopForm(randomLv, randomSubLv, subLv), type, plain});
}

void MyEventManager::LevelIapHandle(int level, int subLv, const std::string& iapType, int randomLv,
                                    int randomSubLv, int loopRound) {
    const std::string plain = PlainForm(level, subLv);
    if (loopRound <= 0)
        Design("v3LevelIap", {plain, iapType});
    else
        Design("v3LevelIapLoop", {LoopForm(randomLv, randomSubLv, subLv), iapType, plain});
}

void MyEventManager::LevelQuitHandle(int level, int subLv, int randomLv, int randomSubLv,
                                     int loopRound) {
    const std::string plain = PlainForm(level, subLv);
    if (loopRound <= 0)
        Design("v3LevelQuit", {plain});
    else
        Design("v3LevelQuitLoop", {LoopForm(randomLv, randomSubLv, subLv), plain});
}

void MyEventManager::TrackLevelSchedule(int level) {
    // Passes level 1 and the multiples of 5 from 5 to 180: 5 and 180 are sent, 7 and 185 are not.
    // The test above 0 matters because 0 and negative multiples also leave no remainder.
    if (level == 1 || (level % 5 == 0 && level <= 180 && level > 0))
        SDKBundle::TrackAttributionEvent(fmt::format("level_{0}", level));
}

// Only the values are sent, in the sorted order of their keys, as std::map iterates: {"b": 1, "a":
// 2} goes out as 2, 1. Renaming a key can therefore move its value to another position.
void MyEventManager::TrackCustomEvent(const std::string& name,
                                      const std::map<std::string, EventValue>& values) {
    std::vector<EventValue> ordered;
    ordered.reserve(values.size());
    for (const auto& [key, value] : values) ordered.push_back(value);
    SDKBundle::TrackCustomEvent(name, ordered);
}

// The list under dataKey holds one level, then the sub-levels already seen in it. With "3", "1"
// stored, level 3 sub-level 2 returns true and leaves "3", "1", "2"; asking again returns false
// and writes nothing. A true answer records the sub-level, so ask once per event.
bool MyEventManager::CheckIsFirst(const std::string& dataKey, const std::string& level,
                                  const std::string& subLv) {
    std::vector<std::string> list = LocalSave::GetList<std::string>(dataKey);
    if (list.empty()) {
        list.push_back(level);
    } else if (list.front() != level) {
        // Another level drops the old one's record, so going back to an earlier level counts its
        // sub-levels as first again.
        list = {level};
    } else {
        // Starts at 1 because entry 0 is the level; otherwise sub-level 2 of level 2 would look
        // already seen.
        for (size_t i = 1; i < list.size(); ++i)
            if (list[i] == subLv) return false;
    }
    list.push_back(subLv);
    LocalSave::SetList(dataKey, list);
    return true;
}

}  // namespace kerbside
