/*
 * Shows the store's "Unlock" product as an offer and sends a purchase through the wait window.
 * Refresh looks the product up anew each time, on opening and on every RemoveAd, so price, picture
 * and count follow the store. The purchase callback only reports to the level.
 */
#include "game/ui/shop_unlock_window.h"

#include "engine/core/log.h"
#include "game/base/send.h"
#include "game/store/my_iap_manager.h"
#include "game/store/shop_mgr.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

void ShopUnlockWindow::InitCtrl() {
    engine::GameObject* root = &gameObject();
    bgTR = ui::Node(root, "BG");
    btnClose = ui::Get<engine::Button>(root, "BG/X");
    btnBuy = ui::Get<engine::Button>(root, "BG/rich/btnBuy");
    txtPrice = ui::Get<engine::Text>(root, "BG/rich/btnBuy/Text");
    txtLimit = ui::Get<engine::Text>(root, "BG/rich/txtLimit");
    imgIcon = ui::Get<engine::UiImage>(root, "BG/rich/icon");
    if (!bgTR || !btnClose || !btnBuy)
        engine::Log::Error("[ui] ShopUnlockWindow: the template lacks BG, BG/X or its buy button");
}

void ShopUnlockWindow::OnPreOpen() {
    LevelWindow::OnPreOpen();
    // Comes before Refresh, which reads the product from the same manager.
    MyIAPManager::Instance().CheckIAPInit();
    Refresh();
    if (bgTR) Util::SetScale(&bgTR->transform(), ui::IsPadScreen() ? 0.8f : 1.f);
}

int ShopUnlockWindow::UnlockLimit() const {
    return ShopMgr::Instance().UnlockLimit();
}

// Without a product the button is disabled and the price blanked, while the picture stays as it
// was.
void ShopUnlockWindow::Refresh() {
    const IAPData* product = MyIAPManager::Instance().FirstOfReward("Unlock");
    if (btnBuy) btnBuy->interactable = product != nullptr;
    if (txtPrice) txtPrice->SetText(product ? product->PriceText() : std::string());
    // The picture is the product's own, as in the shop, so the offer and the catalogue agree.
    if (imgIcon && product && !product->iconStr.empty() &&
        imgIcon->SpriteName() != product->iconStr)
        imgIcon->SetSprite("UI", product->iconStr);
    // After one purchase today the arguments are 3, 1 and 3, so the text ends in 1/3.
    Util::SetTextFormatArgs(txtLimit, "Limited to {0} Purchase Pre Day:{1}/{2}", DAY_LIMIT,
                            UnlockLimit(), DAY_LIMIT);
}

// A handle of 0 means not attached, so calling this twice adds no second listener.
void ShopUnlockWindow::InitMsg() {
    if (btnClose && !closeListener) closeListener = btnClose->AddListener([this] { OnCloseTap(); });
    if (btnBuy && !buyListener) buyListener = btnBuy->AddListener([this] { OnBuy(); });
    Send::RegisterMsg(SendType::RemoveAd, this, &ShopUnlockWindow::OnRemoveAd);
}

void ShopUnlockWindow::ClearMsg() {
    if (btnClose && closeListener) btnClose->RemoveListener(closeListener);
    if (btnBuy && buyListener) btnBuy->RemoveListener(buyListener);
    // Zeroed so that the next InitMsg attaches again.
    closeListener = buyListener = 0;
    Send::UnregisterMsg(SendType::RemoveAd, this, &ShopUnlockWindow::OnRemoveAd);
}

void ShopUnlockWindow::OnBuy() {
    const IAPData* product = MyIAPManager::Instance().FirstOfReward("Unlock");
    if (!product) return;
    // The callback captures nothing of the window, so it can run after the window has closed.
    IAPWaitWindow::ShowWindow([](bool ok) {
        // The grant has counted the purchase and opened the spots; the level's analytics of an
        // offer bought through its wait window are the offer's to send.
        if (ok) Send::SendMsg(SendType::LevelIapTrack, Args(std::string("Unlock")));
    });
    MyIAPManager::Instance().Purchase(product->id);
}

void ShopUnlockWindow::OnCloseTap() {
    CloseWindow();
}

}  // namespace kerbside
