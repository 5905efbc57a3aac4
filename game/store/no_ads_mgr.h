#pragma once
// The ad-removal timer.
// It takes its place in the start-up order and the per-frame update; for now it keeps no state and
// its steps do nothing.
#include "game/base/singleton.h"

namespace kerbside {

class NoAdsMgr : public Singleton<NoAdsMgr> {
public:
    void Init() {}
    void Update() {}
    // A time-limited removal runs now (none can be bought yet).
    bool CanSkipAD() const { return false; }
    // A time-limited removal was bought during this run.
    bool NoAdsThisTimeBuy = false;
};

}  // namespace kerbside
