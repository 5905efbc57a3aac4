/*
 * Runs the splash's progress bar and its rotating tips. Messages or SetProgress raise a target,
 * and each Tick moves the shown value towards it, turns the tips and retries a pending close.
 * OnPreOpen resets all of this state, so every opening starts from an empty bar and the first tip.
 */
#include "game/ui/loading_window.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "game/services/util.h"

namespace kerbside {

const std::vector<std::string>& LoadingWindow::TipKeys() {
    static const std::vector<std::string> keys{
        "Cars can only travel in the direction of the arrow.",
        "Minibuses can carry 6 people of the same color.",
        "Buses can carry 10 people of the same color.",
        "Watch out for bombs!",
        "Choose any car to drive to the VIP parking spot",
    };
    return keys;
}

void LoadingWindow::InitCtrl() {
    fillRect = Util::GetChildControl<engine::RectTransform>(&gameObject(), "Bar/Fill");
    txtProgress = Util::GetChildControl<engine::Text>(&gameObject(), "Bar/Percent");
    txtTip = Util::GetChildControl<engine::Text>(&gameObject(), "Tip/Text");
    if (!fillRect || !txtProgress || !txtTip)
        engine::Log::Error(
            "[ui] LoadingWindow: the template lacks Bar/Fill, Bar/Percent or Tip/Text");
    if (auto* status = Util::GetChildControl<engine::Text>(&gameObject(), "Bar/Status"))
        Util::SetText(status, "Loading...");
}

void LoadingWindow::OnPreOpen() {
    target = shown = 0.f;
    tipIndex = 0;
    tipTime = 0.f;
    // No percentage equals -1, so the ShowBar call below is sure to write the label.
    shownPercent = -1;
    shownTime = 0.f;
    closePending = false;
    ShowBar();
    ShowTip();
}

void LoadingWindow::InitMsg() {
    Send::RegisterMsg(SendType::LoadingProgress, this, &LoadingWindow::OnLoadingProgress);
}

void LoadingWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::LoadingProgress, this, &LoadingWindow::OnLoadingProgress);
}

void LoadingWindow::OnLoadingProgress(const MsgArgs& args) {
    if (args.empty()) return;
    if (const float* p = std::any_cast<float>(&args[0]))
        SetProgress(*p);
    else if (const double* d = std::any_cast<double>(&args[0]))
        SetProgress(float(*d));
}

void LoadingWindow::SetProgress(float progress) {
    if (!std::isfinite(progress)) return;
    // Progress never falls: after 0.6, a report of 0.4 leaves the target at 0.6, and 1.7 counts as
    // 1.
    target = std::max(target, std::clamp(progress, 0.f, 1.f));
}

void LoadingWindow::SnapProgress() {
    shown = target;
    ShowBar();
}

void LoadingWindow::Update() {
    Tick(engine::Clock().UnscaledDeltaTime());
}

// A request only marks the close as pending and sends the bar to its end; Tick calls this again
// until both conditions hold.
void LoadingWindow::CloseWindow() {
    if (!hasOpen) return;
    closePending = true;
    target = 1.f;
    if (shown >= 1.f && shownTime >= MIN_SHOW_SECONDS) {
        closePending = false;
        BaseWindow::CloseWindow();
    }
}

void LoadingWindow::Tick(float dt) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!hasOpen || !(dt > 0.f)) return;
    shownTime += dt;
    if (shown < target) {
        // At 1.5 per second a step of 0.1 s adds 0.15; min stops the bar at the target.
        shown = std::min(target, shown + FILL_SPEED * dt);
        ShowBar();
    }
    tipTime += dt;
    if (tipTime >= TIP_SECONDS) {
        // The remainder carries over: 3.2 s leaves 0.2 s for the next tip.
        tipTime -= TIP_SECONDS;
        tipIndex = (tipIndex + 1) % int(TipKeys().size());
        ShowTip();
    }
    if (closePending) CloseWindow();
}

void LoadingWindow::ShowBar() {
    // The fill is a sliced bar whose right edge follows the progress, so its rounded ends keep
    // their shape at any length.
    if (fillRect) fillRect->anchorMax.x = shown;
    // Rounds to the nearest whole percent: 0.456 gives 46. The text is set only when that number
    // changes, not on every frame.
    int percent = int(std::floor(shown * 100.f + 0.5f));
    if (txtProgress && percent != shownPercent) {
        shownPercent = percent;
        txtProgress->SetText(std::to_string(percent) + "%");
    }
}

void LoadingWindow::ShowTip() {
    Util::SetText(txtTip, TipKeys()[size_t(tipIndex)]);
}

}  // namespace kerbside
