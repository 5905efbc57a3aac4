/*
 * Keeps a garage's buses in a queue whose front is the bus at the exit. AddBus fills it from the
 * back; BusLeave and GMBusLeave drop the front, redraw the counter and call out the next bus.
 */
#include "game/level/scene/cheku_view.h"

#include <algorithm>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/scene_content.h"

namespace kerbside {

ChekuView::ChekuView(engine::GameObject* object) : ItemGO(object), Trans(&object->transform()) {
    PointStart = Trans->Find("Start");
    PointEnd = Trans->Find("End");
    if (engine::Transform* label = Trans->Find("UIModel/Model/txtNum")) {
        txtNum = label->gameObject().GetComponent<engine::Text>();
        if (!txtNum) txtNum = label->gameObject().AddComponent<engine::Text>();
    }
}

int ChekuView::CounterValue() const {
    // The cast to int comes before the subtraction, so an empty queue gives -1, raised to 0, while
    // three buses give 2.
    return std::max(0, static_cast<int>(BusList.size()) - 1);
}

void ChekuView::Refesh() {
    if (txtNum) SetSceneLabel(&txtNum->transform(), std::to_string(CounterValue()));
}

void ChekuView::ClearData() {
    BusList.clear();
}

void ChekuView::AddBus(BusView* bus) {
    if (!bus) return;
    bus->SetCheku(this);
    BusList.push_back(bus);
    bus->HideInCheku(PointStart, PointEnd);
    // Holds only for a bus that joined an empty queue.
    if (BusList.size() == 1) bus->ShowInCheku();
}

void ChekuView::BusLeave() {
    if (BusList.empty()) return;
    BusList.erase(BusList.begin());
    Refesh();
    if (!BusList.empty()) BusList.front()->ShowInCheku();
}

void ChekuView::GMBusLeave() {
    if (BusList.empty()) return;
    BusList.erase(BusList.begin());
    Refesh();
    if (!BusList.empty()) BusList.front()->GMShowInCheku();
}

}  // namespace kerbside
