/*
 * Runs one reusable patient figure through an ambulance pickup. SetData places it and sets it
 * waiting; GetOnBus chooses the route and passes it to DOPath, whose end callback calls DoInBus to
 * hand the figure to the ambulance and hide it. Stage links these steps, because the callback
 * reads it to learn what the arrival means. Complete drops the record and returns the figure to
 * its first parent at full size.
 */
#include "game/level/scene/patient_view.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/people_view.h"
#include "game/services/sound_mgr.h"

namespace kerbside {

PatientView::PatientView(engine::GameObject* object) : ItemGO(object), Trans(&object->transform()) {
    originParent = Trans->Parent();
    if (engine::Transform* a = Trans->Find("man"))
        anim = a->gameObject().GetComponent<engine::Animator>();
    if (!anim) engine::Log::ErrorF("PatientView: {} lacks its figure \"man\"", ItemGO->Name());
}

void PatientView::SetData(kerbside::PatientInfo* info, engine::Transform* standPoint,
                          RoomView* room) {
    PatientInfo = info;
    roomView = room;
    point = standPoint;
    if (point)
        SetPos(point->Position());
    else
        engine::Log::Error("PatientView: a patient has no point to stand on");
    SetAnimState(0);
    Stage = PeopleStage::Wait;
    State = ItemState::InUse;
    Trans->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    ItemGO->SetActive(true);
}

void PatientView::SetPos(const glm::vec3& p) {
    Trans->SetPosition(p);
}

glm::vec3 PatientView::GetVipPoint() const {
    return Trans->Position() + glm::vec3(-2.5f, 0.f, 2.1f);
}

void PatientView::SetAnimState(int state) {
    if (anim) anim->SetInteger("State", state);
}

void PatientView::GetOnBus(BusView* bus, std::function<void()> startAction) {
    // Without a bus the patient stays waiting and startAction is dropped uncalled.
    if (!bus) return;
    ambulance = bus;
    const glm::vec3 from = Trans->Position();
    glm::vec3 seat = bus->GetSeatPoint(1);
    // A seat point whose x is not finite cannot be walked to, so the bus's own position becomes
    // the goal.
    if (!std::isfinite(seat.x)) seat = bus->Trans->Position();
    // The first leg changes only z, the second goes straight to the seat: from (3, 0, 8) to a bus
    // at z 2 the corner is (3, 0, 2).
    std::vector<glm::vec3> path = {from, {from.x, from.y, bus->Trans->Position().z}, seat};
    Stage = PeopleStage::ToBus;
    DOPath(std::move(path), std::move(startAction));
}

void PatientView::DOPath(std::vector<glm::vec3> points, std::function<void()> startAction) {
    engine::Tweens::KillTarget(ItemGO);
    // Measured before the points are moved into the tween. At SPEED 1 a 6-unit path takes 6
    // seconds.
    const float duration = PeopleView::CalculatePathLength(points) / SPEED;
    IsMoving = true;
    engine::PathOptions options;
    options.lookAhead = 0.01f;
    options.keepUpright = true;
    engine::Tweens::Path(*Trans, std::move(points), duration, options)
        ->SetEase(engine::Ease::Linear)
        .OnStart([this, startAction = std::move(startAction)] {
            SetAnimState(1);
            if (startAction) startAction();
        })
        .OnComplete([this] {
            IsMoving = false;
            SetAnimState(0);
            if (Stage == PeopleStage::ToBus) DoInBus();
        });
    // The shrink shares the walk's duration, so the figure reaches WALK_SCALE just as it arrives.
    engine::Tweens::Scale(*Trans, WALK_SCALE, duration)->SetEase(engine::Ease::Linear);
}

void PatientView::DoInBus() {
    Stage = PeopleStage::InBus;
    if (ambulance) {
        Trans->SetParent(ambulance->PeopleParent ? ambulance->PeopleParent : ambulance->Trans,
                         true);
        ambulance->PatientInBus();
    }
    ItemGO->SetActive(false);
    SoundMgr::Instance()->PlaySound("上车");
}

void PatientView::ChangeAliveStatus(bool isDie) {
    // A patient already walking or aboard keeps its animation, so a late collapse cannot interrupt
    // the boarding.
    if (Stage != PeopleStage::Wait) return;
    if (isDie) {
        SetAnimState(2);
        SoundMgr::Instance()->PlaySound("死亡");
    } else {
        SetAnimState(0);
    }
}

void PatientView::StopAllTweens() {
    for (auto& t : activeTweens)
        if (t) t->Kill();
    activeTweens.clear();
}

void PatientView::Complete() {
    roomView = nullptr;
    PatientInfo = nullptr;
    ambulance = nullptr;
    State = ItemState::CanUse;
    IsMoving = false;
    if (anim) anim->Rebind();
    Stage = PeopleStage::Wait;
    engine::Tweens::KillTarget(ItemGO);
    Trans->SetParent(originParent, true);
    // Undoes the shrink of the walk, so the next patient shown with this figure starts at full
    // size.
    Trans->SetLocalScale(glm::vec3(1.f));
    ItemGO->SetActive(false);
    StopAllTweens();
}

void PatientView::ClearData() {
    Complete();
    Trans->SetLocalScale(glm::vec3(1.f));
    point = nullptr;
}

}  // namespace kerbside
