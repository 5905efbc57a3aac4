#include "game/ui/shop_unlock_window.h"

namespace kerbside {

void ShopUnlockWindow::Open() {
    isOpen = true;
    ++openCount;
}

void ShopUnlockWindow::Close() { isOpen = false; }

}  // namespace kerbside
