#pragma once
// The city view on the home screen.
// It takes its place in the start-up order and the per-frame update; for now it keeps no state and
// its steps do nothing.
#include "game/base/singleton.h"

namespace kerbside {

class BuildingViewMgr : public Singleton<BuildingViewMgr> {
public:
    void Init() {}
    void Update() {}
};

}  // namespace kerbside
