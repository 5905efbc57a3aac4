#pragma once
// The rating prompt after a won level 3 or 10: Yes asks the platform for its review sheet, No and
// the close button just close it. While it is on screen the ad-removal offer does not open.
#include "engine/ui/button.h"
#include "game/ui/base_window.h"

namespace kerbside {

class RateWindow : public BaseWindowWrapper<RateWindow> {
public:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    engine::GameObject* root = nullptr;
    engine::Button* btnYes = nullptr;
    engine::Button* btnNo = nullptr;
    engine::Button* btnClose = nullptr;
    int listeners[3] = {0, 0, 0};
};

}  // namespace kerbside
