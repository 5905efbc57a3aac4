/*
 * Feeds the ad-removal cards from the purchase list and the sale table and keeps their time text
 * current. Refresh picks the products and hands them to the cards, while RefreshLimit redraws what
 * the cards already hold, which is all the LimitNotAdMsg handler needs. InitMsg and ClearMsg share
 * the listening flag, so repeated calls register or unregister once, and the destructor ends the
 * registration made with this pointer.
 */
#include "game/ui/no_ads_panel.h"

#include "engine/ui/ui_system.h"
#include "game/data/ref_sale.h"
#include "game/store/iap_data.h"
#include "game/store/my_ad_manager.h"
#include "game/store/my_iap_manager.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

NoAdsPanel::NoAdsPanel(engine::GameObject* group) : groupGO(group) {
    if (engine::GameObject* card = ui::Node(group, "plane/NoAds"))
        noAds = std::make_unique<NoAdsView>(card);
    if (engine::GameObject* card = ui::Node(group, "plane/NoAdsMax"))
        noAdsMax = std::make_unique<NoAdsView>(card);
    txtTime = ui::Get<engine::Text>(group, "plane/NoAds/txtTime");
}

NoAdsPanel::~NoAdsPanel() {
    ClearMsg();
}

void NoAdsPanel::Refresh() {
    const bool plus = MyAdManager::Instance().GetRemoveADType() == RemoveADType::Plus;
    ui::Show(groupGO, !plus);
    if (plus) return;
    const RefSale* sale = RefSale::GetRef("NoAds");
    const IAPData* regular = nullptr;
    const IAPData* discounted = nullptr;
    for (const IAPData& p : MyIAPManager::Instance().GetIAPList()) {
        if (p.rewardType == "NoAds") {
            // The NoAds product whose id equals the sale row's saleID becomes the discount; the
            // first other one becomes the regular offer, and further ones are ignored.
            if (sale && sale->saleID == p.id)
                discounted = &p;
            else if (!regular)
                regular = &p;
        } else if (p.rewardType == "NoAdsMax" && noAdsMax) {
            noAdsMax->SetData(&p);
        }
    }
    // The sale row goes along only if its product was found in the list, so the card gets no sale
    // without a reduced price.
    if (noAds) noAds->SetData(regular, discounted, discounted ? sale : nullptr);
    RefreshLimitTime();
}

void NoAdsPanel::RefreshLimit() {
    if (noAds) noAds->Refresh();
    RefreshLimitTime();
}

void NoAdsPanel::RefreshLimitTime() {
    ShowNoAdsTime(txtTime);
}

void NoAdsPanel::InitMsg() {
    if (listening) return;
    listening = true;
    Send::RegisterMsg(SendType::LimitNotAdMsg, this, &NoAdsPanel::OnLimitNotAd);
}

void NoAdsPanel::ClearMsg() {
    if (!listening) return;
    listening = false;
    Send::UnregisterMsg(SendType::LimitNotAdMsg, this, &NoAdsPanel::OnLimitNotAd);
}

void NoAdsPanel::RefeshFitter() {
    // Layout groups place and size their children at every pass; one now shows the change at
    // once instead of on the next frame.
    engine::UiSystem::Get().ForceLayout();
}

}  // namespace kerbside
