#pragma once
// The packs by reward type: GetPropList builds a fresh pack ("BestValue", "FirstCharge",
// "LimitTime", "NoAdsPlus", "PiggyBank", "ReviveProp", "Unlock"), or none for any other type.
#include <memory>
#include <string>

#include "game/base/singleton.h"
#include "game/store/props_base.h"

namespace kerbside {

class PropMgr : public Singleton<PropMgr> {
public:
    std::unique_ptr<PropsBase> GetPropList(const std::string& rewardType) const;
    // Grants the pack of a reward type; false (nothing sent) when the type has no pack.
    bool AddProps(const std::string& rewardType) const;
};

}  // namespace kerbside
