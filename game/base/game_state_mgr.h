#pragma once
// The application state machine. SwitchState is the only way the state changes. A switch to the
// current state is a caller's mistake: it is logged, and the state is entered again all the same.
//
// What entering a state does (close every window group, open the state's windows, start the
// battle) is the flow layer's policy, set once at start-up with SetEnterHook; the state machine
// itself lies below everything that switches it, so the level rules can end a level with it.
#include <functional>

#include "game/base/game_enums.h"
#include "game/base/singleton.h"

namespace kerbside {

class GameStateMgr : public Singleton<GameStateMgr> {
public:
    using EnterHook = std::function<void(GameState)>;

    void Init() {}
    void Clear() {}

    void SwitchState(GameState state);

    // The policy run after each switch (kept across ResetInstanceForTests); none: the state only.
    static void SetEnterHook(EnterHook hook);

    GameState curState = GameState::None;
    GameState preState = GameState::None;

private:
    static EnterHook& Hook();
};

}  // namespace kerbside
