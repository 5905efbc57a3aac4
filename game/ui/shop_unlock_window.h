#pragma once
// The offer of three extra parking spots during a level, opened by the passer-by who sells them.
// Buying sends IapUseUnlock [3]; the level opens the spots and closes this window.
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/level_window.h"

namespace kerbside {

class ShopUnlockWindow : public LevelWindow<ShopUnlockWindow> {
public:
    static constexpr int UNLOCK_NUM = 3;
    static constexpr int DAY_LIMIT = 3;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Refresh();
    // Purchases made today (the limit text shows it).
    int UnlockLimit() const { return unlockLimit; }

private:
    void OnBuy();
    void OnCloseTap();

    engine::GameObject* bgTR = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Button* btnBuy = nullptr;
    engine::Text* txtPrice = nullptr;
    engine::Text* txtLimit = nullptr;
    int closeListener = 0;
    int buyListener = 0;
    int unlockLimit = 0;
};

}  // namespace kerbside
