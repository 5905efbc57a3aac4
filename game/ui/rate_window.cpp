/*
 * Puts the rating prompt on screen and answers its three buttons. Opening and closing raise and
 * drop a flag in RateMgr, so other code can tell whether the prompt is up. A tap on any button
 * closes the window, and Yes first asks RateMgr to show the rating.
 */
#include "game/ui/rate_window.h"

#include "engine/core/log.h"
#include "game/store/rate_mgr.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

void RateWindow::InitCtrl() {
    engine::GameObject* go = &gameObject();
    root = ui::Node(go, "Root");
    btnYes = ui::Get<engine::Button>(go, "Root/BtnYes");
    btnNo = ui::Get<engine::Button>(go, "Root/BtnNo");
    btnClose = ui::Get<engine::Button>(go, "Root/X");
    if (!root || !btnYes || !btnNo || !btnClose)
        engine::Log::Error("[ui] RateWindow: the template lacks Root, its BtnYes, BtnNo or X");
}

void RateWindow::OnPreOpen() {
    RateMgr::Instance().SetRateWindowOpen(true);
    if (root) Util::SetScale(&root->transform(), ui::IsPadScreen() ? 0.8f : 1.f);
}

void RateWindow::OnPreClose() {
    RateMgr::Instance().SetRateWindowOpen(false);
}

void RateWindow::InitMsg() {
    // The order matters: index 0 is Yes, and ClearMsg walks the same order to pair each button
    // with its listener id.
    engine::Button* buttons[] = {btnYes, btnNo, btnClose};
    for (int i = 0; i < 3; ++i) {
        // A nonzero id means the button is already hooked, so a second call adds no duplicate
        // listener.
        if (!buttons[i] || listeners[i]) continue;
        const bool yes = i == 0;
        listeners[i] = buttons[i]->AddListener([this, yes] {
            if (yes) RateMgr::Instance().ShowRate();
            CloseWindow();
        });
    }
}

void RateWindow::ClearMsg() {
    engine::Button* buttons[] = {btnYes, btnNo, btnClose};
    for (int i = 0; i < 3; ++i) {
        if (buttons[i] && listeners[i]) buttons[i]->RemoveListener(listeners[i]);
        listeners[i] = 0;
    }
}

}  // namespace kerbside
