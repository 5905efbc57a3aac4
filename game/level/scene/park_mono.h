#pragma once
// ParkMono: the tap target of a locked spot. A tap offers a rewarded advert; when it has been
// watched the spot is unlocked through the model (UnlockPark).
//
// Trap: the advert can end after the sub-level changed. The spot record captured at the tap then
// belongs to a sub-level that is gone (and its memory with it), so it is only passed on when it is
// still one of the current sub-level's spots; otherwise the model opens its first locked spot.
// When the level itself is gone (another level, or none) the reward opens nothing: it was for a
// lot that no longer stands.
#include <glm/glm.hpp>

#include "engine/physics/tap_handler.h"
#include "game/level/model/room_stamp.h"

namespace kerbside {

class ParkInfo;
class ParkView;
class RoomInfo;

// The spot a tap asked for, with the sub-level it belonged to at that moment.
struct UnlockRequest {
    kerbside::ParkInfo* spot = nullptr;
    RoomStamp room;
};

class ParkMono : public engine::TapHandler {
public:
    void SetData(ParkView* view) { parkView = view; }
    void OnTap(const glm::vec2& screenPoint) override;
    // What a tap on this spot asks for now.
    UnlockRequest CaptureRequest() const;
    // The advert was watched to the end: unlocks the requested spot if it is still one of the
    // current sub-level's, else the first locked spot of the same level (nothing when the level
    // is gone).
    void SuccessAD(const UnlockRequest& request);

    ParkView* parkView = nullptr;
};

}  // namespace kerbside
