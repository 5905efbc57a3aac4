/*
 * Shows one line of tip text, counts unscaled time while it is open, then fades the canvas group
 * to zero and closes the window. A tip that arrives while the window is up goes through OnOpen,
 * which cancels a running fade and restarts the time. The tween handle in closing doubles as the
 * flag that keeps Tick from starting a second fade.
 */
#include "game/ui/msg_tip_mini_window.h"

#include <algorithm>

#include "engine/core/frame_clock.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

void MsgTipMiniWindow::ShowTip(const std::string& text, const std::vector<std::string>& arguments) {
    shownTips.push_back(text);
    while (shownTips.size() > RECORD_SIZE) shownTips.pop_front();
    if (IsStandIn()) return;
    Util::SetTextFormat(txtTitle, text, arguments);
    if (hasOpen) {
        // Already up: the new text gets the full time.
        OnOpen();
        return;
    }
    Open();
}

int MsgTipMiniWindow::CountOf(const std::string& text) const {
    return int(std::count(shownTips.begin(), shownTips.end(), text));
}

void MsgTipMiniWindow::InitCtrl() {
    txtTitle = ui::Get<engine::Text>(&gameObject(), "Root/imgBG/txtTitle");
    imgBG = ui::Node(&gameObject(), "Root/imgBG");
}

void MsgTipMiniWindow::OnPreOpen() {
    LevelWindow::OnPreOpen();
    curTime = 0.f;
}

void MsgTipMiniWindow::OnOpen() {
    curTime = 0.f;
    if (closing) closing->Kill(false);
    closing.reset();
    if (canvasGroup) canvasGroup->alpha = 1.f;
    if (imgBG) Util::SetScale(&imgBG->transform(), 1.f);
}

void MsgTipMiniWindow::OnPreClose() {
    if (closing) closing->Kill(false);
    closing.reset();
}

void MsgTipMiniWindow::Update() {
    Tick(engine::Clock().UnscaledDeltaTime());
}

void MsgTipMiniWindow::Tick(float dt) {
    // Written as a negated comparison so that a NaN dt is turned away too; dt <= 0 would let it
    // through.
    if (!hasOpen || closing || !(dt > 0.f)) return;
    curTime += dt;
    if (curTime >= CLOSE_TIME) {
        curTime = 0.f;
        StartClose();
    }
}

void MsgTipMiniWindow::StartClose() {
    engine::CanvasGroup* group = canvasGroup;
    if (!group) {
        CloseWindow();
        return;
    }
    closing = engine::Tweens::Float([group] { return group->alpha; },
                                    [group](float a) { group->alpha = a; }, 0.f, CLOSE_FADE,
                                    engine::ObjectRef(&gameObject()));
    closing->SetUnscaled(true).OnComplete([this] {
        // Cleared before CloseWindow, so OnPreClose finds no tween to kill from inside that
        // tween's own callback.
        closing.reset();
        CloseWindow();
    });
}

}  // namespace kerbside
