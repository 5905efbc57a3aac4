/*
 * Leads a tap on a locked spot through a rewarded advert to the unlock message. The request is
 * captured before the advert starts; the reward callback passes it to SuccessAD, which compares it
 * with the model as it stands by then and sends UnlockPark.
 */
#include "game/level/scene/park_mono.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "game/base/message_payloads.h"
#include "game/base/send.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/park_view.h"
#include "game/services/sound_mgr.h"
#include "game/store/my_ad_manager.h"

namespace kerbside {

void ParkMono::OnTap(const glm::vec2&) {
    if (RoomMgr::Instance().StopOperate()) return;
    if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySound("LnterfaceClick");
    const UnlockRequest request = CaptureRequest();
    // The callback holds a reference to the object instead of this, because the spot may be
    // destroyed while the advert runs; the callback then does nothing.
    engine::ObjectRef self(&gameObject());
    MyAdManager::Instance().ShowRewardAD(AdType::AddUnlock, [self, request] {
        if (engine::GameObject* go = self.Get())
            if (ParkMono* mono = go->GetComponent<ParkMono>()) mono->SuccessAD(request);
    });
}

UnlockRequest ParkMono::CaptureRequest() const {
    UnlockRequest request;
    request.spot = parkView ? parkView->ParkInfo : nullptr;
    request.room = RoomStamp::Of(RoomMgr::Instance().GetCurRoom());
    return request;
}

void ParkMono::SuccessAD(const UnlockRequest& request) {
    RoomInfo* room = request.room.Room();
    if (!room) {
        engine::Log::Warning("ParkMono: the advert's level is gone; no spot opens");
        request.room.TrackAdReward("AddUnlock");
        return;
    }
    kerbside::ParkInfo* spot = nullptr;
    // The record is only compared by address, and only within the sub-level it was taken from:
    // a record of a sub-level that is gone must not be read.
    if (request.spot && request.room.SubLevel())
        for (const auto& park : room->ParkList)
            if (park.get() == request.spot) spot = request.spot;
    if (request.spot && !spot)
        engine::Log::Warning(
            "ParkMono: the spot of the advert belongs to a sub-level that is gone; the first "
            "locked "
            "spot opens instead");
    // With a null spot the model makes the choice. That covers a request that never had a spot as
    // well as one that no longer matches.
    Send::SendMsg(SendType::UnlockPark, Args(spot));
    request.room.TrackAdReward("AddUnlock");
}

}  // namespace kerbside
