#pragma once
// The piggy bank: the win-streak bar with its rewards over the 3D pig. Rewards the streak has
// reached are claimed by a tap; the last one is the hammer, and with it claimed the pig may be
// bought: the hammer smashes it and the pack it held is shown. Before that, its buy button sends
// the player to win more levels (below 100%) or to claim the hammer.
//
// It is opened from the home screen and goes back to it when it closes, unless it sent the player
// into a level: then the level camera comes on and the city goes, and the home screen stays shut.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/base/send.h"
#include "game/store/iap_data.h"
#include "game/ui/base_window.h"
#include "game/ui/reward_item_view.h"

namespace kerbside {

class PiggyBankWindow : public BaseWindowWrapper<PiggyBankWindow> {
public:
    static constexpr const char* REWARD_TYPE = "PiggyBank";
    // Below this many wins the bar's fill is drawn shorter, as the rewards sit on it.
    static constexpr int SHORT_FILL_BELOW = 3;
    static constexpr float SHORT_FILL_DIVISOR = 1.4f;

    PiggyBankWindow() { wantsUpdate = true; }

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

    void Refresh();
    // A tap on a reward (its button).
    void OnClaim(int id);
    void OnBuyClick();

    // The bar's x for a reward at `winVal` wins, between the bar's start and end.
    static float RewardX(int winVal, float startX, float endX);
    static float BarFill(int winStreak, float winStreakPro);

    const std::map<int, std::unique_ptr<RewardItemView>>& Items() const { return rewardDic; }
    int HammerID() const { return hammerID; }
    bool EntryLevel() const { return entryLevel; }

private:
    void FillPackPanel();
    void OnShowPiggyProps(const MsgArgs&);
    void OnPiggyBuySuccess(const MsgArgs&);
    void OnPurchaseDone(bool success);

    const IAPData* iapData = nullptr;
    int hammerID = 0;
    bool entryLevel = false;
    std::map<int, std::unique_ptr<RewardItemView>> rewardDic;
    engine::GameObject* root = nullptr;
    engine::GameObject* top = nullptr;
    engine::GameObject* bottom = nullptr;
    engine::GameObject* packPanel = nullptr;
    engine::Button* btnBuy = nullptr;
    engine::GameObject* imgHammer = nullptr;
    engine::Text* txtPrice = nullptr;
    engine::GameObject* textDes = nullptr;
    engine::RectTransform* barStart = nullptr;
    engine::RectTransform* barEnd = nullptr;
    engine::UiImage* barImage = nullptr;
    engine::Text* txtProBar = nullptr;
    engine::GameObject* light = nullptr;
    int buyListener = 0;
    // The reward the light stands on (0: none).
    int lightOn = 0;
};

}  // namespace kerbside
