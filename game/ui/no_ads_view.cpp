#include "game/ui/no_ads_view.h"

#include "engine/core/log.h"
#include "game/store/my_ad_manager.h"
#include "game/store/my_iap_manager.h"
#include "game/store/no_ads_mgr.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/msg_tip_mini_window.h"
#include "game/ui/window_helpers.h"
#include "game/ui/window_mgr.h"

namespace kerbside {

void NoAdsView::Bind(engine::GameObject* node) {
    go = node;
    btnBuy = ui::Get<engine::Button>(node, "btnBuy");
    txtCount = ui::Get<engine::Text>(node, "btnBuy/txtCount");
    saleTip = ui::Node(node, "saleTip");
    txtSaleTip = ui::Get<engine::Text>(node, "saleTip/Text");
    btnBuySale = ui::Get<engine::Button>(node, "btnBuySale");
    txtSaleVal = ui::Get<engine::Text>(node, "btnBuySale/txtSaleVal");
    txtOrigin = ui::Get<engine::Text>(node, "btnBuySale/txtOrigin");
    txtSale = ui::Get<engine::Text>(node, "btnBuySale/txtSale");
    if (!node || !btnBuy || !txtCount)
        engine::Log::Error("[ui] NoAdsView: the card lacks btnBuy or its price");
    ui::Show(go, false);
}

void NoAdsView::InitBtn() {
    if (btnBuy && !buyListener) buyListener = btnBuy->AddListener([this] { OnBuy(false); });
    if (btnBuySale && !saleListener)
        saleListener = btnBuySale->AddListener([this] { OnBuy(true); });
}

void NoAdsView::ClearBtn() {
    if (btnBuy && buyListener) btnBuy->RemoveListener(buyListener);
    if (btnBuySale && saleListener) btnBuySale->RemoveListener(saleListener);
    buyListener = saleListener = 0;
}

void NoAdsView::SetData(const IAPData& product) {
    iapData = product;
    iapSaleData.reset();
    saleRow.reset();
    isSale = false;
    Refresh();
}

void NoAdsView::SetSaleData(const IAPData& product, const RefSale& sale) {
    iapData = product;
    saleRow = sale;
    isSale = sale.isOpen;
    iapSaleData.reset();
    for (const IAPData& p : MyIAPManager::Instance().GetIAPList())
        if (p.id == sale.saleID) iapSaleData = p;
    if (!iapSaleData) isSale = false;  // no twin to sell
    Refresh();
}

void NoAdsView::Refresh() {
    if (btnBuy) ui::Show(&btnBuy->gameObject(), !isSale);
    if (btnBuySale) ui::Show(&btnBuySale->gameObject(), isSale);
    ui::Show(saleTip, isSale);
    visible = false;
    if (!iapData) return;
    if (isSale && saleRow && iapSaleData) {
        Util::SetTextFormatArgs(txtSaleVal, "-{0}%", saleRow->saleVal);
        Util::SetTextFormatArgs(txtSaleTip, "-{0}%", saleRow->saleVal);
        if (txtOrigin) txtOrigin->SetText(iapData->PriceText());
        if (txtSale) txtSale->SetText(iapSaleData->PriceText());
    }
    if (txtCount) txtCount->SetText(iapData->PriceText());
    if (btnBuy) btnBuy->interactable = true;
    const RemoveADType kind = MyAdManager::Instance().GetRemoveADType();
    const bool running = NoAdsMgr::Instance().CanSkipAD();
    visible = true;
    const std::string& reward = iapData->rewardType;
    if (reward == "NoAds") {
        if (btnBuy) ui::Show(&btnBuy->gameObject(), !running && !isSale);
        if (btnBuySale) ui::Show(&btnBuySale->gameObject(), !running && isSale);
        visible = kind != RemoveADType::Plus;
    } else if (reward == "NoAdsPlus") {
        visible = !(kind == RemoveADType::NoAds && !NoAdsMgr::Instance().NoAdsThisTimeBuy);
        if (running) {
            Util::SetText(txtCount, "SellOut");
            if (btnBuySale) ui::Show(&btnBuySale->gameObject(), false);
            if (btnBuy) {
                ui::Show(&btnBuy->gameObject(), true);
                btnBuy->interactable = false;
            }
        }
    } else if (reward == "NoAdsMax") {
        if (kind == RemoveADType::Plus) {
            Util::SetText(txtCount, "SellOut");
            visible = false;
        }
    }
    ui::Show(go, visible);
}

bool NoAdsView::CanBuy() const {
    const bool plus = MyAdManager::Instance().GetRemoveADType() == RemoveADType::Plus;
    const bool ownedPlus =
        iapData && iapData->rewardType == "NoAdsPlus" && NoAdsMgr::Instance().CanSkipAD();
    return !plus && !ownedPlus;
}

void NoAdsView::OnBuy(bool sale) {
    if (!CanBuy()) {
        MsgTipMiniWindow::Instance().ShowTip("You already own this.");
        return;
    }
    const std::optional<IAPData>& product = sale ? iapSaleData : iapData;
    if (!product) return;
    const std::string reward = product->rewardType;
    IAPWaitWindow::ShowWindow([this, reward](bool ok) { OnPurchaseEnd(ok, reward); });
    MyIAPManager::Instance().Purchase(product->id);
}

void NoAdsView::OnPurchaseEnd(bool success, const std::string& rewardType) {
    // The pack's contents are shown in the reward window (it comes with the shop).
    if (success && rewardType == "NoAdsPlus") WindowMgr::Instance().OpenWindow("RewardWindow");
    Refresh();
}

}  // namespace kerbside
