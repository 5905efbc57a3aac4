/*
 * Defines what each pack holds and pays it out. The constructors fill items, and the shared
 * AddProp walks that list, sending coins to CurrencyMgr and props and unlocks to PropStock.
 * Building a pack changes no balance; only AddProp does.
 */
#include "game/store/props_base.h"

#include "engine/core/log.h"
#include "game/base/send.h"
#include "game/data/prop_stock.h"
#include "game/store/currency_mgr.h"

namespace kerbside {
namespace {

PropItem Coins(int value) {
    return {PropEnum::Coin, PropTypeEnum::Gold, value, std::string("coin")};
}

PropItem Props(PropTypeEnum type, int value, bool icon = true) {
    std::optional<std::string> sprite;
    // Without an icon the sprite stays nullopt. Any type other than VIP and Sort gets "sx_01",
    // which in these packs means Refesh.
    if (icon)
        sprite = type == PropTypeEnum::VIP    ? "vip_01"
                 : type == PropTypeEnum::Sort ? "px_01"
                                              : "sx_01";
    return {PropEnum::Prop, type, value, sprite};
}

}  // namespace

// Does not empty the list, so a second call on the same pack pays everything again.
void PropsBase::AddProp() const {
    for (const PropItem& item : items) {
        switch (item.Prop) {
            case PropEnum::Coin:
                // A coin entry of any type but Gold is passed over without a message.
                if (item.Type == PropTypeEnum::Gold) CurrencyMgr::Instance().AddCoin(item.Value);
                break;
            case PropEnum::Prop:
                PropStock::Instance().Change(item.Type, item.Value);
                break;
            case PropEnum::Unlock:
                // Held first: the level being played takes them at once, otherwise the next one.
                PropStock::Instance().AddHeldUnlocks(item.Value);
                // Carries the amount just added, not the total held.
                Send::SendMsg(SendType::IapUseUnlock, Args(item.Value));
                break;
        }
    }
    // Sent once after the loop, so a listener sees the whole pack applied.
    Send::SendMsg(SendType::MainBottomRefresh);
}

PropBestValue::PropBestValue() {
    items = {Coins(1000), Props(PropTypeEnum::VIP, 10), Props(PropTypeEnum::Refesh, 10),
             Props(PropTypeEnum::Sort, 10)};
}

PropFirstCharge::PropFirstCharge() {
    items = {Coins(300), Props(PropTypeEnum::VIP, 3), Props(PropTypeEnum::Refesh, 3),
             Props(PropTypeEnum::Sort, 3)};
}

PropLimitTime::PropLimitTime() {
    items = {Coins(150), Props(PropTypeEnum::VIP, 3), Props(PropTypeEnum::Refesh, 3),
             Props(PropTypeEnum::Sort, 3)};
}

PropNoAdsPlus::PropNoAdsPlus() {
    // Only the goods are listed here; the 30 days without adverts come from GrantNoAds.
    items = {Coins(250), Props(PropTypeEnum::VIP, 3), Props(PropTypeEnum::Refesh, 5),
             Props(PropTypeEnum::Sort, 2)};
}

PropPiggyBank::PropPiggyBank() {
    items = {Coins(200), Props(PropTypeEnum::Refesh, 3), Props(PropTypeEnum::Sort, 3)};
}

PropReviveProp::PropReviveProp() {
    // Written out because Coins would set the "coin" sprite; passing false keeps the props without
    // one as well.
    items = {{PropEnum::Coin, PropTypeEnum::Gold, 350, std::nullopt},
             Props(PropTypeEnum::VIP, 1, false),
             Props(PropTypeEnum::Refesh, 1, false),
             Props(PropTypeEnum::Sort, 1, false)};
}

PropUnlock::PropUnlock() {
    // One purchase gives three unlocks, while Grant raises the shop's unlock count by one.
    items = {{PropEnum::Unlock, PropTypeEnum::Unlock, 3, std::nullopt}};
}

}  // namespace kerbside
