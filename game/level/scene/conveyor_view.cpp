/*
 * Moves a line of buses along a belt by setting their positions each frame. AddBus places them
 * SPACE apart from Start, Update shifts them and wraps those that reach End, and stopNum counts
 * the stops still to be released. BusList keeps the order in which the buses joined, and the wrap
 * relies on it to find a bus's neighbour.
 */
#include "game/level/scene/conveyor_view.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/frame_clock.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/scene_content.h"

namespace kerbside {

ConveyorView::ConveyorView(engine::GameObject* object)
    : ItemGO(object), Trans(&object->transform()) {
    PointStart = Trans->Find("Start");
    PointEnd = Trans->Find("End");
    if (engine::Transform* model = Trans->Find("Model/conveyor"))
        anim = model->gameObject().GetComponent<engine::Animator>();
    if (engine::Transform* label = Trans->Find("Model/quantity/quantity/txtNum")) {
        txtNum = label->gameObject().GetComponent<engine::Text>();
        if (!txtNum) txtNum = label->gameObject().AddComponent<engine::Text>();
    }
}

void ConveyorView::Refesh() {
    if (txtNum) SetSceneLabel(&txtNum->transform(), std::to_string(BusList.size()));
}

void ConveyorView::ClearData() {
    isStart = false;
    BusList.clear();
    stopNum = 0;
}

void ConveyorView::Update() {
    Update(engine::Clock().DeltaTime());
}

void ConveyorView::Update(float deltaTime) {
    if (!isStart || !PointStart || !PointEnd || BusList.empty()) return;
    const float startX = PointStart->Position().x;
    const float endX = PointEnd->Position().x;
    for (size_t i = 0; i < BusList.size(); ++i) {
        BusView* bus = BusList[i];
        glm::vec3 p = bus->Trans->Position();
        float x = p.x - BELT_SPEED * deltaTime;
        if (x <= endX) {
            // Round to the back of the line: behind the bus before it (already moved this frame),
            // or for the first bus behind the last one (not yet moved), and never before "Start".
            const BusView* previous = i > 0 ? BusList[i - 1] : BusList.back();
            // A lone bus is its own neighbour here and lands at the larger of its old x plus SPACE
            // and startX.
            x = std::max(previous->Trans->Position().x + SPACE, startX);
        }
        bus->SetPosition(glm::vec3(x, p.y, p.z));
    }
}

void ConveyorView::AddBus(BusView* bus) {
    if (!bus) return;
    bus->SetConveyor(this);
    bus->SetLocalRotation(glm::vec3(0.f, 90.f, 0.f));
    const float before = static_cast<float>(BusList.size());
    BusList.push_back(bus);
    if (PointStart) {
        const glm::vec3 s = PointStart->Position();
        // The count was taken before the push, so the first bus stands on Start and the third 2.6
        // behind it.
        bus->SetPosition(glm::vec3(s.x + SPACE * before, s.y, s.z));
    }
    bus->ShowSmoke(false);
}

void ConveyorView::Stop() {
    isStart = false;
    stopNum += 1;
    if (anim) anim->SetEnabled(false);
    Refesh();
}

void ConveyorView::Start(bool start) {
    // Two stops need two starts: the first lowers the count to 1 and returns, the second reaches 0
    // and applies start. A surplus start stays at 0.
    stopNum = std::max(stopNum - 1, 0);
    if (stopNum != 0) return;
    isStart = start;
    if (anim) anim->SetEnabled(start);
    Refesh();
}

void ConveyorView::BusLeave(BusView* bus) {
    auto it = std::find(BusList.begin(), BusList.end(), bus);
    if (it != BusList.end()) BusList.erase(it);
    // Leaving also undoes one stop. Start returns early while others remain, so the counter is
    // redrawn afterwards.
    Start(true);
    Refesh();
}

}  // namespace kerbside
