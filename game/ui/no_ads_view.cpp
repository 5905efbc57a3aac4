/*
 * Draws one ad-removal offer and starts its purchase. SetData copies ids, reward type and sale
 * value out of the records, and Refresh looks the products up again by id, so the card holds no
 * product pointer between calls. Refresh sets the buttons twice: first by sale alone, then by
 * reward type and the removal the player has. A tap goes through Buy, which asks CanBuy, opens the
 * wait window and then passes the id to the purchase manager.
 */
#include "game/ui/no_ads_view.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/base/date_time.h"
#include "game/data/ref_language.h"
#include "game/data/ref_sale.h"
#include "game/store/iap_data.h"
#include "game/store/my_ad_manager.h"
#include "game/store/my_iap_manager.h"
#include "game/store/no_ads_mgr.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/msg_tip_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

namespace {
const IAPData* Record(const std::string& id) {
    return id.empty() ? nullptr : MyIAPManager::Instance().GetIAPData(id);
}
}  // namespace

void ShowNoAdsTime(engine::Text* txtTime) {
    if (!txtTime) return;
    const bool plus = MyAdManager::Instance().GetRemoveADType() == RemoveADType::Plus;
    const int64_t left = NoAdsMgr::Instance().GetLimitTime();
    ui::Show(&txtTime->gameObject(), plus || NoAdsMgr::Instance().CanSkipAD());
    if (plus) {
        Util::SetText(txtTime, "Owned");
    } else if (left >= 0) {
        // "29 days, 23:59:41" after a line break.
        const std::string rest =
            fmt::format("{} {}, {}", left / 86400, RefLanguage::GetValue("days"),
                        FormatClockSpan(left % 86400));
        // With left = 2591981 the division gives 29 days and leaves 86381 seconds, which is
        // 23:59:41. The line break goes in as {0} and the rest as {1}.
        Util::SetTextFormat(txtTime, "Current valid time:{0}{1}", {"\n", rest});
    }
}

NoAdsView::NoAdsView(engine::GameObject* card) : ItemGO(card), self(card) {
    btnBuy = ui::Get<engine::Button>(card, "btnBuy");
    txtCount = ui::Get<engine::Text>(card, "btnBuy/txtCount");
    saleTip = ui::Node(card, "saleTip");
    txtSaleTip = ui::Get<engine::Text>(card, "saleTip/Text");
    btnBuySale = ui::Get<engine::Button>(card, "btnBuySale");
    txtSaleVal = ui::Get<engine::Text>(card, "btnBuySale/txtSaleVal");
    txtOrigin = ui::Get<engine::Text>(card, "btnBuySale/txtOrigin");
    txtSale = ui::Get<engine::Text>(card, "btnBuySale/txtSale");
    if (!btnBuy || !btnBuySale || !saleTip)
        engine::Log::Error("[ui] NoAdsView: the card lacks btnBuy, btnBuySale or saleTip");
    if (btnBuy) buyListener = btnBuy->AddListener([this] { Buy(false); });
    if (btnBuySale) saleListener = btnBuySale->AddListener([this] { Buy(true); });
    // The card stays hidden until a Refresh finds the record of its product.
    ui::Show(ItemGO, false);
}

NoAdsView::~NoAdsView() {
    // The card may outlive its scene object (a scene torn down first).
    if (!self.Get()) return;
    // The button pointers are raw and belong to the card, so they may be touched only after self
    // has proved it still exists. A listener value of 0 means none was added.
    if (btnBuy && buyListener) btnBuy->RemoveListener(buyListener);
    if (btnBuySale && saleListener) btnBuySale->RemoveListener(saleListener);
}

