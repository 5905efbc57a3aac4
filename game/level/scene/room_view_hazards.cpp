// The hazards of the room view: bombs, revives, the helicopter, the patients and the rich man.
#include "engine/core/log.h"
#include "game/level/scene/bomb_view.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/copter_view.h"
#include "game/level/scene/patient_view.h"
#include "game/level/scene/rich_man_view.h"
#include "game/level/scene/room_view.h"

namespace kerbside {

// A bomb with no view in bombViewDic is logged as an error and the message is dropped, so callers
// get no signal back.
void RoomView::BombExplode(BombInfo* bombInfo) {
    BombView* view = bombViewDic.Get(bombInfo);
    if (!view) {
        engine::Log::Error("找不到引爆的炸弹");
        return;
    }
    view->Explode();
}

void RoomView::BombCountdown(BombInfo* bombInfo, int lastTime) {
    BombView* view = bombViewDic.Get(bombInfo);
    if (!view) {
        engine::Log::Error("找不到引爆的炸弹");
        return;
    }
    view->CountdownView(lastTime);
}

void RoomView::BusRecoverView(BusInfo* busInfo) {
    BusView* view = GetBusView(busInfo);
    if (!view) {
        engine::Log::Error("找不到要恢复的汽车");
        return;
    }
    view->Recover();
}

// Needs both the bus's view and the helicopter; if either is absent the flight is skipped
// silently, unlike the bomb and recovery lookups above, which log.
void RoomView::CopterFlyView(BusInfo* busInfo) {
    BusView* view = GetBusView(busInfo);
    if (view && copterView) copterView->FlyView(view);
}

// Passes the flag on unchanged to every patient in the room, not to a single one.
void RoomView::PatientAliveView(bool isDie) {
    for (auto& [info, view] : patientViewDic) view->ChangeAliveStatus(isDie);
}

// The null test covers a room that holds no richManView; whether he may start is left to
// CheckCanStart.
void RoomView::RichManStart() {
    if (richManView) richManView->CheckCanStart();
}

void RoomView::RichManLeave() {
    if (richManView) richManView->CheckCanLeave();
}

}  // namespace kerbside
