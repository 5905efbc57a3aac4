/*
 * Turns what a purchase gave into a list of sprites and amounts, keeps it as the last one and logs
 * it. ShowPack builds its list with PackRewards and passes it through Show.
 */
#include "game/ui/shop_rewards.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/store/prop_mgr.h"

namespace kerbside {

namespace {
// Never deleted, so the list stays usable while other statics are destroyed at exit.
RewardList& LastList() {
    static RewardList* list = new RewardList();
    return *list;
}
}  // namespace

void ShopRewards::Show(const RewardList& rewards) {
    LastList() = rewards;
    std::string line;
    // Two items give "coin x1000, vip_01 x10".
    for (const auto& [sprite, amount] : rewards)
        line += fmt::format("{}{} x{}", line.empty() ? "" : ", ", sprite, amount);
    engine::Log::Info("[ui] rewards: " + line);
}

RewardList ShopRewards::PackRewards(const std::string& rewardType) {
    RewardList out;
    auto pack = PropMgr::Instance().GetPropList(rewardType);
    // An unknown type gives an empty list, which ShowPack still records.
    if (!pack) return out;
    for (const PropItem& item : pack->Items()) {
        if (item.IconImg)
            out.emplace_back(*item.IconImg, item.Value);
        else if (item.Prop == PropEnum::Coin)
            out.emplace_back("coin", item.Value);
    }
    return out;
}

void ShopRewards::ShowPack(const std::string& rewardType) {
    Show(PackRewards(rewardType));
}

const RewardList& ShopRewards::Last() {
    return LastList();
}

void ShopRewards::ClearForTests() {
    LastList().clear();
}

}  // namespace kerbside
