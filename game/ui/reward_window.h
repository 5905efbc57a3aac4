#pragma once
// The window that lists what the player just received: one row of icons with "x{0}" under each,
// in the order given, and a button that closes it. The shop opens it after a purchase, the piggy
// bank after a claim and after the smash:
//     RewardWindow::ShowRewards({{"coin", 10}});
//     RewardWindow::ShowRewards(PropPiggyBank());
// Rewards are keyed by sprite: a sprite named twice shows once with the amounts added. Showing
// again while it is open replaces the list at once.
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/ui/level_window.h"

namespace kerbside {

class PropsBase;

class PropItemView {
public:
    explicit PropItemView(engine::GameObject* object);
    void Set(const std::string& sprite, int amount);

    engine::GameObject* go = nullptr;
    engine::UiImage* image = nullptr;
    engine::Text* text = nullptr;
    // The coin row (the sprite "coin").
    bool isCoin = false;
};

class RewardWindow : public LevelWindow<RewardWindow> {
public:
    using Reward = std::pair<std::string, int>;
    // More rows than fit in the window are dropped (logged).
    static constexpr size_t MAX_REWARDS = 8;

    static void ShowRewards(const std::vector<Reward>& rewards);
    // A pack's items that have an icon, in pack order.
    static void ShowRewards(const PropsBase& pack);

    // What the window shows now (or showed last).
    const std::vector<Reward>& Rewards() const { return props; }
    const std::vector<PropItemView>& Items() const { return items; }

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    void Show(const std::vector<Reward>& rewards);
    void Rebuild();

    engine::GameObject* root = nullptr;
    engine::GameObject* listParent = nullptr;
    engine::Button* btnClose = nullptr;
    std::shared_ptr<engine::SceneTemplate> itemTemplate;
    int closeListener = 0;
    std::vector<Reward> props;
    std::vector<PropItemView> items;
};

}  // namespace kerbside
