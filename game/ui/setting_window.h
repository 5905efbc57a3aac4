#pragma once
// The settings: switches for sound effects, music, vibration and the colour-blind aid (each stored
// the moment it is tapped), the language button, and inside a level a button that quits the level
// after a second tap. A restore-purchases button exists but stays hidden.
//
// While the window is open over a level, the level stands still: the lot takes no taps, and game
// time is held on the frame clock, so no bomb, ambulance or turbo clock runs behind it. The window
// takes the hold when it opens and gives it back the moment it starts to close, exactly once,
// however it closes (its button, a state switch, a reopen while closing).
//
// The sound and vibration switches click after the toggle, so the click is heard (and the buzz
// felt) only when they are switched on.
#include <utility>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/base/send.h"
#include "game/ui/base_window.h"

namespace kerbside {

class SettingWindow : public BaseWindowWrapper<SettingWindow> {
public:
    enum class Switch { Sound, Music, Vibrate, ColorAid };
    // The switch's icon in atlas "UI" ("sound01 1" on, "sound01 2" off).
    static const char* SwitchIcon(Switch which, bool on);
    static bool IsOn(Switch which);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void OnDestroy() override;
    void InitMsg() override;
    void ClearMsg() override;

    // Backgrounds, the quit button, the switch panel or the confirmation, the icons.
    void Refresh();
    // The language button's name (in its own script) and the label.
    void RefreshLanguage();

    bool IsConfirm() const { return isConfirm; }
    bool HoldsTime() const { return holdsTime; }

    engine::GameObject* rootTR = nullptr;
    engine::GameObject* bgTR = nullptr;
    engine::GameObject* bgHomeTR = nullptr;
    engine::Button* btnRestore = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Button* btnQuit = nullptr;
    engine::Button* btnSound = nullptr;
    engine::Button* btnMusic = nullptr;
    engine::Button* btnVibrate = nullptr;
    engine::Button* btnColorAid = nullptr;
    engine::UiImage* imgSound = nullptr;
    engine::UiImage* imgMusic = nullptr;
    engine::UiImage* imgVibrate = nullptr;
    engine::UiImage* imgColorAid = nullptr;
    engine::Button* btnLanguage = nullptr;
    engine::Text* txtBtnLanguage = nullptr;
    engine::Text* txtLanguage = nullptr;
    engine::GameObject* settingTR = nullptr;
    engine::GameObject* confirmTR = nullptr;

private:
    void OnLangChange(const MsgArgs&);
    // Toggles a switch (stored at once) and redraws the icons.
    void OnSwitch(Switch which);
    void OnQuit();
    void OnRestore();
    void ReleaseLevel();

    bool isConfirm = false;
    bool holdsTime = false;
    bool holdsLevel = false;
    std::vector<std::pair<engine::Button*, int>> listeners;
};

}  // namespace kerbside
