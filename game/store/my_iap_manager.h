#pragma once
// The purchase manager: the product catalogue and the store wrapper.
// It takes its place in the start-up order and the per-frame update. Until the store arrives it
// knows the products the level's offers sell, and every purchase succeeds at once without a
// grant (the grant comes with the store).
#include <string>
#include <vector>

#include "game/base/send.h"
#include "game/base/singleton.h"
#include "game/store/iap_data.h"

namespace kerbside {

class MyIAPManager : public Singleton<MyIAPManager> {
public:
    void InitIAP() {}
    void CheckIAPInit() {}
    void Purchase(const std::string& productID) {
        Send::SendMsg(SendType::PurchaseSuccess, Args(productID));
    }
    const std::vector<IAPData>& GetIAPList() const {
        static const std::vector<IAPData> list{
            {"busnoads30plus", ProductType::Consumable, 11.99f, "$11.99", "NoAdsPlus", 1, "adsNo"},
            {"busreviveprop", ProductType::Consumable, 4.99f, "$4.99", "ReviveProp", 1, "heart01"},
            {"busnoads30plussale", ProductType::Consumable, 6.99f, "$6.99", "NoAdsPlus", 1, ""}};
        return list;
    }
};

}  // namespace kerbside
