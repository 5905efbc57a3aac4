/*
 * Turns a reward type into its pack and pays it out: AddProps has GetPropList build the pack,
 * calls AddProp on it and lets it go. Types are matched as exact text, including case.
 */
#include "game/store/prop_mgr.h"

namespace kerbside {

std::unique_ptr<PropsBase> PropMgr::GetPropList(const std::string& rewardType) const {
    if (rewardType == "BestValue") return std::make_unique<PropBestValue>();
    if (rewardType == "FirstCharge") return std::make_unique<PropFirstCharge>();
    if (rewardType == "LimitTime") return std::make_unique<PropLimitTime>();
    if (rewardType == "NoAdsPlus") return std::make_unique<PropNoAdsPlus>();
    if (rewardType == "PiggyBank") return std::make_unique<PropPiggyBank>();
    if (rewardType == "ReviveProp") return std::make_unique<PropReviveProp>();
    if (rewardType == "Unlock") return std::make_unique<PropUnlock>();
    // Types such as "Gold" or "NoAds" end here, and AddProps then returns false without changing a
    // balance.
    return nullptr;
}

bool PropMgr::AddProps(const std::string& rewardType) const {
    std::unique_ptr<PropsBase> pack = GetPropList(rewardType);
    if (!pack) return false;
    pack->AddProp();
    return true;
}

}  // namespace kerbside
