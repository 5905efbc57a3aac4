#include "game/level/scene/park_mono.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "game/analytics/my_event_manager.h"
#include "game/core/send.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/park_view.h"
#include "game/store/my_ad_manager.h"
#include "game/ui/sound_mgr.h"

namespace kerbside {

void ParkMono::OnTap(const glm::vec2&) {
    if (RoomMgr::Instance().StopOperate) return;
    if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySound("LnterfaceClick");
    kerbside::ParkInfo* requested = parkView ? parkView->ParkInfo : nullptr;
    engine::ObjectRef self(&gameObject());
    MyAdManager::Instance().ShowRewardAD(AdType::AddUnlock, [self, requested] {
        if (engine::GameObject* go = self.Get())
            if (ParkMono* mono = go->GetComponent<ParkMono>()) mono->SuccessAD(requested);
    });
}

void ParkMono::SuccessAD(kerbside::ParkInfo* requested) {
    RoomInfo* room = RoomMgr::Instance().GetCurRoom();
    kerbside::ParkInfo* spot = nullptr;
    // Compared by address only: a record of a sub-level that is gone must not be read.
    if (room && requested)
        for (const auto& park : room->ParkList)
            if (park.get() == requested) spot = requested;
    if (requested && !spot)
        engine::Log::Warning("ParkMono: the spot of the advert belongs to a sub-level that is gone; the first locked "
                             "spot opens instead");
    Send::SendMsg(SendType::UnlockPark, Args(spot));
    if (room)
        MyEventManager::Instance().LevelADRewardHandle(room->Level, room->SubLv, "AddUnlock", room->RandomLv,
                                                       room->RandomSubLv, room->LoopRound);
}

}  // namespace kerbside
