/*
 * Chooses who drives the run after start-up: the bot, the city view or a single entry into a
 * chosen level. The constructor builds the drivers the options ask for, and each update goes to
 * the bot first, then the city, then the level entry. Finished and ExitCode speak for the bot, so
 * without one the flow never ends the run.
 */
#include "app/level_flow.h"

#include "game/flow/level_entry.h"

#include "game/base/game_state_mgr.h"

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
    if (entered || options.level <= 0) return;
    entered = true;
    // The layouts are pinned before the level is entered, so that they are in place when it is
    // built.
    if (!options.layouts.empty()) PinEndlessLayouts(options.level, options.layouts);
    EnterLevel(options.level, options.subLevel);
}

bool LevelFlow::Finished() const {
    return bot && bot->Done();
}

int LevelFlow::ExitCode() const {
    return bot ? bot->ExitCode() : 0;
}

}  // namespace kerbside
