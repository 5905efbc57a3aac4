#pragma once
// Scene loading with the loading screen in between. The whole game runs in one scene, so a "load"
// is the switch through Loading to the next state; the asynchronous form reports its progress with
// LoadingProgress on later frames first.
#include <functional>
#include <string>

#include "engine/core/routine.h"
#include "game/base/game_enums.h"
#include "game/base/singleton.h"

namespace kerbside {

class LoadSceneMgr : public Singleton<LoadSceneMgr> {
public:
    void LoadScene(const std::string& sceneName, GameState nextState, bool syn);
    void LoadSceneSyn(const std::string& sceneName, GameState nextState);
    engine::Routine LoadSceneAsyn(std::string sceneName, GameState nextState);
    // The load progress 0..1 of a background load (tests step it; the one scene is always loaded).
    void SetProgressSource(std::function<float()> source) { progressSource = std::move(source); }

private:
    std::function<float()> progressSource;
};

}  // namespace kerbside
