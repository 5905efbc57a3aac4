/*
 * Keeps a screen waiting on one purchase or restore, from ShowWindow until its callback has run.
 * Show opens the store manager's wait and then the window; messages matching what the manager
 * waits for set the text and `isSuccess`. An outcome or the timer brings up the close button.
 * Closing leads to Finish, which ends the manager's wait and passes the result on.
 */
#include "game/ui/iap_wait_window.h"

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "game/store/my_iap_manager.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

void IAPWaitWindow::ShowWindow(std::function<void(bool)> callback) {
    Instance().Show(std::move(callback));
}

void IAPWaitWindow::Show(std::function<void(bool)> callback) {
    // A wait still open ends first: its screen hears that its purchase did not go through here.
    if (IsOpen()) {
        isSuccess = false;
        Close();
        Finish();
    }
    // Stored only after the old wait has ended, since Finish empties this member and closes the
    // manager's wait.
    successCallBack = std::move(callback);
    MyIAPManager::Instance().OpenWait();
    Open();
    // A stand-in (no interface) has no window system to call its hooks.
    if (IsStandIn()) {
        // Must come before OnOpen, which reads closeShown: a value left over from the last wait
        // would keep the timer from starting.
        ResetWait();
        InitMsg();
        OnOpen();
    }
}

void IAPWaitWindow::InitCtrl() {
    engine::GameObject* root = &gameObject();
    txtDesc = ui::Get<engine::Text>(root, "BG/txtDesc");
    txtBtn = ui::Get<engine::Text>(root, "BG/btnClose/Text");
    btnClose = ui::Get<engine::Button>(root, "BG/btnClose");
    if (!txtDesc || !btnClose)
        engine::Log::Error("[ui] IAPWaitWindow: the template lacks BG/txtDesc or BG/btnClose");
}

void IAPWaitWindow::OnPreOpen() {
    LevelWindow::OnPreOpen();
    ResetWait();
}

void IAPWaitWindow::ResetWait() {
    SetDesc("Please wait...");
    isSuccess = false;
    closeShown = false;
    timerRunning = false;
    timer = 0.f;
    if (btnClose) ui::Show(&btnClose->gameObject(), false);
}

void IAPWaitWindow::OnOpen() {
    timer = 0.f;
    // If an outcome already brought the button up, the timer stays off, so "Close" cannot replace
    // its "OK".
    timerRunning = !closeShown;
}

void IAPWaitWindow::Update() {
    Tick(engine::Clock().UnscaledDeltaTime());
}

void IAPWaitWindow::Tick(float dt) {
    // The negated test also turns away a NaN step, which would spoil the sum for good.
    if (!IsOpen() || !timerRunning || !(dt > 0.f)) return;
    timer += dt;
    // With steps of 2 s the timer reads 2, 4, 6 and the button appears on the third. The outcome
    // is untouched, so a late message can still change the text and result while the window is
    // open.
    if (timer >= CLOSE_DELAY) ShowClose("Close");
}

void IAPWaitWindow::SetDesc(const std::string& key) {
    shownText = key;
    if (txtDesc) Util::SetText(txtDesc, key);
}

void IAPWaitWindow::ShowClose(const std::string& buttonKey) {
    timerRunning = false;
    closeShown = true;
    if (txtBtn) Util::SetText(txtBtn, buttonKey);
    if (btnClose) ui::Show(&btnClose->gameObject(), true);
}

void IAPWaitWindow::InitMsg() {
    // The zero check keeps a repeated call from adding a second listener; ClearMsg sets the id
    // back to zero.
    if (btnClose && !closeListener) closeListener = btnClose->AddListener([this] { OnCloseTap(); });
    Send::RegisterMsg(SendType::PurchaseSuccess, this, &IAPWaitWindow::OnPurchaseSuccess);
    Send::RegisterMsg(SendType::PurchaseFail, this, &IAPWaitWindow::OnPurchaseFail);
    Send::RegisterMsg(SendType::PurchasePending, this, &IAPWaitWindow::OnPurchasePending);
    Send::RegisterMsg(SendType::PurchaseRestoreResult, this, &IAPWaitWindow::OnRestoreResult);
}

void IAPWaitWindow::ClearMsg() {
    if (btnClose && closeListener) btnClose->RemoveListener(closeListener);
    closeListener = 0;
    Send::UnregisterMsg(SendType::PurchaseSuccess, this, &IAPWaitWindow::OnPurchaseSuccess);
    Send::UnregisterMsg(SendType::PurchaseFail, this, &IAPWaitWindow::OnPurchaseFail);
    Send::UnregisterMsg(SendType::PurchasePending, this, &IAPWaitWindow::OnPurchasePending);
    Send::UnregisterMsg(SendType::PurchaseRestoreResult, this, &IAPWaitWindow::OnRestoreResult);
}

// The failure message carries the product id at index 1, the success and pending ones at 0. The
// size is checked before the argument is read, and a wait for nothing or for a restore matches no
// product.
bool IAPWaitWindow::Mine(const MsgArgs& args, size_t productIndex) const {
    const std::string& waited = MyIAPManager::Instance().WaitingFor();
    if (waited.empty() || waited == MyIAPManager::RESTORE) return false;
    return args.size() > productIndex && MsgArg<std::string>(args, productIndex) == waited;
}

void IAPWaitWindow::OnPurchaseSuccess(const MsgArgs& args) {
    if (!Mine(args, 0)) return;
    isSuccess = true;
    SetDesc("Purchase Success");
    ShowClose("OK");
}

void IAPWaitWindow::OnPurchaseFail(const MsgArgs& args) {
    if (!Mine(args, 1)) return;
    isSuccess = false;
    SetDesc("Purchase Fail");
    ShowClose("OK");
}

void IAPWaitWindow::OnPurchasePending(const MsgArgs& args) {
    if (!Mine(args, 0)) return;
    // `isSuccess` stays as it was, false after a reset, so closing on this notice reports false. A
    // success arriving while the window is still open can yet turn it to true.
    SetDesc(
        "Transaction submitted and waiting for processing, the reward will be get a few minutes "
        "after payment");
    ShowClose("OK");
}

void IAPWaitWindow::OnRestoreResult(const MsgArgs& args) {
    // A restore result is not matched by product id; only the manager's RESTORE marker tells that
    // this wait is for it.
    if (MyIAPManager::Instance().WaitingFor() != MyIAPManager::RESTORE) return;
    isSuccess = MsgArg<bool>(args, 0);
    SetDesc(isSuccess ? "Restore Success" : "Restore Fail");
    ShowClose("OK");
}

void IAPWaitWindow::OnCloseTap() {
    if (!IsOpen() || !closeShown) return;
    Close();
    Finish();
}

void IAPWaitWindow::OnPreClose() {
    // Whatever closes the window, its screen hears the outcome once.
    Finish();
}

void IAPWaitWindow::Finish() {
    if (IsStandIn()) ClearMsg();
    MyIAPManager::Instance().CloseWait();
    // Moved out and cleared before the call, so a second Finish runs nothing and a callback that
    // opens a new wait does not have its own callback wiped. The manager's wait is closed earlier
    // for the same reason.
    std::function<void(bool)> callback = std::move(successCallBack);
    successCallBack = nullptr;
    if (callback) callback(isSuccess);
}

}  // namespace kerbside
