#include "game/ui/shop_unlock_window.h"

#include "engine/core/log.h"
#include "game/base/send.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

void ShopUnlockWindow::InitCtrl() {
    engine::GameObject* root = &gameObject();
    bgTR = ui::Node(root, "BG");
    btnClose = ui::Get<engine::Button>(root, "BG/X");
    btnBuy = ui::Get<engine::Button>(root, "BG/rich/btnBuy");
    txtPrice = ui::Get<engine::Text>(root, "BG/rich/btnBuy/Text");
    txtLimit = ui::Get<engine::Text>(root, "BG/rich/txtLimit");
    if (!bgTR || !btnClose || !btnBuy)
        engine::Log::Error("[ui] ShopUnlockWindow: the template lacks BG, BG/X or its buy button");
}

void ShopUnlockWindow::OnPreOpen() {
    LevelWindow::OnPreOpen();
    Refresh();
    if (bgTR) Util::SetScale(&bgTR->transform(), ui::IsPadScreen() ? 0.8f : 1.f);
}

void ShopUnlockWindow::Refresh() {
    Util::SetTextFormatArgs(txtLimit, "Limited to {0} Purchase Pre Day:{1}/{2}", DAY_LIMIT,
                            unlockLimit, DAY_LIMIT);
    Util::SetText(txtPrice, "Get");
}

void ShopUnlockWindow::InitMsg() {
    if (btnClose && !closeListener) closeListener = btnClose->AddListener([this] { OnCloseTap(); });
    if (btnBuy && !buyListener) buyListener = btnBuy->AddListener([this] { OnBuy(); });
}

void ShopUnlockWindow::ClearMsg() {
    if (btnClose && closeListener) btnClose->RemoveListener(closeListener);
    if (btnBuy && buyListener) btnBuy->RemoveListener(buyListener);
    closeListener = buyListener = 0;
}

void ShopUnlockWindow::OnBuy() {
    // The store grants the spots at once on the desktop; the level closes this window.
    unlockLimit += 1;
    Send::SendMsg(SendType::IapUseUnlock, Args(UNLOCK_NUM));
    if (hasOpen) CloseWindow();
}

void ShopUnlockWindow::OnCloseTap() {
    CloseWindow();
}

}  // namespace kerbside
