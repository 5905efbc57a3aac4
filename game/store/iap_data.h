#pragma once
// A store product: its id, price texts, and what it grants.
#include <string>

#include <fmt/format.h>

namespace kerbside {

enum class ProductType { Consumable = 0 };

struct IAPData {
    std::string id;
    ProductType productType = ProductType::Consumable;
    float defaultPrice = 0.f;  // US dollars; shown as "US${0}" when desc is empty
    std::string desc;          // the price text of buy buttons
    std::string rewardType;    // what the product grants
    int rewardNum = 0;         // coins of a coin pack
    std::string iconStr;       // sprite in the "UI" atlas, may be empty

    // The price text a button shows: desc, or "US$" and the default price.
    std::string PriceText() const {
        return desc.empty() ? fmt::format("US${}", defaultPrice) : desc;
    }
};

}  // namespace kerbside
