#pragma once
// The advert manager: ad-removal kind and advert requests.
// It takes its place in the start-up order and the per-frame update; for now it keeps no state and
// its steps do nothing.
#include "game/core/singleton.h"

namespace kerbside {

class MyAdManager : public Singleton<MyAdManager> {
public:
    void Init() {}
};

}  // namespace kerbside
