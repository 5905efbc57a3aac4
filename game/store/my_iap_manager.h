#pragma once
// The purchase manager: the product catalogue and the store wrapper.
// It takes its place in the start-up order and the per-frame update; for now it keeps no state and
// its steps do nothing.
#include "game/base/singleton.h"

namespace kerbside {

class MyIAPManager : public Singleton<MyIAPManager> {
public:
    void InitIAP() {}
};

}  // namespace kerbside
