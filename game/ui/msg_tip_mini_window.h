#pragma once
// The small tip that floats up over the level ("Parking full.", "Insufficient Props"). Only the
// operation the level rules call is here; it remembers what it was asked to show.
#include <string>
#include <vector>

#include "game/core/singleton.h"

namespace kerbside {

class MsgTipMiniWindow : public Singleton<MsgTipMiniWindow> {
public:
    // Shows `text` (an English language key) for a moment.
    void ShowTip(const std::string& text);

    const std::vector<std::string>& ShownTips() const { return shownTips; }
    int CountOf(const std::string& text) const;
    void ClearShownTips() { shownTips.clear(); }

private:
    std::vector<std::string> shownTips;
};

}  // namespace kerbside
