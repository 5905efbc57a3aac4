#pragma once
// The shop's card of one ad-removal offer: the regular price button, or while the sale table runs
// a discount for it, the sale button with the full and the reduced price and the "-N%" tip.
// What it shows follows the player's removal: the 30-day card hides under a permanent removal
// and hides its buttons while a removal runs; the 30-day-plus-props card hides under a removal
// bought before this run, and shows "SellOut" on a button that takes no tap while one runs; the
// permanent card hides once it is owned. A tap on an offer the player already has shows "You
// already own this." instead of buying.
#include <functional>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace kerbside {

class RefSale;
struct IAPData;

// The time text of ad removal, as the offer and the shop show it: "Owned" under the permanent
// removal, the days and hh:mm:ss left while a 30-day removal runs, hidden otherwise.
void ShowNoAdsTime(engine::Text* txtTime);

class NoAdsView {
public:
    // Binds the card's widgets; the card starts hidden.
    explicit NoAdsView(engine::GameObject* card);
    ~NoAdsView();
    NoAdsView(const NoAdsView&) = delete;
    NoAdsView& operator=(const NoAdsView&) = delete;

    // The offer: its product, and the discounted twin with its sale row (or none).
    void SetData(const IAPData* product, const IAPData* saleProduct = nullptr,
                 const RefSale* saleRow = nullptr);
    void Refresh();
    // False (with the "already own" tip) for an offer the player has.
    bool CanBuy() const;
    // The regular or the sale button.
    void Buy(bool sale);

    bool IsShown() const { return ItemGO && ItemGO->ActiveSelf(); }
    const std::string& ProductId() const { return productId; }

    // After a bought 30-day-plus-props offer: the shop shows what the pack gave.
    std::function<void()> onPlusBought;

    engine::GameObject* ItemGO = nullptr;
    engine::Button* btnBuy = nullptr;
    engine::Text* txtCount = nullptr;
    engine::GameObject* saleTip = nullptr;
    engine::Text* txtSaleTip = nullptr;
    engine::Button* btnBuySale = nullptr;
    engine::Text* txtSaleVal = nullptr;
    engine::Text* txtOrigin = nullptr;
    engine::Text* txtSale = nullptr;

private:
    engine::ObjectRef self;
    std::string productId;
    std::string saleId;
    std::string rewardType;
    bool isSale = false;
    int saleVal = 0;
    int buyListener = 0;
    int saleListener = 0;
};

}  // namespace kerbside
