#pragma once
// The small tip that floats over the level ("Parking full.", "Insufficient Props"). It never takes
// a tap, so the lot under it stays playable.
#include "game/ui/tip_window_base.h"

namespace kerbside {

class MsgTipMiniWindow : public TipWindowBase<MsgTipMiniWindow> {};

}  // namespace kerbside
