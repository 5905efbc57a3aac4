#pragma once
// What the game does between levels until the home screen exists: once the start-up reaches the
// main state it enters a level (the one given with --level, else the player's stored level);
// after a win it moves on to the next level, after a loss it plays the level again.
// With --bot the bot drives instead and the game quits when it is done; with --city the city
// stands on screen instead (CityDemo).
#include <memory>

#include "app/city_demo.h"
#include "app/options.h"
#include "game/bot/level_bot.h"

namespace kerbside {

class LevelFlow {
public:
    explicit LevelFlow(const GameOptions& options);
    ~LevelFlow();

    // Once per frame after the game's update.
    void Update(float dt);
    // The bot has played its range.
    bool Finished() const;
    int ExitCode() const;

private:
    // Seconds the result stays on screen before the next level starts.
    static constexpr float RESULT_TIME = 2.5f;
    GameOptions options;
    std::unique_ptr<LevelBot> bot;
    std::unique_ptr<CityDemo> city;
    bool entered = false;
    float resultShown = 0.f;
};

}  // namespace kerbside
