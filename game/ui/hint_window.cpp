#include "game/ui/hint_window.h"

namespace kerbside {

void HintWindow::Open() {
    isOpen = true;
    ++openCount;
}

void HintWindow::Close() { isOpen = false; }

}  // namespace kerbside
