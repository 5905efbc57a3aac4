#pragma once
// The top bar of the home screen, the level and the result screen: coins and hammers (the hammer
// counter only once the player holds some), the shop and settings buttons, a close button for a
// stack of windows, and the coin and hammer icons that fly to their counters.
#include <random>
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/base/send.h"
#include "game/ui/base_window.h"

namespace kerbside {

class TopDataWindow : public BaseWindowWrapper<TopDataWindow> {
public:
    // The icons burst out to this radius round the start (flight units, fx_coin_proxy.h).
    static constexpr float FLY_RADIUS = 0.75f;
    // Icons of one reward at most.
    static constexpr int MAX_FLY = 64;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Refresh();

    const std::vector<std::string>& CloseStack() const { return closeWindowName; }
    // Icons of the fly effect in flight.
    int FlyingCount() const;

private:
    void OnGoldChange(const MsgArgs&);
    void OnShowFlyCoin(const MsgArgs& args);
    void OnShowTopClose(const MsgArgs& args);
    void OnRemoveTopClose(const MsgArgs& args);
    void OnCloseTap();
    void ShowCloseButton();

    engine::Text* txtCoin = nullptr;
    engine::GameObject* imgGold = nullptr;
    engine::Button* btnShop = nullptr;
    engine::GameObject* hammerTR = nullptr;
    engine::Text* txtHammer = nullptr;
    engine::GameObject* imgHammer = nullptr;
    engine::Button* btnSetting = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Button* btnGm = nullptr;
    engine::GameObject* flyHelp = nullptr;
    std::vector<std::string> closeWindowName;
    std::vector<std::pair<engine::Button*, int>> listeners;
    std::minstd_rand scatter{20260101u};
};

}  // namespace kerbside
