/*
 * Fills the shop's coin tiles and handles their taps. The base constructor finds the widgets and
 * sends both buttons to the virtual OnClick, while each Refresh redraws its tile from the
 * managers' current values. A paid tile hands over to the store and shows its coins when the
 * callback reports success; the free tile adds its coins itself and redraws at once.
 */
#include "game/ui/shop_item_view.h"

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/base/send.h"
#include "game/store/currency_mgr.h"
#include "game/store/iap_data.h"
#include "game/store/my_iap_manager.h"
#include "game/store/shop_mgr.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/msg_tip_window.h"
#include "game/ui/reward_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

// Both listeners capture this, so the view must stay at one address and take them off again in its
// destructor.
GroupItemView::GroupItemView(engine::GameObject* item) : ItemGO(item), self(item) {
    imgBG = ui::Get<engine::UiImage>(item, "BG");
    btnBG = ui::Get<engine::Button>(item, "BG");
    txtQuantity = ui::Get<engine::Text>(item, "BG/coin_quantity");
    imgCoin = ui::Get<engine::UiImage>(item, "BG/coin");
    txtUSD = ui::Get<engine::Text>(item, "BG/USD");
    btnFree = ui::Get<engine::Button>(item, "BG/btnFree");
    doubleTR = ui::Node(item, "Double");
    tipTR = ui::Node(item, "BG/tip");
    if (!btnBG || !txtQuantity || !txtUSD || !btnFree)
        engine::Log::Error(
            "[ui] ShopWindow: a coin tile lacks BG, its amount, price or free button");
    if (btnBG) bgListener = btnBG->AddListener([this] { OnClick(); });
    if (btnFree) freeListener = btnFree->AddListener([this] { OnClick(); });
}

// The buttons are touched only while self still resolves to the tile's object; if the tile went
// first, their pointers are no longer usable.
GroupItemView::~GroupItemView() {
    if (!self.Get()) return;
    if (btnBG && bgListener) btnBG->RemoveListener(bgListener);
    if (btnFree && freeListener) btnFree->RemoveListener(freeListener);
}

void GroupItemView::SetIcon(const std::string& sprite) {
    if (imgCoin && !sprite.empty()) imgCoin->SetSprite("UI", sprite);
}

// Only the id is kept. Refresh and OnClick look the product up again, so the reference need not
// outlive this call.
IAPView::IAPView(engine::GameObject* item, const IAPData& product)
    : GroupItemView(item), productId(product.id) {
    SetIcon(product.iconStr);
}

// If the product is no longer found, the amount, price and badge stay as last drawn.
void IAPView::Refresh() {
    ui::Show(tipTR, false);
    if (btnFree) ui::Show(&btnFree->gameObject(), false);
    if (txtUSD) ui::Show(&txtUSD->gameObject(), true);
    const IAPData* product = MyIAPManager::Instance().GetIAPData(productId);
    if (!product) return;
    Util::SetTextFormatArgs(txtQuantity, "{0}", product->rewardNum);
    Util::SetText(txtUSD, product->PriceText());
    ui::Show(doubleTR, ShopMgr::Instance().CheckIsDouble(productId));
    if (btnBG) btnBG->interactable = true;
}

void IAPView::OnClick() {
    const IAPData* product = MyIAPManager::Instance().GetIAPData(productId);
    if (!product) return;
    // The badge is read before buying: the purchase itself ends the doubling.
    isDouble = ShopMgr::Instance().CheckIsDouble(productId);
    // A pack of 700 shows 1400 while doubled and 700 otherwise. This figure is for the reward
    // window only; nothing is granted here.
    const int coins = product->rewardNum * (isDouble ? 2 : 1);
    isDouble = false;
    // The callback holds copies and not this, so it can still run after the tile is gone.
    const std::string icon = rewardIcon;
    IAPWaitWindow::ShowWindow([icon, coins](bool ok) {
        if (ok) RewardWindow::ShowRewards({{icon, coins}});
    });
    MyIAPManager::Instance().Purchase(productId);
}

FreeView::FreeView(engine::GameObject* item) : GroupItemView(item) {
    SetIcon(iconStr);
}

void FreeView::Refresh() {
    const bool claimable = ShopMgr::Instance().FreeCoinLimit() <= 0;
    ui::Show(ItemGO, true);
    Util::SetTextFormatArgs(txtQuantity, "{0}", coinNum);
    if (txtUSD) ui::Show(&txtUSD->gameObject(), false);
    ui::Show(doubleTR, false);
    if (btnFree) ui::Show(&btnFree->gameObject(), true);
    // Only the background button is switched off after a claim. The free button still reaches
    // OnClick, which then shows the tip.
    if (btnBG) btnBG->interactable = claimable;
    ui::Show(tipTR, claimable);
}

void FreeView::OnClick() {
    ShopMgr& shop = ShopMgr::Instance();
    if (shop.FreeCoinLimit() > 0) {
        MsgTipWindow::Instance().ShowTip("Claimed today, come back tomorrow");
        return;
    }
    {
        // The day's claim and its coins are stored together or not at all.
        engine::PrefBatch batch;
        // On a first claim the count goes from 0 to 1, so the Refresh below finds the gift taken
        // and hides the dot.
        shop.SetFreeCoinLimit(shop.FreeCoinLimit() + 1);
        CurrencyMgr::Instance().AddCoin(coinNum);
    }
    RewardWindow::ShowRewards({{rewardIcon, coinNum}});
    Refresh();
    Send::SendMsg(SendType::RefreshMenuTip);
}

}  // namespace kerbside
