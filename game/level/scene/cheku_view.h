#pragma once
// ChekuView: a garage at the edge of the lot. It holds its buses in release order; the first one
// waits at the exit ("End") and is tapped like a lot bus, the others wait inside ("Start"). The
// counter "UIModel/Model/txtNum" shows how many are still inside.
#include <vector>

#include "engine/tween/tween.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace kerbside {

class BusView;

class ChekuView {
public:
    explicit ChekuView(engine::GameObject* object);

    void SetData() { Refesh(); }
    // The counter: the buses inside, not counting the one at the exit.
    void Refesh();
    void ClearData();
    // Set-up, in layout order: the bus hides in the garage; the first one comes out at once.
    void AddBus(BusView* bus);
    // The bus at the exit left: the next one comes out (0.5 s).
    void BusLeave();
    // The same for the layout export: the next bus is shown at once at full size.
    void GMBusLeave();
    int CounterValue() const;

    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    std::vector<BusView*> BusList;
    std::vector<engine::TweenPtr> activeTweens;
    engine::Transform* PointStart = nullptr;
    engine::Transform* PointEnd = nullptr;
    engine::Text* txtNum = nullptr;
};

}  // namespace kerbside
