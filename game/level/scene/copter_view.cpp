#include "game/level/scene/copter_view.h"

// The flight, leg by leg (a, b: where the bus stands; c: its height; every move linear):
//   1 over the bus at flying height          a hidden bus shows its colour
//   2 turn along the bus and come down        the bus is hooked; the lot is checked again
//   3 climb, turn towards the destination     a belt or garage lets its next bus come
//   4 fly over the destination                the roof opens; the belt runs again
//   5 come down                               the bus is set down and parked
//   6 fly off, banking                        hidden back at the waiting point
#include <cmath>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_template.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/base/local_asset_mgr.h"
#include "game/base/send.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/cheku_view.h"
#include "game/level/scene/conveyor_view.h"
#include "game/level/scene/park_view.h"
#include "game/level/scene/patient_view.h"
#include "game/level/scene/room_view.h"
#include "game/services/sound_mgr.h"

namespace kerbside {

namespace {
// A room whose helicopter is a plain stand-in gets the built one (cabin, tail, spinning rotors).
void AddModel(engine::Transform& copter) {
    if (copter.Find("CopterModel")) return;
    auto model = LocalAssetMgr::Instance().Load_Prefab("Particle/copter");
    if (!model) return;
    for (const char* standIn : {"Model", "Rotor"})
        if (engine::Transform* t = copter.Find(standIn))
            if (auto* r = t->gameObject().GetComponent<engine::MeshRenderer>())
                r->SetEnabled(false);
    engine::GameObject* go = model->Instantiate(&copter);
    go->transform().SetLocalPosition(glm::vec3(0.f));
}

glm::quat YawRotation(const glm::vec3& direction) {
    const float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    return engine::QuatFromEuler({0.f, yaw, 0.f});
}
}  // namespace

CopterView::CopterView(engine::GameObject* object, RoomView* room)
    : ItemGO(object), Trans(object ? &object->transform() : nullptr), roomView(room) {
    if (!ItemGO) return;
    AddModel(*Trans);
    Complete();
}

float CopterView::GetMoveTime(const glm::vec3& from, const glm::vec3& to) {
    return glm::distance(from, to) * SPEED;
}

void CopterView::FlyView(BusView* bus) {
    if (state != ItemState::CanUse || !bus || !ItemGO) return;
    if (bus->ConveyorView) {
        bus->ConveyorView->Stop();
        bus->ResetOriginPoint();
    }
    state = ItemState::InUse;
    busView = bus;
    ItemGO->SetActive(true);
    bus->StartFly();
    const glm::vec3 at = bus->Trans->Position();
    const float a = at.x, b = at.z;
    ParkView* vip = roomView ? roomView->GetVipParkView() : nullptr;
    const bool ambulance = bus->IsAmbulance();
    if (ambulance && !bus->PatientView) {
        engine::Log::Error("Ambulance not bind Patient");
        return;
    }
    if (bus->ConveyorView) {
        bus->ConveyorView->Stop();
        bus->ResetOriginPoint();
        bus->LeaveConveyor(roomView ? roomView->BusTR : bus->Trans->Parent());
    }
    const glm::vec3 above(a, FLY_HEIGHT, b);
    Trans->LookAt(above);
    const glm::vec3 e = Trans->EulerAngles();
    SoundMgr::Instance()->PlaySingleSound(ItemGO, "直升机", SoundVolumType::Loud, false);

    glm::vec3 dest = ambulance ? bus->PatientView->GetVipPoint()
                               : (vip && vip->Trans ? vip->Trans->Position() : originPoint);
    if (!ambulance && !vip) engine::Log::Error("CopterView: the room has no VIP spot");
    const float c = bus->GetSize().y;
    const float d1 = (FLY_HEIGHT - c) * SPEED;
    const float d2 = glm::distance(glm::vec2(a, b), glm::vec2(dest.x, dest.z)) * SPEED;
    const glm::quat alongBus = YawRotation(-bus->Trans->Right());
    const float towardsDest = glm::degrees(std::atan2(dest.x - a, dest.z - b));

    auto linear = [](engine::TweenPtr t) {
        t->SetEase(engine::Ease::Linear);
        return t;
    };
    engine::Transform& t = *Trans;
    sequence = engine::Tweens::CreateSequence();
    sequence->SetTarget(ItemGO);
    // 1: over the bus.
    sequence->Append(linear(engine::Tweens::Move(t, above, GetMoveTime(ORIGIN_POINT, above)))
                         ->OnComplete([bus] { bus->CopterRefreshIsHide(); })
                         .shared_from_this());
    sequence->Join(linear(engine::Tweens::Rotate(t, e + glm::vec3(30.f, 0.f, 0.f), 0.2f)));
    // 2: turn along the bus and come down onto it.
    sequence->Append(linear(engine::Tweens::RotateQuaternion(t, alongBus, d1)));
    sequence->Join(linear(engine::Tweens::Move(t, {a, c, b}, d1))
                       ->OnComplete([this, bus] {
                           bus->ChangeParent(Trans);
                           bus->ShowShadow(false);
                           Send::SendMsg(SendType::RefreshBusHide);
                       })
                       .shared_from_this());
    // 3: climb with it and turn towards the destination, then level out.
    sequence->Append(linear(engine::Tweens::Move(t, above, d1))
                         ->OnComplete([bus] {
                             if (bus->ConveyorView) bus->ConveyorView->BusLeave(bus);
                             if (bus->ChekuView) bus->ChekuView->BusLeave();
                         })
                         .shared_from_this());
    sequence->Join(linear(engine::Tweens::LookAt(t, dest + glm::vec3(0.f, 10.f, 0.f), d1)));
    // 4: over the destination; the roof opens on the way.
    sequence->Append(linear(engine::Tweens::Move(t, {dest.x, FLY_HEIGHT, dest.z}, d2))
                         ->OnComplete([bus] {
                             bus->ChangeTopStatus(BusTopStatus::Open);
                             if (bus->ConveyorView) bus->ConveyorView->Start(true);
                         })
                         .shared_from_this());
    sequence->Join(linear(engine::Tweens::Scale(*bus->Trans, ambulance ? 1.2f : 1.f, d2)));
    // Level out, keeping the heading the climb turned to. It belongs to the sequence: a turn
    // started beside it would be undone by the sequence holding its finished parts in place.
    sequence->Join(linear(engine::Tweens::Rotate(t, {0.f, towardsDest, 0.f}, 0.2f)));
    // 5: set it down.
    sequence->Append(linear(engine::Tweens::Move(t, {dest.x, c, dest.z}, d1))
                         ->OnComplete([bus, ambulance] {
                             bus->InVipPark();
                             if (ambulance)
                                 bus->PickPatientUp();
                             else
                                 Send::SendMsg(SendType::GetOnTheVipBus);
                         })
                         .shared_from_this());
    sequence->Join(linear(engine::Tweens::Rotate(t, {0.f, ambulance ? -90.f : -30.f, 0.f}, 0.2f)));
    // 6: fly off, banking about its own axis.
    sequence->Append(linear(engine::Tweens::Move(t, {dest.x - 20.f, dest.y + 10.f, dest.z}, 2.f))
                         ->OnComplete([this, ambulance] {
                             Complete();
                             if (ambulance) Send::SendMsg(SendType::CopterComplete);
                         })
                         .shared_from_this());
    auto bankFrom = std::make_shared<glm::quat>(1.f, 0.f, 0.f, 0.f);
    auto bank = std::make_shared<float>(0.f);
    const glm::vec3 axis = ambulance ? glm::vec3(1.f, 0.f, 0.f) : glm::vec3(0.f, 0.f, 1.f);
    const float bankDegrees = ambulance ? 50.f : 80.f;
    // The start value is read when the leg begins: that is when the bank starts from.
    sequence->Join(linear(engine::Tweens::Float(
        [this, bank, bankFrom] {
            *bankFrom = Trans->LocalRotation();
            *bank = 0.f;
            return 0.f;
        },
        [this, bank, bankFrom, axis](float v) {
            *bank = v;
            Trans->SetLocalRotation(*bankFrom * glm::angleAxis(glm::radians(v), axis));
        },
        bankDegrees, 1.f, ItemGO)));
}

void CopterView::Complete() {
    if (!ItemGO) return;
    ItemGO->SetActive(false);
    Trans->SetPosition(originPoint);
    Trans->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    state = ItemState::CanUse;
    busView = nullptr;
    SoundMgr::Instance()->StopSingleSound(ItemGO);
}

void CopterView::ClearData() {
    if (sequence) sequence->Kill();
    sequence.reset();
    Complete();
}

}  // namespace kerbside
