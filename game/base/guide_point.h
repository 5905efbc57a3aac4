#pragma once
// One step of a tutorial script: what it points at (a bus, a prop button, the ambulance, its
// patient, a bomb), how (a hand for one tap, a hand for several taps, or a spotlight that closes in
// and then completes by itself) and the caption beside it. The scripts live with the level scene;
// the window that draws the step lies above it, so the step travels to it in a message
// (OpenHandGuide, message_payloads.h).
#include <string>

#include "game/base/game_enums.h"

namespace engine {
class Transform;
}

namespace kerbside {

enum class GuidePointEnum : int { Bus = 1, Prop = 2, Ambulance = 3, Patient = 4, Bomb = 5 };

enum class GuideTypeEnum : int { Click = 0, Focus = 1, MoreClick = 2 };

class GuidePoint {
public:
    // Taps a MoreClick step waits for.
    static constexpr int MORE_CLICK_NUM = 5;

    GuidePoint() = default;
    // A step at a node of the scene (a bus of the level's markers).
    GuidePoint(GuidePointEnum type, GuideTypeEnum guideType, engine::Transform* node,
               std::string caption)
        : Type(type), GuideType(guideType), Pos(node), Txt(std::move(caption)) {}
    // A step whose node the script looks up when it is shown (the ambulance, a bomb).
    GuidePoint(GuidePointEnum type, GuideTypeEnum guideType, std::string caption)
        : Type(type), GuideType(guideType), Txt(std::move(caption)) {}
    // A step at a prop button: already an interface position, so nothing is projected.
    GuidePoint(GuidePointEnum type, GuideTypeEnum guideType, PropTypeEnum propType,
               std::string caption)
        : NeedTrans(false),
          Type(type),
          GuideType(guideType),
          PropType(propType),
          Txt(std::move(caption)) {}

    // One tap on the step's target: true when the step is done by it (a MoreClick step counts
    // the tap and is done from its MORE_CLICK_NUM-th on).
    bool ClickFinish() {
        if (GuideType != GuideTypeEnum::MoreClick) return true;
        ++moreClickNum;
        return moreClickNum >= MORE_CLICK_NUM;
    }

    bool NeedTrans = true;
    GuidePointEnum Type = GuidePointEnum::Bus;
    GuideTypeEnum GuideType = GuideTypeEnum::Click;
    engine::Transform* Pos = nullptr;
    PropTypeEnum PropType = PropTypeEnum::Gold;
    // A language key; empty: no caption.
    std::string Txt;
    int moreClickNum = 0;
};

}  // namespace kerbside
