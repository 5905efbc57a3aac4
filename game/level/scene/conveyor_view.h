#pragma once
// ConveyorView: the belt that carries a line of buses past the lot, towards -x, SPACE apart at
// BELT_SPEED. A bus that passes "End" goes round to the back of the line. Stops nest: every
// Stop() must be matched by a Start() before the belt runs again.
#include <vector>

#include "engine/tween/tween.h"

namespace engine {
class Animator;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace kerbside {

class BusView;

class ConveyorView {
public:
    static constexpr float SPACE = 1.3f;
    static constexpr float BELT_SPEED = 3.1f;

    explicit ConveyorView(engine::GameObject* object);

    void SetData() { Refesh(); }
    // The counter: buses on the belt.
    void Refesh();
    void ClearData();
    // Per frame while running: moves the line by direct position updates.
    void Update();
    void Update(float deltaTime);
    void AddBus(BusView* bus);
    void Stop();
    void Start(bool start);
    void BusLeave(BusView* bus);

    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    int stopNum = 0;
    bool isStart = false;
    std::vector<BusView*> BusList;
    std::vector<engine::TweenPtr> activeTweens;
    engine::Transform* PointStart = nullptr;
    engine::Transform* PointEnd = nullptr;
    engine::Animator* anim = nullptr;
    engine::Text* txtNum = nullptr;
};

}  // namespace kerbside
