/*
 * Maps each application state to the windows it shows. GameStateMgr calls EnterState through the
 * hook set by InstallStateWindows, so a switch made before that call does not run this code. Old
 * windows are closed first, then the new state's are opened; Battle must also build its level in
 * between.
 */
#include "game/flow/state_windows.h"

#include <iterator>

#include "engine/core/log.h"
#include "game/base/game_state_mgr.h"
#include "game/base/window_service.h"
#include "game/flow/battle_mgr.h"

namespace kerbside {
namespace {

void EnterState(GameState state) {
    WindowService& windows = Windows();
    // The loop covers as many groups as GameState has members, so a group numbered beyond them
    // would stay open.
    for (int g = 0; g < static_cast<int>(std::size(EnumInfo<GameState>::members)); ++g)
        windows.CloseGroupWindow(g);
    switch (state) {
        case GameState::None:
            break;
        case GameState::Loading:
            windows.OpenWindow("LoadingWindow");
            break;
        case GameState::Main:
            windows.OpenWindow("MenuWindow");
            windows.OpenWindow("TopDataWindow");
            break;
        case GameState::Battle:
            BattleMgr::Instance().StartBattle();
            if (BattleMgr::Instance().state != BattleState::Game) {
                // The level was refused (its files cannot be played; the model logged why):
                // the home screen instead.
                GameStateMgr::Instance().SwitchState(GameState::Main);
                // Stopping here keeps the level's windows from opening over the home screen just
                // switched to.
                break;
            }
            windows.OpenWindow("MainWindow");
            windows.OpenWindow("HintWindow");
            windows.OpenWindow("TopDataWindow");
            break;
        case GameState::GameOver:
            windows.OpenWindow("TopDataWindow");
            windows.OpenWindow("GameOverWindow");
            break;
        default:
            engine::Log::Error("Undefined:" + EnumName(state));
            break;
    }
}

}  // namespace

void InstallStateWindows() {
    GameStateMgr::SetEnterHook(EnterState);
}

}  // namespace kerbside
