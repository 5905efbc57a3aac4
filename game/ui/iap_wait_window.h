#pragma once
// The modal "please wait" window of a purchase. A selling screen opens it, then buys:
//     IAPWaitWindow::ShowWindow([](bool ok) { ... });
//     MyIAPManager::Instance().Purchase("busunlock");
// It waits for that purchase only (the first Purchase or RestorePurchase after it opened): the
// outcome of any other purchase (a deferred one completing, another screen's) leaves it alone.
// It shows the outcome ("Purchase Success", "Purchase Fail", the pending notice, or the restore's
// result) with a button; a purchase that never reports back gets a "Close" button after 5 s.
// The screen's callback runs exactly once, with whether the purchase succeeded, whatever closes
// the window (its button, a state change, or a second ShowWindow, which first ends this one with
// false). The grant itself never waits for the window: it is done before the success shows.
#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/base/send.h"
#include "game/ui/level_window.h"

namespace kerbside {

class IAPWaitWindow : public LevelWindow<IAPWaitWindow> {
public:
    static constexpr float CLOSE_DELAY = 5.f;

    IAPWaitWindow() { wantsUpdate = true; }

    // Opens the wait; `callback` (may be empty) runs once when it closes.
    static void ShowWindow(std::function<void(bool)> callback = nullptr);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;
    // Advances the close-button timer by real seconds.
    void Tick(float unscaledDt);

    bool IsSuccess() const { return isSuccess; }
    // The close button is up (an outcome arrived, or the 5 s passed).
    bool CanClose() const { return closeShown; }
    const std::string& ShownText() const { return shownText; }
    // What the close button does (tests tap it through this when no interface lays it out).
    void OnCloseTap();

private:
    void Show(std::function<void(bool)> callback);
    void ResetWait();
    void SetDesc(const std::string& key);
    void ShowClose(const std::string& buttonKey);
    // Runs the callback (once) with the outcome and forgets it.
    void Finish();
    bool Mine(const MsgArgs& args, size_t productIndex) const;
    void OnPurchaseSuccess(const MsgArgs& args);
    void OnPurchaseFail(const MsgArgs& args);
    void OnPurchasePending(const MsgArgs& args);
    void OnRestoreResult(const MsgArgs& args);

    engine::Text* txtDesc = nullptr;
    engine::Text* txtBtn = nullptr;
    engine::Button* btnClose = nullptr;
    int closeListener = 0;
    bool isSuccess = false;
    bool closeShown = false;
    bool timerRunning = false;
    float timer = 0.f;
    std::string shownText;
    std::function<void(bool)> successCallBack;
};

}  // namespace kerbside
