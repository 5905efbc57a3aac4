#pragma once
// PatientView: a bandaged patient of an ambulance level. It stands at its point, may collapse
// when the time runs out (and stand up after a revive), and walks slowly into the ambulance sent
// for it, shrinking as it goes.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "game/base/game_enums.h"

namespace engine {
class Animator;
}

namespace kerbside {

class BusView;
class PatientInfo;
class RoomView;

class PatientView {
public:
    static constexpr float SPEED = 1.f;  // world units per second
    static constexpr float WALK_SCALE = 0.8f;

    explicit PatientView(engine::GameObject* object);

    void SetData(kerbside::PatientInfo* info, engine::Transform* point, RoomView* room);
    void SetPos(const glm::vec3& point);
    void ClearData();
    void Complete();
    void DOPath(std::vector<glm::vec3> points, std::function<void()> startAction);
    // Walks to seat 1 of the ambulance, then gets in.
    void GetOnBus(BusView* ambulance, std::function<void()> startAction);
    void DoInBus();
    // Only a waiting patient collapses (isDie) or stands up again.
    void ChangeAliveStatus(bool isDie);
    // Where the helicopter sets an ambulance down for this patient.
    glm::vec3 GetVipPoint() const;
    void StopAllTweens();

    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    RoomView* roomView = nullptr;
    kerbside::PatientInfo* PatientInfo = nullptr;
    int ID = 0;
    PeopleStage Stage = PeopleStage::Wait;
    ItemState State = ItemState::CanUse;
    bool IsMoving = false;
    engine::Transform* originParent = nullptr;
    std::vector<engine::TweenPtr> activeTweens;
    engine::Animator* anim = nullptr;
    engine::Transform* point = nullptr;
    BusView* ambulance = nullptr;

private:
    void SetAnimState(int state);
};

}  // namespace kerbside
