#pragma once
// The city on the running game: a player who stands past level 1 (so the home screen stays up),
// the level simulator in place of the lot, buildings of the test's own, a won level made of one
// bus and its four passengers, and the build button pressed and released the way the home screen
// sends them.
#include <memory>
#include <vector>

#include "game/city/building_view_mgr.h"
#include "tests/game/flow/host_test_env.h"
#include "tests/support/message_watch.h"

namespace kerbside::test {

class CityTest : public HostTest {
protected:
    // Starts the game for a player at `level` (stored before the managers read it) with the
    // building rows given (none: the fixture's own), and runs until the home screen is up. The
    // level simulator stands in for the lot unless `scene` asks for the 3D one.
    void StartAtHome(int level, const std::vector<BuildingRow>& buildings = {}, bool scene = false);
    // Plays `level` (one sub-level of one bus) to its win and waits for the result screen. The
    // level is entered from the home screen, as its Play button enters it.
    void WinLevel(int level);
    // Back to the home screen, as the result screen's way home.
    void GoHome();

    // The build button pressed over its place at the bottom of the screen, and released.
    void Press();
    void Release();

    BuildingViewMgr& City() const { return BuildingViewMgr::Instance(); }
    BuildingView* Shown() const { return City().GetCurBuildingView(); }
    // The level camera is on.
    bool LevelCameraOn() const;
};

}  // namespace kerbside::test