void NoAdsView::SetData(const IAPData* product, const IAPData* saleProduct,
                        const RefSale* saleRow) {
    productId = product ? product->id : std::string();
    rewardType = product ? product->rewardType : std::string();
    saleId = saleProduct ? saleProduct->id : std::string();
    // A sale needs the row, its isOpen flag and the discounted product together. saleVal may be
    // filled without a sale, because Refresh reads it only under isSale.
    isSale = saleRow && saleRow->isOpen && saleProduct;
    saleVal = saleRow ? saleRow->saleVal : 0;
    Refresh();
}

void NoAdsView::Refresh() {
    if (btnBuy) ui::Show(&btnBuy->gameObject(), !isSale);
    if (btnBuySale) ui::Show(&btnBuySale->gameObject(), isSale);
    ui::Show(saleTip, isSale);
    const IAPData* product = Record(productId);
    // Without a record the method leaves before ItemGO is touched, so the card keeps the
    // visibility it had.
    if (!product) return;
    // Undoes the lock that the NoAdsPlus branch below may have set in an earlier refresh.
    if (btnBuy) btnBuy->interactable = true;
    if (isSale) {
        Util::SetTextFormatArgs(txtSaleTip, "-{0}%", saleVal);
        Util::SetTextFormatArgs(txtSaleVal, "-{0}%", saleVal);
        Util::SetText(txtOrigin, product->desc);
        if (const IAPData* sale = Record(saleId)) Util::SetText(txtSale, sale->desc);
    }
    Util::SetText(txtCount, product->PriceText());

    const RemoveADType kind = MyAdManager::Instance().GetRemoveADType();
    const bool running = NoAdsMgr::Instance().CanSkipAD();
    bool shown = true;
    if (rewardType == "NoAds") {
        // Repeats the choice between the two buttons made above, now with a running removal hiding
        // both. The card itself can stay up without them.
        if (btnBuy) ui::Show(&btnBuy->gameObject(), !running && !isSale);
        if (btnBuySale) ui::Show(&btnBuySale->gameObject(), !running && isSale);
        shown = kind != RemoveADType::Plus;
    } else if (rewardType == "NoAdsPlus") {
        // A NoAds removal hides this card unless NoAdsThisTimeBuy is set; with the flag set the
        // card stays up and the running check below marks it sold out.
        shown = !(kind == RemoveADType::NoAds && !NoAdsMgr::Instance().NoAdsThisTimeBuy);
        if (running) {
            Util::SetText(txtCount, "SellOut");
            // The sold-out text sits on the regular button, so that one is shown even during a
            // sale and the sale button gives way to it.
            if (btnBuySale) ui::Show(&btnBuySale->gameObject(), false);
            if (btnBuy) {
                ui::Show(&btnBuy->gameObject(), true);
                btnBuy->interactable = false;
            }
        }
    } else if (rewardType == "NoAdsMax") {
        if (kind == RemoveADType::Plus) {
            Util::SetText(txtCount, "SellOut");
            shown = false;
        }
    }
    ui::Show(ItemGO, shown);
}

bool NoAdsView::CanBuy() const {
    const bool plus = MyAdManager::Instance().GetRemoveADType() == RemoveADType::Plus;
    if (plus || (rewardType == "NoAdsPlus" && NoAdsMgr::Instance().CanSkipAD())) {
        MsgTipWindow::Instance().ShowTip("You already own this.");
        return false;
    }
    return true;
}

void NoAdsView::Buy(bool sale) {
    if (!CanBuy()) return;
    const std::string& id = sale ? saleId : productId;
    // saleId is empty when no discounted product was set, and the lookup then fails here, before a
    // wait window is opened.
    if (!Record(id)) return;
    // The hook is taken along: the wait window may close after the card has gone.
    std::function<void()> plusBought = rewardType == "NoAdsPlus" ? onPlusBought : nullptr;
    IAPWaitWindow::ShowWindow([plusBought](bool ok) {
        if (ok && plusBought) plusBought();
    });
    // Comes after ShowWindow, so the result callback is in place before the purchase starts.
    MyIAPManager::Instance().Purchase(id);
}

}  // namespace kerbside
