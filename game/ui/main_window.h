#pragma once
// The level screen (HUD and prop buttons). Only what the level rules call is here: opening,
// closing, and the warning shown while fewer than two spots are free.
#include "game/core/singleton.h"

namespace kerbside {

class MainWindow : public Singleton<MainWindow> {
public:
    void Open();
    void Close();
    bool IsOpen() const { return isOpen; }
    // The red edge that warns the lot is nearly full.
    void WarningShow(bool show) { warningShown = show; }
    bool IsWarningShown() const { return warningShown; }

private:
    bool isOpen = false;
    bool warningShown = false;
};

}  // namespace kerbside
