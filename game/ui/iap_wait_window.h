#pragma once
// The wait of a purchase. A selling screen opens it, then buys:
//     IAPWaitWindow::ShowWindow([](bool ok) { ... });
//     MyIAPManager::Instance().Purchase(id);
// Until the store's window arrives there is nothing to show: the callback runs once, with the
// outcome of the next purchase.
#include <functional>

namespace kerbside {

class IAPWaitWindow {
public:
    static void ShowWindow(std::function<void(bool)> callback = nullptr);
};

}  // namespace kerbside
