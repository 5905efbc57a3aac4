/*
 * Moves the game from one state to the next and runs the one installed hook after each move.
 */
#include "game/base/game_state_mgr.h"

#include "engine/core/log.h"

namespace kerbside {

GameStateMgr::EnterHook& GameStateMgr::Hook() {
    static EnterHook hook;
    return hook;
}

void GameStateMgr::SetEnterHook(EnterHook hook) {
    Hook() = std::move(hook);
}

void GameStateMgr::SwitchState(GameState state) {
    if (state == curState)
        engine::Log::ErrorF("The Same State, Please Check Code:{0}", EnumName(state));
    // Both fields change before the hook runs, so a hook reading curState already sees the new
    // state.
    preState = curState;
    curState = state;
    engine::Log::InfoF("GameStateMgr: {} -> {}", EnumName(preState), EnumName(curState));
    if (const EnterHook& hook = Hook()) hook(state);
}

}  // namespace kerbside
