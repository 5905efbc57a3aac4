#pragma once
// One tile of the shop's coin group: a coin pack for money (IAPView) or the daily free gift
// (FreeView). Both are copies of the group's hidden item template, with the same widgets: the
// tile's background (also its button), the amount, the icon, the price, the free button, the
// "double" badge and the notification dot.
#include <functional>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace kerbside {

struct IAPData;

class GroupItemView {
public:
    explicit GroupItemView(engine::GameObject* item);
    virtual ~GroupItemView();
    GroupItemView(const GroupItemView&) = delete;
    GroupItemView& operator=(const GroupItemView&) = delete;

    virtual void Refresh() = 0;
    virtual void OnClick() = 0;
    void SetIcon(const std::string& sprite);

    engine::GameObject* ItemGO = nullptr;
    engine::UiImage* imgBG = nullptr;
    engine::Button* btnBG = nullptr;
    engine::Text* txtQuantity = nullptr;
    engine::UiImage* imgCoin = nullptr;
    engine::Text* txtUSD = nullptr;
    engine::Button* btnFree = nullptr;
    engine::GameObject* doubleTR = nullptr;
    engine::GameObject* tipTR = nullptr;

private:
    engine::ObjectRef self;
    int bgListener = 0;
    int freeListener = 0;
};

// A coin pack: its amount, its price and, while the store pays it double, the badge.
class IAPView : public GroupItemView {
public:
    IAPView(engine::GameObject* item, const IAPData& product);
    void Refresh() override;
    // Buys through the wait window; a success shows the coins it gave.
    void OnClick() override;
    const std::string& ProductId() const { return productId; }

    std::string rewardIcon = "coin";
    bool isDouble = false;

private:
    std::string productId;
};

// Ten coins once per calendar day; a second claim on the same day only says so.
class FreeView : public GroupItemView {
public:
    static constexpr int FREE_COINS = 10;
    explicit FreeView(engine::GameObject* item);
    void Refresh() override;
    void OnClick() override;

    int coinNum = FREE_COINS;
    std::string iconStr = "coin_1";
    std::string rewardIcon = "coin";
};

}  // namespace kerbside
