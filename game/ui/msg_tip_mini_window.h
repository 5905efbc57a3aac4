#pragma once
// The small tip that floats over the level ("Parking full.", "Insufficient Props") and goes by
// itself after CLOSE_TIME seconds; a new tip while one is up changes the text and starts the time
// again. It never takes a tap, so the lot under it stays playable. Every tip shown is also kept
// in a short record (tests and the bot read it).
#include <deque>
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/ui/level_window.h"

namespace kerbside {

class MsgTipMiniWindow : public LevelWindow<MsgTipMiniWindow> {
public:
    static constexpr float CLOSE_TIME = 1.5f;
    // The fade-out before the window closes.
    static constexpr float CLOSE_FADE = 0.5f;
    static constexpr size_t RECORD_SIZE = 64;

    MsgTipMiniWindow() { wantsUpdate = true; }

    // Shows `text` (an English language key, "{0}" filled from `arguments`) for a moment.
    void ShowTip(const std::string& text, const std::vector<std::string>& arguments = {});

    const std::deque<std::string>& ShownTips() const { return shownTips; }
    int CountOf(const std::string& text) const;
    void ClearShownTips() { shownTips.clear(); }

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnPreClose() override;
    void Update() override;
    // Advances the tip's time by real seconds.
    void Tick(float unscaledDt);
    bool IsClosing() const { return closing != nullptr; }

private:
    void StartClose();

    std::deque<std::string> shownTips;
    engine::Text* txtTitle = nullptr;
    engine::GameObject* imgBG = nullptr;
    float curTime = 0.f;
    engine::TweenPtr closing;
};

}  // namespace kerbside
