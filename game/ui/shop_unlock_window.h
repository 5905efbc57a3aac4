#pragma once
// The offer of three extra parking spots during a level, opened by the passer-by who sells them.
// Buying goes through the store with the wait window; the purchase's grant counts it for the day
// and opens the spots (the level then closes this window), whether or not the window is still
// open when the store answers.
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/base/send.h"
#include "game/ui/level_window.h"

namespace kerbside {

class ShopUnlockWindow : public LevelWindow<ShopUnlockWindow> {
public:
    static constexpr int DAY_LIMIT = 3;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Refresh();
    // Purchases made today (the limit text shows it).
    int UnlockLimit() const;

private:
    void OnBuy();
    void OnCloseTap();
    // Every purchase's grant ends with RemoveAd: the day's count may have moved.
    void OnRemoveAd(const MsgArgs&) { Refresh(); }

    engine::GameObject* bgTR = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Button* btnBuy = nullptr;
    engine::Text* txtPrice = nullptr;
    engine::Text* txtLimit = nullptr;
    engine::UiImage* imgIcon = nullptr;  // the product's picture
    int closeListener = 0;
    int buyListener = 0;
};

}  // namespace kerbside
