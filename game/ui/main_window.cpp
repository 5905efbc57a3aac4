#include "game/ui/main_window.h"

namespace kerbside {

void MainWindow::Open() { isOpen = true; }

void MainWindow::Close() { isOpen = false; }

}  // namespace kerbside
