#pragma once
// An offer card of the shop's banner: the first-purchase pack (bought once ever) or the
// limited-time pack (once in the first two days of each weekly cycle, with the time left).
// A card sold out when the shop first shows it in a run stays hidden for the rest of the run;
// one bought during the run stays in view as "SellOut" until the next start.
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace kerbside {

struct IAPData;

class GiftView {
public:
    explicit GiftView(engine::GameObject* card);
    ~GiftView();
    GiftView(const GiftView&) = delete;
    GiftView& operator=(const GiftView&) = delete;

    void SetData(const IAPData* product);
    void Refresh();
    // Buys through the wait window; a success shows the pack.
    void Buy();

    bool IsShown() const { return ItemGO && ItemGO->ActiveSelf(); }
    bool SellOut() const { return sellOut; }
    // 0: not yet shown in this run; 1: first shown buyable; 2: first shown sold out.
    int ThisTimeBuy() const { return thisTimeBuy; }
    const std::string& ProductId() const { return productId; }

    engine::GameObject* ItemGO = nullptr;
    engine::Text* txtCount = nullptr;
    engine::Text* txtDes = nullptr;
    engine::Text* txtTime = nullptr;
    engine::Button* btnBuy = nullptr;
    engine::Button* btnBuySale = nullptr;

private:
    engine::ObjectRef self;
    std::string productId;
    std::string rewardType;
    bool sellOut = false;
    int thisTimeBuy = 0;
    int buyListener = 0;
};

}  // namespace kerbside
