#pragma once
// What the executable does besides the game's own screens: with --level, once the start-up has
// reached the home screen it enters that level (the developer entry); from then on the player
// goes on through the screens (the win panel's claim, the home screen's Play, "try again").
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
    GameOptions options;
    std::unique_ptr<LevelBot> bot;
    std::unique_ptr<CityDemo> city;
    bool entered = false;
};

}  // namespace kerbside
