#pragma once
// The one-line tips that go by themselves (MsgTipMiniWindow over the level, MsgTipWindow for the
// menus and the shop, KestroMsgTipWindow for adverts): the text shows for CLOSE_TIME seconds of
// real time from the moment the tip opened, then fades for CLOSE_FADE seconds and the window
// closes. A second tip while one shows changes the text and keeps the first one's time, so a
// stream of tips never keeps the window up; a tip that arrives while the window is already fading
// out starts over with its full time instead of vanishing half-read. A close button, where the
// template has one ("Root/btnClose"), starts the fade at the next frame.
//
// Every tip shown is also kept in a short record (tests and the bot read it).
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/ui/level_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

template <typename T>
class TipWindowBase : public LevelWindow<T> {
public:
    static constexpr float CLOSE_TIME = 1.5f;
    // The fade-out before the window closes.
    static constexpr float CLOSE_FADE = 0.5f;
    static constexpr size_t RECORD_SIZE = 64;

    TipWindowBase() { this->wantsUpdate = true; }

    // Shows `title` (an English language key, "{0}" filled from `arguments`).
    void ShowTip(const std::string& title, const std::vector<std::string>& arguments = {}) {
        shownTips.push_back(title);
        while (shownTips.size() > RECORD_SIZE) shownTips.pop_front();
        if (this->IsStandIn()) return;
        Util::SetTextFormat(txtTitle, title, arguments);
        if (!this->hasOpen) {
            this->Open();
            return;
        }
        // Already up: the text changes and the time runs on, unless the tip was on its way out.
        if (closing) Restart();
    }

    const std::deque<std::string>& ShownTips() const { return shownTips; }
    int CountOf(const std::string& title) const {
        return int(std::count(shownTips.begin(), shownTips.end(), title));
    }
    void ClearShownTips() { shownTips.clear(); }
    // Seconds the current tip has shown.
    float ShownTime() const { return curTime; }
    bool IsClosing() const { return closing != nullptr; }

    void InitCtrl() override {
        engine::GameObject* root = &this->gameObject();
        txtTitle = ui::Get<engine::Text>(root, "Root/imgBG/txtTitle");
        imgBG = ui::Node(root, "Root/imgBG");
        btnClose = ui::Get<engine::Button>(root, "Root/btnClose");
    }
    void OnPreOpen() override {
        LevelWindow<T>::OnPreOpen();
        curTime = 0.f;
    }
    // The time counts from the opening (OnPreOpen); the end of the open animation only makes sure
    // no fade of an earlier tip is left.
    void OnOpen() override { StopFade(); }
    void OnPreClose() override {
        if (closing) closing->Kill(false);
        closing.reset();
    }
    void InitMsg() override {
        if (btnClose && !closeListener)
            closeListener = btnClose->AddListener([this] { OnCloseTap(); });
    }
    void ClearMsg() override {
        if (btnClose && closeListener) btnClose->RemoveListener(closeListener);
        closeListener = 0;
    }
    void Update() override { Tick(engine::Clock().UnscaledDeltaTime()); }

    // Advances the tip's time by real seconds.
    void Tick(float unscaledDt) {
        if (!this->hasOpen || closing || !(unscaledDt > 0.f)) return;
        curTime += unscaledDt;
        if (curTime >= CLOSE_TIME) {
            curTime = 0.f;
            StartClose();
        }
    }

    // The close button: the fade starts with the next frame.
    void OnCloseTap() {
        if (!closing) curTime = CLOSE_TIME;
    }

private:
    void StopFade() {
        if (!closing) return;
        closing->Kill(false);
        closing.reset();
        if (this->canvasGroup) this->canvasGroup->alpha = 1.f;
        if (imgBG) Util::SetScale(&imgBG->transform(), 1.f);
    }
    void Restart() {
        curTime = 0.f;
        StopFade();
    }
    void StartClose() {
        engine::CanvasGroup* group = this->canvasGroup;
        if (!group) {
            this->CloseWindow();
            return;
        }
        closing = engine::Tweens::Float([group] { return group->alpha; },
                                        [group](float a) { group->alpha = a; }, 0.f, CLOSE_FADE,
                                        engine::ObjectRef(&this->gameObject()));
        closing->SetUnscaled(true).OnComplete([this] {
            closing.reset();
            this->CloseWindow();
        });
    }

    std::deque<std::string> shownTips;
    engine::Text* txtTitle = nullptr;
    engine::GameObject* imgBG = nullptr;
    engine::Button* btnClose = nullptr;
    int closeListener = 0;
    float curTime = 0.f;
    engine::TweenPtr closing;
};

}  // namespace kerbside
