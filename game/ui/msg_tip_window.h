#pragma once
// The tip of the menus and the shop ("You already own this.", "Claimed today, come back
// tomorrow"), with a close button.
#include "game/ui/tip_window_base.h"

namespace kerbside {

class MsgTipWindow : public TipWindowBase<MsgTipWindow> {};

}  // namespace kerbside
