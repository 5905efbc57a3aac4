#pragma once
// The revive pack offered on the fail panels: bought through the store, it revives the failed
// level on the spot (a spot, a free sort, more time for the ambulance) and brings coins and props.
// It shows the pack's price and what the revive does for this kind of failure. The purchase runs
// in the wait window; when the player closes it after a success, the level revives and the coins
// fly. The store grants the pack's contents itself; the revive is this offer's.
#include <optional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/base/game_enums.h"
#include "game/store/iap_data.h"

namespace kerbside {

class RoomInfo;

class ReviveGiftView {
public:
    static constexpr const char* HEART_IMG = "heart01";
    static constexpr const char* TIME_IMG = "time";
    static constexpr const char* REWARD_TYPE = "ReviveProp";
    static constexpr int FLY_COINS = 20;

    void Bind(engine::GameObject* node);
    void InitBtn();
    void ClearBtn();
    // The product sold and the failure it answers.
    void SetData(const IAPData& product, kerbside::FailType fail, const RoomInfo* room);
    void Refresh();
    void Show(bool show);
    bool IsShown() const;
    // The end of the purchase's wait.
    void OnPurchaseEnd(bool success);

    engine::GameObject* go = nullptr;
    engine::Text* txtCost = nullptr;
    engine::Text* txtDes = nullptr;
    engine::Button* btnBuy = nullptr;
    engine::UiImage* imgIcon = nullptr;
    std::optional<IAPData> iapData;
    kerbside::FailType failType = kerbside::FailType::Normal;

private:
    void OnBuy();
    int level = 0, subLv = 0, randomLv = 0, randomSubLv = 0, loopRound = 0;
    int buyListener = 0;
};

}  // namespace kerbside
