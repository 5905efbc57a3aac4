#pragma once
// The rating prompt: after the player leaves a won level 3 or 10 (ShowRate [level], from the win
// screen) the rating window opens; its Yes asks the platform for its in-app review.
#include <vector>

#include "game/base/send.h"
#include "game/base/singleton.h"

namespace kerbside {

class RateMgr : public Singleton<RateMgr> {
public:
    // The levels after which the rating window is offered.
    const std::vector<int> lvPassDic{3, 10};

    // Registers ShowRate for the whole run.
    void Init();
    void Clear();
    void ShowRateWindow(int level);
    // The platform's in-app review request.
    void ShowRate();

    // The rating window tells whether it is on screen (the ad-removal offer waits for it).
    bool IsRateWindowOpen() const { return rateWindowOpen; }
    void SetRateWindowOpen(bool open) { rateWindowOpen = open; }

private:
    void OnShowRate(const MsgArgs& args);

    bool rateWindowOpen = false;
};

}  // namespace kerbside
