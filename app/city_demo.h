#pragma once
// The developer's view of the city (kerbside --city [--hammers N]): once the game reaches its
// home screen, the home screen steps aside and the building under construction stands alone on
// screen. With hammers, they are won first (added to the balance the home screen applies) and the
// build button is held, as a player holds it, until the last of them has flown in. With a
// building number, that building is shown instead, as browsing to it shows it. With the piggy
// bank, its pig stands in the building's place (as behind the piggy bank's window), and with the
// smash its hammer comes down a second later; or the advert television stands there.
namespace kerbside {

class CityDemo {
public:
    struct Settings {
        int hammers = 0;
        int building = 0;
        bool piggy = false;
        bool smash = false;
        bool noAds = false;
    };
    explicit CityDemo(const Settings& settings) : settings(settings) {}
    // Once per frame from the game's driver.
    void Update(float dt);

private:
    Settings settings;
    bool shown = false;
    bool holding = false;
    float smashIn = -1.f;
};

}  // namespace kerbside
