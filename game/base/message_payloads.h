#pragma once
// The typed payloads of the game's own messages (SendType 113 on). A payload travels as the one
// element of the message's list; a handler reads it back with MsgArg<T>(args, 0), so a sender that
// puts something else there is logged and the handler gets T's default.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/base/game_enums.h"
#include "game/base/guide_point.h"

namespace kerbside {

// ShowTip: an English language key ("{0}" filled from `arguments`).
struct TipText {
    std::string key;
    std::vector<std::string> arguments;
};

// PlaySound: a one-shot effect by name from "Sound/".
struct SoundRequest {
    std::string name;
    float pitch = 1.f;
    SoundVolumType volume = SoundVolumType::Loud;
};

// TrackLevel: what happened to the level, for the analytics. The level is named as the player
// plays it (Level-SubLv) and as the layout that was drawn (RandomLv-RandomSubLv, LoopRound).
struct LevelTrack {
    enum class Kind { Enter, Success, Failed, AdReward, Iap };
    Kind kind = Kind::Enter;
    int level = 0;
    int subLv = 0;
    int randomLv = 0;
    int randomSubLv = 0;
    int loopRound = 0;
    // Failed: how often this sub-level was lost since it started.
    int failNum = 0;
    // AdReward: the advert's reward ("AddUnlock", ...); Iap: the product's reward type ("Unlock").
    std::string reason;
};

// OpenHandGuide: the tutorial's step and where its target stands: a world position for a step
// with NeedTrans (projected by the main camera), else the prop button the window looks up itself.
struct GuideHand {
    GuidePoint point;
    glm::vec3 position{0.f};
};

}  // namespace kerbside
