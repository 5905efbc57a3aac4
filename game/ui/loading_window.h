#pragma once
// The splash shown while the game starts: the game's name over a sky and a little street, a
// progress bar with its percentage, and a rotating tip about the rules. It fills its bar from
// LoadingProgress messages (a float 0..1) or SetProgress; the bar glides to the value it was given
// on real time, never backwards.
//
// Start-up moves on to the home screen in the same frame that opened this window, so a request to
// close (a game-state switch closes every group) does not close it at once: the bar first runs
// to the end and the splash stays at least MIN_SHOW_SECONDS, then it fades out over the screen
// that opened beneath it.
#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/base/send.h"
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
    // The shortest time the splash is on screen before a close request is carried out.
    static constexpr float MIN_SHOW_SECONDS = 1.f;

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
    // Fills the bar and closes once it is full and the splash has been seen long enough.
    void CloseWindow() override;
    bool IsClosePending() const { return closePending; }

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
    float shownTime = 0.f;
    bool closePending = false;
};

}  // namespace kerbside
