#pragma once
// The shop manager: purchase bookkeeping and the offer timer.
// It takes its place in the start-up order and the per-frame update; for now it keeps no state and
// its steps do nothing.
#include "game/base/singleton.h"

namespace kerbside {

class ShopMgr : public Singleton<ShopMgr> {
public:
    void Init() {}
    void Update() {}
};

}  // namespace kerbside
