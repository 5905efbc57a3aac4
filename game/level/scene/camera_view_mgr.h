#pragma once
// The camera of the level and the city.
// It takes its place in the start-up order and the per-frame update; for now it keeps no state and
// its steps do nothing.
#include "game/core/singleton.h"

namespace kerbside {

class CameraViewMgr : public Singleton<CameraViewMgr> {
public:
    void Init() {}
    void Update() {}
};

}  // namespace kerbside
