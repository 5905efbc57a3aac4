#pragma once
// The developer's view of the city (kerbside --city [--hammers N]): once the game reaches its
// home screen, the home screen steps aside and the building under construction stands alone on
// screen. With hammers, they are won first (added to the balance the home screen applies) and the
// build button is held, as a player holds it, until the last of them has flown in. With a
// building number, that building is shown instead, as browsing to it shows it.
namespace kerbside {

class CityDemo {
public:
    CityDemo(int hammers, int building) : hammers(hammers), building(building) {}
    // Once per frame from the game's driver.
    void Update();

private:
    int hammers = 0;
    int building = 0;
    bool shown = false;
    bool holding = false;
};

}  // namespace kerbside
