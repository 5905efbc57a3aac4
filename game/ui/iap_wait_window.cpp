#include "game/ui/iap_wait_window.h"

#include <memory>

#include "game/base/send.h"

namespace kerbside {
namespace {

// The callback of the wait, and the outcome messages that end it.
struct Wait {
    std::function<void(bool)> callback;
    void Finish(bool ok) {
        for (SendType t : {SendType::PurchaseSuccess, SendType::PurchaseFail})
            Send::UnregisterMsg(t, BroadcastCallBack(this, 0, {}));
        if (auto done = std::move(callback)) done(ok);
    }
};

Wait& CurrentWait() {
    static Wait* wait = new Wait();  // outlives static teardown
    return *wait;
}

}  // namespace

void IAPWaitWindow::ShowWindow(std::function<void(bool)> callback) {
    Wait& wait = CurrentWait();
    wait.Finish(false);  // a wait still open ends first
    wait.callback = std::move(callback);
    Send::RegisterMsg(SendType::PurchaseSuccess,
                      BroadcastCallBack(&wait, 0, [&wait](const MsgArgs&) { wait.Finish(true); }));
    Send::RegisterMsg(SendType::PurchaseFail,
                      BroadcastCallBack(&wait, 0, [&wait](const MsgArgs&) { wait.Finish(false); }));
}

}  // namespace kerbside
