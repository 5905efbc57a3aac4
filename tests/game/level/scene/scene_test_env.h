#pragma once
// The level scene headless: the game's managers as start-up starts them, the real room view
// (no level simulator), a main camera, and frames advanced at a fixed step. Taps go the player's
// way: the screen point over a bus, a camera ray, the collider, ClickBus.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "game/data/level_map.h"
#include "tests/game/level/model/level_test_env.h"

namespace kerbside {
class BusView;
class ParkView;
class RoomView;
}  // namespace kerbside

namespace kerbside::test {

class SceneTest : public LevelTest {
protected:
    static constexpr float FRAME = 1.f / 60.f;

    void SetUp() override;
    void TearDown() override;

    // Starts the managers, the camera and the level scene. Tests may change tables first.
    void StartScene();
    // Builds the first sub-level of `level` and runs the frame after set-up.
    void EnterScene(int level);

    // One frame of the game loop: the model's timers, the scene, taps, tweens, animation,
    // routines, the end of the frame.
    void Frame(float deltaTime = FRAME);
    void RunSeconds(float seconds);
    // Frames until the condition holds (true) or the time runs out (false).
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds = 20.f);

    RoomView* View() const;
    BusView* Bus(int busId) const;
    ParkView* Spot(int index) const;
    // Where the middle of the bus's collider shows on the screen.
    glm::vec2 ScreenPointOf(const BusView* bus) const;
    // A press and a release at a screen point (the tap dispatcher picks what is there).
    void TapAt(const glm::vec2& screenPoint);
    // Taps the bus through the screen; false when the bus has no view.
    bool TapBus(int busId);

    // A layout of the test's own for map.LevelID / map.LevelSubID, with a colour file of one stage
    // holding every bus's seats. Its folder is searched before the game's levels.
    void UseLayout(const LevelMap& map);
    // A resource file of the test's own (path below the resource folder, with its extension).
    void UseFile(const std::string& path, const std::string& text);
    static BusAttr LotBus(float x, float z, float heading, ColorEnum color, BusType type = BusType::Small);

private:
    std::string layoutFolder;
};

}  // namespace kerbside::test
