#pragma once
// The top bar of the home screen, the level and the result screen: coins and hammers (the hammer
// counter only once the player holds some), the shop and settings buttons, a close button for a
// stack of windows, and the coin and hammer icons that fly to their counters.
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
    static constexpr float FLY_RADIUS = 90.f;   // scatter of the icons, in reference pixels
    static constexpr float FLY_SPEED = 1800.f;  // reference pixels a second towards the counter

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
    engine::UiImage* TakeFlyIcon();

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
    std::vector<engine::UiImage*> flyIcons;
};

}  // namespace kerbside
