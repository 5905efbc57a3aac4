#include "game/ui/game_over_window.h"

namespace kerbside {

void GameOverWindow::Open() {
    isOpen = true;
    ++openCount;
}

void GameOverWindow::Close() { isOpen = false; }

}  // namespace kerbside
