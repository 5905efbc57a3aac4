#pragma once
// ParkMono: the tap target of a locked spot. A tap offers a rewarded advert; when it has been
// watched the spot is unlocked through the model (UnlockPark).
//
// Trap: the advert can end after the sub-level changed. The spot record captured at the tap then
// belongs to a sub-level that is gone (and its memory with it), so it is only passed on when it is
// still one of the current sub-level's spots; otherwise the model opens its first locked spot.
#include <glm/glm.hpp>

#include "engine/physics/tap_handler.h"

namespace kerbside {

class ParkInfo;
class ParkView;

class ParkMono : public engine::TapHandler {
public:
    void SetData(ParkView* view) { parkView = view; }
    void OnTap(const glm::vec2& screenPoint) override;
    // The advert was watched to the end; `requested` is the spot record captured at the tap.
    void SuccessAD(kerbside::ParkInfo* requested);

    ParkView* parkView = nullptr;
};

}  // namespace kerbside
