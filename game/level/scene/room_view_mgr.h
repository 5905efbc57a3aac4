#pragma once
// The level scene: the room view of the current city building.
// It takes its place in the start-up order and the per-frame update; for now it keeps no state and
// its steps do nothing.
#include "game/core/singleton.h"

namespace kerbside {

class RoomViewMgr : public Singleton<RoomViewMgr> {
public:
    void Init() {}
    void Update() {}
};

}  // namespace kerbside
