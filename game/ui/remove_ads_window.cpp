/*
 * Offers the removal of adverts as a timed product and a permanent one. Opening picks both product
 * ids from the store catalogue, then draws buttons, prices and remaining time from them, so
 * ChooseProducts has to run before Refresh. A tap on a buy button starts the purchase behind the
 * wait window. The outcome comes back as the RemoveAd and LimitNotAdMsg messages, which redraw the
 * offer from the managers' current state.
 */
#include "game/ui/remove_ads_window.h"

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "game/base/game_state_mgr.h"
#include "game/data/ref_sale.h"
#include "game/store/iap_data.h"
#include "game/store/my_ad_manager.h"
#include "game/store/my_iap_manager.h"
#include "game/store/no_ads_mgr.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/no_ads_view.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

namespace {
// Looks the record up afresh at each use, so the window keeps ids and no pointers into the
// catalogue. An empty id, meaning no such product, gives null.
const IAPData* Record(const std::string& id) {
    return id.empty() ? nullptr : MyIAPManager::Instance().GetIAPData(id);
}
}  // namespace

void RemoveAdsWindow::InitCtrl() {
    engine::GameObject* go = &gameObject();
    adsPanel = ui::Node(go, "Root/ADS");
    // The template's own position is kept, because OnPreOpen adds the tablet raise to it. Adding
    // to the live position instead would lift the panel by another PAD_RAISE on each opening.
    if (auto* rect = adsPanel ? adsPanel->GetComponent<engine::RectTransform>() : nullptr)
        adsPosition = rect->anchoredPosition;
    btnClose = ui::Get<engine::Button>(go, "Root/btnClose");
    btnBuy = ui::Get<engine::Button>(go, "Root/btnBuy");
    btnBuyOnce = ui::Get<engine::Button>(go, "Root/btnBuyOnce");
    txtPrice = ui::Get<engine::Text>(go, "Root/btnBuy/line/txtPrice");
    txtOncePrice = ui::Get<engine::Text>(go, "Root/btnBuyOnce/line/txtPrice");
    txtTime = ui::Get<engine::Text>(go, "Root/txtTime");
    if (!adsPanel || !btnClose || !btnBuy || !btnBuyOnce || !txtTime)
        engine::Log::Error("[ui] RemoveAdsWindow: the template lacks a node of its offer");
}

// The order counts: the store is checked first, the ids are chosen from its list, and only then
// can the buttons and prices be filled in.
void RemoveAdsWindow::OnPreOpen() {
    MyIAPManager::Instance().CheckIAPInit();
    ChooseProducts();
    Refresh();
    RefreshTime();
    Send::SendMsg(SendType::ShowNoAds, Args(true));
    // The offer takes the home screen's place, whether its button or the advert policy opened it.
    WindowMgr::Instance().CloseWindow("MenuWindow");
    if (!adsPanel) return;
    const bool pad = ui::IsPadScreen();
    Util::SetScale(&adsPanel->transform(), pad ? 0.8f : 1.f);
    if (auto* rect = adsPanel->GetComponent<engine::RectTransform>())
        rect->anchoredPosition = adsPosition + glm::vec2(0.f, pad ? PAD_RAISE : 0.f);
}

// Both ids are cleared first, so a product that has left the catalogue does not linger from the
// last opening. If several NoAdsMax products are listed, the last one wins.
void RemoveAdsWindow::ChooseProducts() {
    productId.clear();
    onceId.clear();
    const RefSale* sale = RefSale::GetRef("NoAds");
    for (const IAPData& p : MyIAPManager::Instance().GetIAPList()) {
        // With products A, B, C and a sale row naming B, A is taken as the first, B replaces it by
        // name, and C is passed over because productId is already filled. If the row names none of
        // them, A stays.
        if (p.rewardType == "NoAds") {
            // The sale table names the regular product; without a row the first one serves.
            if ((sale && p.id == sale->originID) || productId.empty()) productId = p.id;
        } else if (p.rewardType == "NoAdsMax") {
            onceId = p.id;
        }
    }
}

// With no removal running, both buttons show, the permanent one only if the catalogue has it.
// While a timed removal runs, only the permanent offer is left. With RemoveADType::Plus both are
// hidden.
void RemoveAdsWindow::Refresh() {
    const RemoveADType kind = MyAdManager::Instance().GetRemoveADType();
    const bool running = NoAdsMgr::Instance().CanSkipAD();
    const IAPData* product = Record(productId);
    const IAPData* once = Record(onceId);
    if (btnBuy) {
        // Without a product the button may still show, but it takes no taps.
        btnBuy->interactable = product != nullptr;
        ui::Show(&btnBuy->gameObject(), !running && kind != RemoveADType::Plus);
    }
    if (product) Util::SetText(txtPrice, product->desc);
    if (btnBuyOnce) ui::Show(&btnBuyOnce->gameObject(), kind != RemoveADType::Plus && once);
    if (once) Util::SetText(txtOncePrice, once->PriceText());
}

void RemoveAdsWindow::RefreshTime() {
    ShowNoAdsTime(txtTime);
}

// Pairs each button with the listener slot of the same index; ClearMsg must use the same order.
// The message registrations must match those in ClearMsg too.
void RemoveAdsWindow::InitMsg() {
    engine::Button* buttons[] = {btnBuy, btnBuyOnce, btnClose};
    for (int i = 0; i < 3; ++i) {
        if (!buttons[i] || listeners[i]) continue;
        listeners[i] = buttons[i]->AddListener([this, i] {
            if (i == 2)
                OnCloseTap();
            else
                OnBuy(i == 0 ? productId : onceId);
        });
    }
    Send::RegisterMsg(SendType::RemoveAd, this, &RemoveAdsWindow::OnRemoveAd);
    Send::RegisterMsg(SendType::LimitNotAdMsg, this, &RemoveAdsWindow::OnLimitNotAd);
}

void RemoveAdsWindow::ClearMsg() {
    engine::Button* buttons[] = {btnBuy, btnBuyOnce, btnClose};
    for (int i = 0; i < 3; ++i) {
        if (buttons[i] && listeners[i]) buttons[i]->RemoveListener(listeners[i]);
        listeners[i] = 0;
    }
    Send::UnregisterMsg(SendType::RemoveAd, this, &RemoveAdsWindow::OnRemoveAd);
    Send::UnregisterMsg(SendType::LimitNotAdMsg, this, &RemoveAdsWindow::OnLimitNotAd);
}

// An id without a record stops here, before the wait window opens, so the player is not left
// waiting for a purchase that was never started. The wait window goes up before the purchase is
// requested.
void RemoveAdsWindow::OnBuy(const std::string& id) {
    if (!Record(id)) return;
    IAPWaitWindow::ShowWindow();
    MyIAPManager::Instance().Purchase(id);
}

void RemoveAdsWindow::OnCloseTap() {
    CloseWindow();
    // The television leaves the set; at home, the home screen comes back.
    Send::SendMsg(SendType::ShowNoAds, Args(false));
    // Outside the Main state the home screen must stay shut, so closing the offer then brings
    // nothing back.
    if (GameStateMgr::Instance().curState == GameState::Main)
        WindowMgr::Instance().OpenWindow("MenuWindow");
}

void RemoveAdsWindow::OnRemoveAd(const MsgArgs&) {
    Refresh();
    RefreshTime();
}

void RemoveAdsWindow::OnLimitNotAd(const MsgArgs&) {
    Refresh();
    RefreshTime();
}

}  // namespace kerbside
