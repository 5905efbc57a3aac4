#pragma once
// PeopleView: one drawn passenger of the queue. It stands in a slot, walks along straight legs
// (at SPEED, twice that while the turbo runs), sits down in its bus's seat and reports it, and
// plays the colour shuffle of the sort prop. The room view owns the queue order and decides
// who walks where (room_view_people.cpp); this view only moves its own figure.
//
// Walk ends drive the boarding chain: a passenger arriving in slot 0 who already has a bus asks
// for the next boarding step, and one arriving at its seat sits down (DoInBus).
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/routine.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "game/base/game_enums.h"

namespace engine {
class Animator;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace kerbside {

class ColorAidMono;
class PeopleInfo;
class RoomView;

class PeopleView {
public:
    static constexpr float SPEED = 11.f;  // world units per second
    static constexpr int NO_INDEX = 99;   // not standing in a queue slot
    // The colour-blind aid's sign floats this high over the feet, this wide.
    static constexpr float SIGN_HEIGHT = 1.15f;
    static constexpr float SIGN_SIZE = 0.46f;

    explicit PeopleView(engine::GameObject* object);

    // Shows the figure at `point` for `info`, standing, in its colour, outside the queue slots.
    void SetData(kerbside::PeopleInfo* info, const glm::vec3& point, RoomView* room);
    void SetPos(const glm::vec3& point);
    // The body takes the material of the passenger's colour (unchanged when there is none).
    void RefreshMate();
    void ClearData();
    // Back to the idle pool state: detached from its record, under its first parent, hidden.
    void Complete();
    // Walks the points (the first is where it stands) after `delay`; `startAction` runs when the
    // walk begins.
    void DOPath(std::vector<glm::vec3> points, float delay, std::function<void()> startAction);
    void GetOnBus(std::vector<glm::vec3> points, float delay, std::function<void()> startAction);
    // End of the walk to the bus: sits in the seat and tells the model.
    void DoInBus();
    static float CalculatePathLength(const std::vector<glm::vec3>& points);
    // The colour shuffle; the passenger with `call` tells the model when it has ended.
    void UseSortView(bool call);
    engine::Routine ColorChangeAnim(bool call);
    void RandomColor();
    void StopAllTweens();
    // The colour-blind aid's sign above the head, while the aid is on and the passenger has not
    // sat down.
    void RefreshColorAid();

    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    RoomView* roomView = nullptr;
    kerbside::PeopleInfo* PeopleInfo = nullptr;
    int ID = 0;
    int Index = NO_INDEX;
    PeopleStage Stage = PeopleStage::Wait;
    ItemState State = ItemState::CanUse;
    engine::RoutineHandle CoSort;
    bool IsMoving = false;
    engine::Transform* originParent = nullptr;
    engine::MeshRenderer* peopleMR = nullptr;
    std::vector<engine::TweenPtr> activeTweens;
    engine::Animator* anim = nullptr;
    engine::ParticleSystem* shinyPS = nullptr;
    ColorAidMono* colorAid = nullptr;

private:
    void SetAnimState(int state);
    void SetMaterialOfColor(int color);
    int shownColor = 0;
    engine::TweenPtr walk;
    std::function<void()> walkStart;  // what the walk under way does as it begins
};

}  // namespace kerbside
