#pragma once
// A pack: the ordered list of what a purchase gives (coins, props, parking-spot unlocks), one
// class per reward type. AddProp hands the items out in order, then asks the prop buttons to
// show the new counts (MainBottomRefresh).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/base/game_enums.h"

namespace kerbside {

enum class PropEnum : int { Coin = 0, Prop = 1, Unlock = 2 };

struct PropItem {
    PropEnum Prop = PropEnum::Coin;
    PropTypeEnum Type = PropTypeEnum::Gold;
    int Value = 0;
    std::optional<std::string> IconImg;
};

class PropsBase {
public:
    virtual ~PropsBase() = default;
    const std::vector<PropItem>& Items() const { return items; }
    // Coins go to the balance, props to the stock, unlocks to the level being played (or are
    // held for the next one).
    void AddProp() const;

protected:
    std::vector<PropItem> items;
};

class PropBestValue : public PropsBase {
public:
    PropBestValue();
};
class PropFirstCharge : public PropsBase {
public:
    PropFirstCharge();
};
class PropLimitTime : public PropsBase {
public:
    PropLimitTime();
};
class PropNoAdsPlus : public PropsBase {
public:
    PropNoAdsPlus();
};
class PropPiggyBank : public PropsBase {
public:
    PropPiggyBank();
};
class PropReviveProp : public PropsBase {
public:
    PropReviveProp();
};
class PropUnlock : public PropsBase {
public:
    PropUnlock();
};

}  // namespace kerbside
