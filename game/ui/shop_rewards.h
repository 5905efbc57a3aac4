#pragma once
// What a purchase in the shop gave, as the player is shown it: sprite names of the "UI" atlas
// with their amounts, in order ("coin" 700; or a pack's items, "coin" 1000, "vip_01" 10, ...).
// Every success path of the shop comes here; the last list is kept for the run's record.
#include <string>
#include <utility>
#include <vector>

namespace kerbside {

using RewardList = std::vector<std::pair<std::string, int>>;

class ShopRewards {
public:
    static void Show(const RewardList& rewards);
    // The pack of a reward type, item by item (items without an icon show as "coin" only when
    // they are coins; others are left out, having nothing to show).
    static void ShowPack(const std::string& rewardType);
    static RewardList PackRewards(const std::string& rewardType);
    static const RewardList& Last();
    static void ClearForTests();
};

}  // namespace kerbside
