#pragma once
// The application state machine. SwitchState is the only way the state changes: it closes every
// window group and opens the windows of the new state (loading screen, home screen, level screen,
// result screen). A switch to the current state is a caller's mistake: it is logged, and the
// windows are closed and opened again all the same.
#include "game/base/game_enums.h"
#include "game/base/singleton.h"

namespace kerbside {

class GameStateMgr : public Singleton<GameStateMgr> {
public:
    void Init() {}
    void Clear() {}

    void SwitchState(GameState state);

    GameState curState = GameState::None;
    GameState preState = GameState::None;
};

}  // namespace kerbside
