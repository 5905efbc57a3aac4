#pragma once
// The product catalogue: 18 products, all consumable, in the order screens rely on (a screen that
// takes the first or last product of a reward type takes it in this order). Rebuilt at every start.
#include <string>
#include <vector>

namespace kerbside {

enum class ProductType { Consumable = 0 };

struct IAPData {
    std::string id;
    ProductType productType = ProductType::Consumable;
    float defaultPrice = 0.f;  // US dollars; shown as "US${0}" when desc is empty
    std::string desc;          // the price text of buy buttons
    std::string rewardType;    // what the product grants (MyIAPManager's grant)
    int rewardNum = 0;         // coins of a coin pack
    std::string iconStr;       // sprite in the "UI" atlas, may be empty

    // The price text a button shows: desc, or "US$" and the default price.
    std::string PriceText() const;
};

// The catalogue, in order.
const std::vector<IAPData>& IAPCatalogue();

}  // namespace kerbside
