#include "game/ui/window_helpers.h"

#include "engine/core/log.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/camera_view_mgr.h"
#include "game/services/sound_mgr.h"

namespace kerbside::ui {

void ClickSound() {
    if (SoundMgr* sound = SoundMgr::Instance())
        sound->PlaySound("LnterfaceClick", 1.f, SoundVolumType::Loud);
}

RoomInfo* CurrentRoom() {
    RoomInfo* room = RoomMgr::Instance().GetCurRoom();
    if (!room) engine::Log::Error("roomInfo is empty");
    return room;
}

bool IsPadScreen() {
    return CameraViewMgr::Instance().IsPad();
}

}  // namespace kerbside::ui
