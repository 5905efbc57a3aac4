/*
 * Shows one advert at a time and reports its result through closedCallback, whose presence is also
 * the sign that an advert is up. Present stores the callback, Tick counts towards the end, and
 * Finish or OnPreClose, whichever comes first, takes it out and calls it. Refresh turns the time
 * left into text and skips the write while the shown second stays the same.
 */
#include "game/ui/ad_window.h"

#include <cmath>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

void AdWindow::InitCtrl() {
    engine::GameObject* root = &gameObject();
    txtCountdown = ui::Get<engine::Text>(root, "Root/txtCountdown");
    btnClose = ui::Get<engine::Button>(root, "Root/btnClose");
    if (!btnClose) engine::Log::Error("[ui] AdWindow: the template lacks Root/btnClose");
}

void AdWindow::Present(const AdScreen::Showing& next, std::function<void(bool)> closed) {
    // An advert still up gives way as not watched.
    if (closedCallback) {
        watched = false;
        Finish();
    }
    showing = next;
    // The negated comparison catches NaN as well as negative lengths, and isfinite catches
    // infinity; such an advert gets a length of 0.
    if (!(showing.seconds >= 0.f) || !std::isfinite(showing.seconds)) showing.seconds = 0.f;
    closedCallback = std::move(closed);
    elapsed = 0.f;
    watched = false;
    shownSecond = -1;
    // The state above has to be set first, because opening runs OnPreOpen, whose Refresh reads it.
    WindowMgr::Instance().OpenWindow(Name());
    Refresh();
}

void AdWindow::OnPreOpen() {
    Refresh();
}

void AdWindow::InitMsg() {
    // An id of 0 means no listener, so a repeated call does not add a second one.
    if (btnClose && !closeListener) closeListener = btnClose->AddListener([this] { OnCloseTap(); });
}

void AdWindow::ClearMsg() {
    if (btnClose && closeListener) btnClose->RemoveListener(closeListener);
    closeListener = 0;
}

void AdWindow::OnPreClose() {
    // Closed from outside while it still played: the service hears it once, as not watched
    // unless the countdown had run out.
    if (closedCallback) {
        std::function<void(bool)> done = std::move(closedCallback);
        closedCallback = nullptr;
        done(watched);
    }
}

float AdWindow::SecondsLeft() const {
    return std::max(0.f, showing.seconds - elapsed);
}

void AdWindow::Update() {
    Tick(engine::Clock().UnscaledDeltaTime());
}

void AdWindow::Tick(float dt) {
    if (!hasOpen || !closedCallback) return;
    // Skip ends before any time is counted, so watched is still false when the callback hears of
    // it.
    if (showing.mode == AdMode::Skip) {
        Finish();
        return;
    }
    if (dt > 0.f && std::isfinite(dt)) elapsed += dt;
    if (!watched && elapsed >= showing.seconds) watched = true;
    Refresh();
    if (watched && showing.mode == AdMode::Watch) Finish();
}

void AdWindow::OnCloseTap() {
    Finish();
}

void AdWindow::Finish() {
    if (!closedCallback) return;
    // The callback leaves the member before CloseWindow, because closing runs OnPreClose, which
    // would otherwise call it too. The result is copied as well, since the callback may start
    // another advert and reset watched.
    std::function<void(bool)> done = std::move(closedCallback);
    closedCallback = nullptr;
    const bool earned = watched;
    if (hasOpen) CloseWindow();
    done(earned);
}

void AdWindow::Refresh() {
    const bool rewarded = showing.format == AdFormat::Rewarded;
    // Rounded up, so 4.2 seconds left reads 5 and the count does not show 0 while time remains.
    const int second = static_cast<int>(std::ceil(SecondsLeft()));
    if (watched) {
        if (shownSecond != 0) Util::SetText(txtCountdown, rewarded ? "Reward earned!" : "");
        shownSecond = 0;
        return;
    }
    if (second == shownSecond) return;
    shownSecond = second;
    if (rewarded)
        Util::SetTextFormatArgs(txtCountdown, "Reward in {0}", second);
    else
        Util::SetTextFormatArgs(txtCountdown, "{0}", second);
}

bool AdWindowScreen::Present(const Showing& showing, std::function<void(bool watched)> closed) {
    AdWindow* window = AdWindow::Instance();
    // On false the callback has not been called and will not be.
    if (!window) return false;
    window->Present(showing, std::move(closed));
    return true;
}

}  // namespace kerbside
