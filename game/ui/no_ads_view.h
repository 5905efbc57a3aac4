#pragma once
// An ad-removal offer card (the fail panels' last page, the shop): one product, optionally on
// sale (its discounted twin from the sale table), a buy button with the price, or the sale's
// button with both prices and the discount. What the player already owns decides what shows:
//   "NoAds"      (30 days)   shown unless the removal is permanent; no buy while a period runs
//   "NoAdsPlus"  (30 days and props)  hidden after a 30-day removal bought in an earlier run;
//                             while a period runs it reads "SellOut" and cannot be bought
//   "NoAdsMax"   (permanent) hidden, "SellOut", once the removal is permanent
// A tap on an offer the player owns says so ("You already own this.") and buys nothing.
#include <optional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/data/ref_sale.h"
#include "game/store/iap_data.h"

namespace kerbside {

class NoAdsView {
public:
    void Bind(engine::GameObject* node);
    void InitBtn();
    void ClearBtn();
    void SetData(const IAPData& product);
    void SetSaleData(const IAPData& product, const RefSale& sale);
    void Refresh();
    // Whether the card's own rules let it show (the screen adds its own).
    bool Visible() const { return visible; }
    // The player may buy it (else the tip that it is owned).
    bool CanBuy() const;

    engine::GameObject* go = nullptr;
    std::optional<IAPData> iapData;
    std::optional<IAPData> iapSaleData;
    std::optional<RefSale> saleRow;
    bool isSale = false;

private:
    void OnBuy(bool sale);
    void OnPurchaseEnd(bool success, const std::string& rewardType);
    engine::Button* btnBuy = nullptr;
    engine::Text* txtCount = nullptr;
    engine::GameObject* saleTip = nullptr;
    engine::Text* txtSaleTip = nullptr;
    engine::Button* btnBuySale = nullptr;
    engine::Text* txtSaleVal = nullptr;
    engine::Text* txtOrigin = nullptr;
    engine::Text* txtSale = nullptr;
    bool visible = false;
    int buyListener = 0, saleListener = 0;
};

}  // namespace kerbside
