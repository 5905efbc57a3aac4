#include "game/ui/msg_tip_mini_window.h"

#include <algorithm>

#include "engine/core/log.h"

namespace kerbside {

void MsgTipMiniWindow::ShowTip(const std::string& text) {
    engine::Log::Info("MsgTipMiniWindow: " + text);
    shownTips.push_back(text);
}

int MsgTipMiniWindow::CountOf(const std::string& text) const {
    return static_cast<int>(std::count(shownTips.begin(), shownTips.end(), text));
}

}  // namespace kerbside
