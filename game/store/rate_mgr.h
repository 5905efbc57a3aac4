#pragma once
// The rating prompt.
// It takes its place in the start-up order and the per-frame update; for now it keeps no state and
// its steps do nothing.
#include "game/base/singleton.h"

namespace kerbside {

class RateMgr : public Singleton<RateMgr> {
public:
    void Init() {}
};

}  // namespace kerbside
