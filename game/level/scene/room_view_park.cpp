// The room's answers about spots: a spot locked or unlocked by the model, and a bus for which
// the model found no free spot.
#include "game/level/scene/bus_view.h"
#include "game/level/scene/conveyor_view.h"
#include "game/level/scene/park_view.h"
#include "game/level/scene/room_view.h"

namespace kerbside {

void RoomView::ParkRefeshView(kerbside::ParkInfo* parkInfo, bool playUnlock) {
    if (ParkView* view = GetParkView(parkInfo)) view->Refesh(playUnlock);
}

void RoomView::ParkNoFind(kerbside::BusInfo* busInfo) {
    BusView* bus = GetBusView(busInfo);
    if (bus && bus->ConveyorView) bus->ConveyorView->Start(true);
}

}  // namespace kerbside
