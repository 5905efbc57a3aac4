#pragma once
// BombView: the bomb on a bus. Waiting, it glows on the bus; once the bus's way out is free it is
// ignited (the model starts the timer) and shows a countdown that keeps the same side of the bus
// whatever its heading; when the model says so it explodes, breaking the bus and throwing loose
// pieces; a revive or the bus driving off clears it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "game/base/game_enums.h"

namespace engine {
class ParticleSystem;
}

namespace kerbside {

class BombInfo;
class BusView;
class NumberLabel;

class BombView {
public:
    static constexpr int IGNITION_COUNT = 5;
    // The countdown faces the camera with this world rotation (degrees).
    static constexpr float UI_PITCH = 60.f;
    static constexpr float UI_YAW = -17.f;

    explicit BombView(engine::GameObject* object);

    // Puts the bomb on the bus's body node "Root" in the model's stage.
    void SetData(BombInfo* info, BusView* bus);
    // Shows the part of the bomb that belongs to the stage.
    void Refesh();
    // Keeps the countdown at its world offset from the bus, whatever the bus's heading.
    void SetUiPosition();
    void ClearData();
    void Remove() { ClearData(); }
    void Ignition();
    // Shows the seconds left (negative shows 0); the last second shivers.
    void CountdownView(int lastTime);
    void Explode();

    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    BombInfo* bombInfo = nullptr;
    BusView* busView = nullptr;
    BombStage Stage = BombStage::Wait;
    std::vector<engine::TweenPtr> activeTweens;

    engine::Transform* rootTR = nullptr;
    engine::Transform* modelTR = nullptr;
    engine::ParticleSystem* waitPs = nullptr;
    engine::ParticleSystem* ignitionPs = nullptr;
    engine::Transform* countDownTR = nullptr;
    NumberLabel* txtCountDown = nullptr;
    engine::ParticleSystem* explodePS = nullptr;
    engine::Transform* craterTR = nullptr;
    engine::Transform* originParent = nullptr;
    glm::vec3 uiLocalPos{0.f};

private:
    // The loose pieces under "explode/Pieces" fly apart; SetData gathers them back.
    void ThrowPieces();
    void GatherPieces();
    struct Piece {
        engine::Transform* node;
        glm::vec3 localPos;
        glm::quat localRot;
    };
    std::vector<Piece> pieces;
};

}  // namespace kerbside
