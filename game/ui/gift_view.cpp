/*
 * Sells one gift product on a shop card and keeps its sold-out state current. SetData stores the
 * product's id and reward type and calls Refresh, which looks the product up afresh, sets the
 * price, the countdown and the button, and decides whether the card shows. Buy refuses a sold-out
 * or unknown product, opens the wait window and then starts the purchase.
 */
#include "game/ui/gift_view.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/store/charge_info.h"
#include "game/store/iap_data.h"
#include "game/store/my_iap_manager.h"
#include "game/store/prop_mgr.h"
#include "game/store/shop_mgr.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/reward_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

GiftView::GiftView(engine::GameObject* card) : ItemGO(card), self(card) {
    txtCount = ui::Get<engine::Text>(card, "btnBuy/txtCount");
    txtDes = ui::Get<engine::Text>(card, "txtDes");
    txtTime = ui::Get<engine::Text>(card, "txtTime");
    btnBuy = ui::Get<engine::Button>(card, "btnBuy");
    btnBuySale = ui::Get<engine::Button>(card, "btnBuySale");
    if (!btnBuy || !txtCount) engine::Log::Error("[ui] GiftView: the card lacks btnBuy/txtCount");
    if (btnBuy) buyListener = btnBuy->AddListener([this] { Buy(); });
    if (btnBuySale) ui::Show(&btnBuySale->gameObject(), false);
}

GiftView::~GiftView() {
    if (self.Get() && btnBuy && buyListener) btnBuy->RemoveListener(buyListener);
}

void GiftView::SetData(const IAPData* product) {
    productId = product ? product->id : std::string();
    rewardType = product ? product->rewardType : std::string();
    Refresh();
}

void GiftView::Refresh() {
    const IAPData* product =
        productId.empty() ? nullptr : MyIAPManager::Instance().GetIAPData(productId);
    if (!product) return;
    Util::SetText(txtCount, product->PriceText());
    ShopMgr& shop = ShopMgr::Instance();
    const bool limited = rewardType == "LimitTime";
    if (rewardType == "FirstCharge") sellOut = !shop.CheckFirstCharge(productId);
    if (limited) {
        const ChargeInfo info = shop.GetChargeInfo(productId);
        // For a limited bundle the charge record decides both whether it can be bought and the
        // time left; 172752 seconds give the clock in the example above.
        sellOut = !info.CheckCanBuy();
        // Whole hours, then minutes and seconds: "47:59:12".
        const int64_t left = info.GetLastTime();
        const std::string clock =
            fmt::format("{}:{:02}:{:02}", left / 3600, left % 3600 / 60, left % 60);
        Util::SetTextFormat(txtTime, "Bundle time remaining:{0}{1}", {"\n", clock});
    }
    if (txtTime) ui::Show(&txtTime->gameObject(), limited && !sellOut);
    // Fixed at the first refresh that finds a product: 1 if it was on sale, 2 if already sold out.
    // A gift bought while on view thus stays as "SellOut" with a dead button, while one sold out
    // from the start is hidden.
    if (thisTimeBuy == 0) thisTimeBuy = sellOut ? 2 : 1;
    if (sellOut) Util::SetText(txtCount, "SellOut");
    if (btnBuy) btnBuy->interactable = !sellOut;
    ui::Show(ItemGO, !(sellOut && thisTimeBuy == 2));
}

void GiftView::Buy() {
    if (sellOut || productId.empty() || !MyIAPManager::Instance().GetIAPData(productId)) return;
    // Copied so that the callback needs nothing from this view, which may be gone when the
    // purchase ends.
    const std::string type = rewardType;
    IAPWaitWindow::ShowWindow([type](bool ok) {
        if (!ok) return;
        if (auto pack = PropMgr::Instance().GetPropList(type)) RewardWindow::ShowRewards(*pack);
    });
    MyIAPManager::Instance().Purchase(productId);
}

}  // namespace kerbside
