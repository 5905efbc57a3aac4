#pragma once
// The tip about adverts ("No Ad Ready!", and the not-ready tip of a rewarded advert asked for
// before one loaded), with a close button.
#include "game/ui/tip_window_base.h"

namespace kerbside {

class KestroMsgTipWindow : public TipWindowBase<KestroMsgTipWindow> {
public:
    void ShowNoAdTip() { ShowTip("No Ad Ready!"); }
};

}  // namespace kerbside
