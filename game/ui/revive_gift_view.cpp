/*
 * Sells the revive pack on a fail panel and turns a successful purchase into a revive. SetData
 * stores the product, the kind of failure and the level numbers, and Refresh draws price, text and
 * icon from them. A tap opens the wait window with a callback and starts the purchase; the
 * callback ends in OnPurchaseEnd, which sends the coin and revive messages and records the sale.
 * Bind comes first, since the other methods work on the nodes it finds.
 */
#include "game/ui/revive_gift_view.h"

#include "engine/core/log.h"
#include "game/analytics/my_event_manager.h"
#include "game/base/send.h"
#include "game/level/model/room_info.h"
#include "game/services/util.h"
#include "game/store/my_iap_manager.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

void ReviveGiftView::Bind(engine::GameObject* node) {
    go = node;
    txtCost = ui::Get<engine::Text>(node, "btnBuy/txtCount");
    txtDes = ui::Get<engine::Text>(node, "txtDes");
    btnBuy = ui::Get<engine::Button>(node, "btnBuy");
    imgIcon = ui::Get<engine::UiImage>(node, "Root/imgIcon");
    if (!node || !btnBuy || !txtDes)
        engine::Log::Error("[ui] GameOverWindow: the revive pack lacks btnBuy or txtDes");
    // The pack starts hidden; its owner shows it when there is something to sell.
    Show(false);
}

void ReviveGiftView::InitBtn() {
    // A zero id means not hooked, so repeated calls keep a single listener and one tap starts one
    // purchase.
    if (btnBuy && !buyListener) buyListener = btnBuy->AddListener([this] { OnBuy(); });
}

void ReviveGiftView::ClearBtn() {
    if (btnBuy && buyListener) btnBuy->RemoveListener(buyListener);
    buyListener = 0;
}

// The product and the level numbers are copied, so neither the catalogue record nor the room has
// to outlive this call. With a null room the numbers of the previous call stay, or 0 if there was
// none.
void ReviveGiftView::SetData(const IAPData& product, kerbside::FailType fail,
                             const RoomInfo* room) {
    iapData = product;
    failType = fail;
    if (room) {
        level = room->Level;
        subLv = room->SubLv;
        randomLv = room->RandomLv;
        randomSubLv = room->RandomSubLv;
        loopRound = room->LoopRound;
    }
    Refresh();
}

void ReviveGiftView::Refresh() {
    if (!iapData) return;
    if (txtCost) txtCost->SetText(iapData->PriceText());
    // Any failure other than Ambulance and CarAccident gets the parking spot text. The level fills
    // the placeholders: level 12 and subLv 2 read as "Level 12-2".
    const char* key =
        failType == kerbside::FailType::Ambulance
            ? "Respawn in Level {0}-{1}, no level restart needed! Restore the ambulance's rescue "
              "time."
        : failType == kerbside::FailType::CarAccident
            ? "Respawn in Level {0}-{1}, no level restart needed! Treat accident victims."
            : "Respawn in Level {0}-{1}, no level restart needed! Unlock a parking spot and "
              "rearrange passengers.";
    Util::SetTextFormatArgs(txtDes, key, level, subLv);
    if (imgIcon)
        imgIcon->SetSprite("UI", failType == kerbside::FailType::Ambulance ? TIME_IMG : HEART_IMG);
}

void ReviveGiftView::Show(bool show) {
    ui::Show(go, show);
}

bool ReviveGiftView::IsShown() const {
    return go && go->ActiveInHierarchy();
}

// Until SetData has given a product there is nothing to buy and the tap does nothing. The callback
// holds this view, so the view must still exist when the wait ends.
void ReviveGiftView::OnBuy() {
    if (!iapData) return;
    IAPWaitWindow::ShowWindow([this](bool success) { OnPurchaseEnd(success); });
    MyIAPManager::Instance().Purchase(iapData->id);
}

void ReviveGiftView::OnPurchaseEnd(bool success) {
    // A failed purchase changes nothing, and neither does a product of another reward type: only a
    // ReviveProp pack may revive the level.
    if (!success || !iapData || iapData->rewardType != REWARD_TYPE) return;
    Send::SendMsg(SendType::ShowFlyCoin,
                  Args(CurrencyType::Gold, ui::ScreenCentre(go), FLY_COINS, false));
    // The level revives and closes the failure screen (a level already left hears nothing).
    Send::SendMsg(SendType::ReviveEvent, Args(ReviveType::IapProp, PropTypeEnum::Sort));
    // The report uses the numbers stored by SetData, so it does not depend on what the revive
    // message has done to the level by now.
    MyEventManager::Instance().LevelIapHandle(level, subLv, iapData->rewardType, randomLv,
                                              randomSubLv, loopRound);
}

}  // namespace kerbside
