/*
 * Moves the game through Loading into another state, at once or over later frames. Neither form
 * uses the scene name; they differ in whether frames pass and progress is reported in between.
 */
#include "game/flow/load_scene_mgr.h"

#include "game/base/co_delegator.h"
#include "game/base/game_state_mgr.h"
#include "game/base/send.h"

namespace kerbside {

void LoadSceneMgr::LoadScene(const std::string& sceneName, GameState nextState, bool syn) {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    if (syn)
        LoadSceneSyn(sceneName, nextState);
    else
        CoDelegator::StartCoroutine(LoadSceneAsyn(sceneName, nextState), "LoadSceneAsyn");
}

void LoadSceneMgr::LoadSceneSyn(const std::string& /*sceneName*/, GameState nextState) {
    GameStateMgr::Instance().SwitchState(nextState);
}

engine::Routine LoadSceneMgr::LoadSceneAsyn(std::string /*sceneName*/, GameState nextState) {
    // Gives Loading at least one frame before the next state, even with no progress source, where
    // the progress counts as 1.
    co_await engine::WaitFrame{};
    while (true) {
        float progress = progressSource ? progressSource() : 1.f;
        if (progress >= 1.f) break;
        Send::SendMsg(SendType::LoadingProgress, Args(progress));
        co_await engine::WaitFrame{};
    }
    GameStateMgr::Instance().SwitchState(nextState);
}

}  // namespace kerbside
