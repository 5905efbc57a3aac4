#include "app/level_flow.h"

#include "game/flow/level_entry.h"

#include "engine/core/log.h"
#include "game/base/game_state_mgr.h"
#include "game/level/model/room_mgr.h"
#include "game/ui/game_over_window.h"

namespace kerbside {

LevelFlow::LevelFlow(const GameOptions& opts) : options(opts) {
    if (options.bot) {
        LevelBotSettings settings;
        settings.firstLevel = options.botFirst;
        settings.lastLevel = options.botLast;
        settings.tries = options.botTries;
        settings.layouts = options.layouts;
        bot = std::make_unique<LevelBot>(settings);
    }
    if (options.city)
        city = std::make_unique<CityDemo>(CityDemo::Settings{
            options.hammers, options.building, options.piggy, options.smash, options.noAds});
}

LevelFlow::~LevelFlow() = default;

void LevelFlow::Update(float dt) {
    GameStateMgr& states = GameStateMgr::Instance();
    if (states.curState == GameState::None || states.curState == GameState::Loading) return;
    if (bot) {
        bot->Update(dt);
        return;
    }
    if (city) {
        city->Update(dt);
        return;
    }
    // A headless run without --level stays on the main screen (start-up checks, benchmarks).
    if (options.headless && options.level <= 0) return;
    if (!entered) {
        entered = true;
        if (!options.layouts.empty()) PinEndlessLayouts(options.level, options.layouts);
        EnterLevel(options.level, options.subLevel);
        return;
    }
    RoomInfo* info = RoomMgr::Instance().GetCurRoom();
    bool won = states.curState == GameState::GameOver && info &&
               info->LevelGameState == LevelGameState::Pass;
    bool lost =
        info && info->LevelGameState == LevelGameState::Fail && GameOverWindow::Instance().IsOpen();
    if (!won && !lost) {
        resultShown = 0.f;
        return;
    }
    resultShown += dt;
    if (resultShown < RESULT_TIME) return;
    resultShown = 0.f;
    // The stored level has moved on after a win; after a loss it is the same level again.
    EnterLevel(0, 0);
}

bool LevelFlow::Finished() const {
    return bot && bot->Done();
}

int LevelFlow::ExitCode() const {
    return bot ? bot->ExitCode() : 0;
}

}  // namespace kerbside
