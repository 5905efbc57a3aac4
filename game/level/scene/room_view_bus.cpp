// RoomView: the buses' side of the scene — taps, the start of a drive, departures in spot order,
// the reveal check, the shuffle prop and the road table.
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/base/send.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/cheku_view.h"
#include "game/level/scene/park_view.h"
#include "game/level/scene/patient_view.h"
#include "game/level/scene/room_view.h"
#include "game/services/sound_mgr.h"

namespace kerbside {

void RoomView::ClickBus(engine::Transform* node) {
    BusView* bus = GetBusView(node);
    if (!bus || bus->Status == BusStatus::Broken) return;
    if (RoomMgr::Instance().OperateMode == OperateModeEnum::VIP) {
        if (bus->BusInfo) Send::SendMsg(SendType::VipClickBus, Args(bus->BusInfo));
        return;
    }
    bus->Click();
    ClickGuide(std::any(node), false);
}

void RoomView::BusStartMove(kerbside::ParkInfo* parkInfo) {
    if (!parkInfo) return;
    ParkView* park = GetParkView(parkInfo);
    BusView* bus = GetBusView(parkInfo->BusInfo);
    if (!park || !bus) return;
    if (bus->ChekuView) {
        kerbside::ChekuView* cheku = bus->ChekuView;
        bus->LeaveCheku(BusTR);
        cheku->BusLeave();
    } else if (bus->ConveyorView) {
        // It stays on the belt's list until it reaches the top road.
        bus->SetParent(BusTR);
    }
    bus->StartMove(park);
}

void RoomView::AmbulanceStartMove(kerbside::PatientInfo* patientInfo) {
    if (!patientInfo) return;
    kerbside::PatientView* patient = patientViewDic.Get(patientInfo);
    BusView* bus = GetBusView(patientInfo->BusInfo);
    if (!bus) return;
    bus->AmbulanceMove(patient);
}

void RoomView::AmbulanceBindPatient(kerbside::PatientInfo* patientInfo) {
    if (!patientInfo) return;
    if (BusView* bus = GetBusView(patientInfo->BusInfo))
        bus->BindPatient(patientViewDic.Get(patientInfo));
}

void RoomView::RefreshBusHide() {
    for (auto& [info, bus] : busViewDic) bus->RefreshIsHide();
}

void RoomView::UseRefeshView() {
    SoundMgr::Instance()->PlaySound("刷新颜色");
    int n = 0;
    for (auto& [info, bus] : busViewDic)
        if (bus->Status == BusStatus::Wait) bus->UseRefeshView(++n);
    // The first waiting bus's animation hands the taps back; with none, hand them back now.
    if (n == 0) RoomMgr::Instance().ReleaseOperate(OperateHolder::Shuffle);
}

void RoomView::BusLeave() {
    if (BusLeaveState == ItemState::InUse) return;
    for (auto& [parkInfo, park] : parkViewDic) {
        BusView* bus = GetBusView(parkInfo->BusInfo);
        if (bus && bus->Status == BusStatus::Full) {
            BusLeaveState = ItemState::InUse;
            bus->Leave();
            return;
        }
    }
}

BusMoveStage RoomView::GetBusMoveStage(float originAngleY, const engine::Transform* hit) const {
    const int road = RoadIndex(hit);
    if (road < 0) return BusMoveStage::Dont;
    switch (road) {
        case 0:
            return BusMoveStage::Left;
        case 1:
            return BusMoveStage::Right;
        case 2: {
            float a = NormalizeAngle(originAngleY);
            // A bus facing straight down goes right; float noise must not tip it left.
            if (std::abs(a + 90.f) < 1e-3f) a = -90.f;
            return a > -90.f ? BusMoveStage::DownLeft : BusMoveStage::DownRight;
        }
        default:
            return BusMoveStage::Up;
    }
}

void RoomView::GmShowRoundBus() {
    for (auto& [info, bus] : busViewDic) bus->ShowRoundNum();
}

}  // namespace kerbside
