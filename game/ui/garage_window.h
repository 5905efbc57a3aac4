#pragma once
// The garage's introduction, shown once the intro of the first level with garages has flown into
// the bar, in place of the prop presentation: a picture and two lines, and a tap anywhere closes
// it. On closing, whatever closes it, the props new on this level are presented (ShowUnlock).
// The lot is held still while it is up.
#include "engine/ui/button.h"
#include "game/ui/level_window.h"

namespace kerbside {

class GarageWindow : public LevelWindow<GarageWindow> {
public:
    // The level (stage 1) whose intro ends with this window.
    static constexpr int GARAGE_LEVEL = 6;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    engine::Button* btnClose = nullptr;
    int closeListener = 0;
};

}  // namespace kerbside
