/*
 * Fills the banner's three offer cards from the product list and keeps the carousel's page count
 * equal to the cards on show. The constructor binds the cards and tolerates missing ones, so the
 * later steps test each pointer. Refresh and OnLimitTime follow the same order: update the cards,
 * count them, show or hide the group, force the layout, then hand the count to the snap.
 */
#include "game/ui/banner_panel.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/ui_system.h"
#include "game/data/ref_sale.h"
#include "game/store/iap_data.h"
#include "game/store/my_iap_manager.h"
#include "game/store/prop_mgr.h"
#include "game/ui/reward_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

BannerPanel::BannerPanel(engine::GameObject* group, std::shared_ptr<engine::SceneTemplate> dot)
    : groupGO(group), dotTemplate(std::move(dot)) {
    scroll = ui::Get<engine::ScrollRect>(group, "Scroll View");
    const std::string content = CONTENT;
    if (engine::GameObject* card = ui::Node(group, content + "/NoAdsPlus")) {
        noAdsPlus = std::make_unique<NoAdsView>(card);
        // The pack is looked up at the moment of purchase; when PropMgr has none, no reward window
        // opens.
        noAdsPlus->onPlusBought = [] {
            if (auto pack = PropMgr::Instance().GetPropList("NoAdsPlus"))
                RewardWindow::ShowRewards(*pack);
        };
    }
    if (engine::GameObject* card = ui::Node(group, content + "/FirstPurchasePack"))
        firstPack = std::make_unique<GiftView>(card);
    if (engine::GameObject* card = ui::Node(group, content + "/LimitedTimeOffer"))
        limitPack = std::make_unique<GiftView>(card);
    engine::GameObject* parent = ui::Node(group, "NodeRoot/NodeTips");
    dotParent = parent ? &parent->transform() : nullptr;
    // The authored dot is the look of every dot; the copies are the dots.
    ui::Show(ui::Node(group, "NodeRoot/NodeTip"), false);
    if (!scroll || !noAdsPlus || !firstPack || !limitPack || !dotParent)
        engine::Log::Error("[ui] BannerPanel: the banner lacks its scroll, a card or the dots");
    snap.Bind(scroll);
}

BannerPanel::~BannerPanel() {
    // The registration holds this panel's address, so it must not outlive the panel.
    ClearMsg();
}

// Each missing or hidden card adds 0, so the result runs from 0 to 3.
int BannerPanel::VisibleCards() const {
    return int(noAdsPlus && noAdsPlus->IsShown()) + int(firstPack && firstPack->IsShown()) +
           int(limitPack && limitPack->IsShown());
}

void BannerPanel::Refresh(bool toLast) {
    const RefSale* sale = RefSale::GetRef("NoAdsPlus");
    const IAPData* plus = nullptr;
    const IAPData* plusSale = nullptr;
    for (const IAPData& p : MyIAPManager::Instance().GetIAPList()) {
        if (p.rewardType == "NoAdsPlus") {
            // The product named by the sale's saleID is the sale offer, and the first other
            // NoAdsPlus product is the regular one. If products A and B are listed and saleID is
            // B, plus is A and plusSale is B.
            if (sale && sale->saleID == p.id)
                plusSale = &p;
            else if (!plus)
                plus = &p;
        } else if (p.rewardType == "FirstCharge" && firstPack) {
            firstPack->SetData(&p);
        } else if (p.rewardType == "LimitTime" && limitPack) {
            limitPack->SetData(&p);
        }
    }
    // The sale goes along only when its product was found, so the card never gets sale data
    // without a product to sell.
    if (noAdsPlus) noAdsPlus->SetData(plus, plusSale, plusSale ? sale : nullptr);
    const int n = VisibleCards();
    ui::Show(groupGO, n > 0);
    // The cards' positions come from the content's layout, which must see the hidden ones gone.
    engine::UiSystem::Get().ForceLayout();
    snap.SetData(n, dotTemplate, dotParent, toLast);
}

void BannerPanel::OnLimitTime(const MsgArgs&) {
    if (!limitPack) return;
    const bool before = limitPack->IsShown();
    limitPack->Refresh();
    // The message can come every second while the offer is unbought, so the layout and paging are
    // redone only when the card appeared or vanished.
    if (limitPack->IsShown() == before) return;
    const int n = VisibleCards();
    ui::Show(groupGO, n > 0);
    engine::UiSystem::Get().ForceLayout();
    snap.Refesh(n);
}

void BannerPanel::InitMsg() {
    // The flag makes repeated calls harmless and lets the destructor call ClearMsg whether or not
    // the panel was listening.
    if (listening) return;
    listening = true;
    Send::RegisterMsg(SendType::LimitTimeMsg, this, &BannerPanel::OnLimitTime);
}

void BannerPanel::ClearMsg() {
    if (!listening) return;
    listening = false;
    Send::UnregisterMsg(SendType::LimitTimeMsg, this, &BannerPanel::OnLimitTime);
}

void BannerPanel::RefeshFitter() {
    engine::UiSystem::Get().ForceLayout();
}

}  // namespace kerbside
