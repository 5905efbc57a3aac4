#pragma once
// The shop's best-value group: one card selling the "BestValue" pack (coins and props), which
// can be bought any number of times.
#include <memory>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace kerbside {

struct IAPData;

class BestValueView {
public:
    explicit BestValueView(engine::GameObject* card);
    ~BestValueView();
    BestValueView(const BestValueView&) = delete;
    BestValueView& operator=(const BestValueView&) = delete;

    void SetData(const IAPData* product);
    void Buy();
    bool IsShown() const { return ItemGO && ItemGO->ActiveSelf(); }

    engine::GameObject* ItemGO = nullptr;
    engine::Button* btnBuy = nullptr;
    engine::Text* txtCount = nullptr;

private:
    engine::ObjectRef self;
    std::string productId;
    int buyListener = 0;
};

class BestValuePanel {
public:
    explicit BestValuePanel(engine::GameObject* group);
    void Refresh();
    void RefeshFitter();
    BestValueView* Card() { return card.get(); }

private:
    std::unique_ptr<BestValueView> card;
};

}  // namespace kerbside
