#pragma once
// The splash shown while the game starts: the game's name over a sky and a little street, a
// progress bar with its percentage, and a rotating tip about the rules. It fills its bar from
// LoadingProgress messages (a float 0..1) or SetProgress; the bar glides to the value it was given
// on real time, never backwards.
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "engine/ui/rect_transform.h"
#include "game/core/send.h"
#include "game/ui/base_window.h"

namespace kerbside {

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
public:
    LoadingWindow() { wantsUpdate = true; }

    // Tips shown under the bar, one at a time (language keys).
    static const std::vector<std::string>& TipKeys();
    // Seconds each tip stays.
    static constexpr float TIP_SECONDS = 3.f;
    // Share of the bar filled per second while it catches up with the progress.
    static constexpr float FILL_SPEED = 1.5f;

    void SetProgress(float progress);
    float Progress() const { return target; }
    float ShownProgress() const { return shown; }
    // Shows the bar at its target at once (the first frame, screenshots).
    void SnapProgress();
    int TipIndex() const { return tipIndex; }
    // Advances the bar and the tips by real seconds (the per-frame update calls it).
    void Tick(float unscaledDt);

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

private:
    void OnLoadingProgress(const MsgArgs& args);
    void ShowBar();
    void ShowTip();

    engine::RectTransform* fillRect = nullptr;
    engine::Text* txtProgress = nullptr;
    engine::Text* txtTip = nullptr;
    float target = 0.f;
    float shown = 0.f;
    int tipIndex = 0;
    float tipTime = 0.f;
    int shownPercent = -1;
};

}  // namespace kerbside
