#pragma once
// The level scene headless: the game started by the game host (every manager, the interface and
// the real room view, no level simulator), levels entered as the developer entry enters them, and
// frames advanced at a fixed step. Taps go the player's way: the screen point over a bus, the
// interface first, then a camera ray, the collider, ClickBus.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "game/data/level_map.h"
#include "tests/game/flow/host_test_env.h"

namespace kerbside {
class BusView;
class ParkView;
class RoomView;
}  // namespace kerbside

namespace kerbside::test {

class SceneTest : public HostTest {
protected:
    void TearDown() override;

    // Starts the game (up to its home screen). Tests may change tables and folders first.
    void StartScene() { StartGame(); }
    // Enters the first sub-level of `level` and runs the frame after it.
    void EnterScene(int level) { EnterLevel(level); }

    RoomView* View() const;
    BusView* Bus(int busId) const;
    ParkView* Spot(int index) const;
    // Where the middle of the bus's collider shows on the screen.
    glm::vec2 ScreenPointOf(const BusView* bus) const;
    // A press and a release at a screen point (the tap dispatcher picks what is there), once the
    // level intro has let go of the lot.
    void TapAt(const glm::vec2& screenPoint);
    // Taps the bus through the screen; false when the bus has no view.
    bool TapBus(int busId);

    // A layout of the test's own for map.LevelID / map.LevelSubID, with a colour file of one stage
    // holding every bus's seats. Its folder is searched before the game's levels.
    void UseLayout(const LevelMap& map);
    // A resource file of the test's own (path below the resource folder, with its extension).
    void UseFile(const std::string& path, const std::string& text);
    static BusAttr LotBus(float x, float z, float heading, ColorEnum color,
                          BusType type = BusType::Small);

private:
    std::string layoutFolder;
};

}  // namespace kerbside::test
