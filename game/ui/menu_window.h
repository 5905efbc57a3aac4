#pragma once
// The home screen between levels: the game's name and the big Play button with the next level's
// number. A new player (level 1) is taken into the level one frame after it opens, exactly as a
// tap on Play would, only without the click and the buzz.
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/base/send.h"
#include "game/ui/base_window.h"

namespace kerbside {

class MenuWindow : public BaseWindowWrapper<MenuWindow> {
public:
    MenuWindow() { wantsUpdate = true; }

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;
    void Refresh();
    // Starts the next level (the Play button and NextLevel).
    void EnterLevel(bool withFeedback, bool withClick);

private:
    void OnMenuRefresh(const MsgArgs&);
    void OnNextLevel(const MsgArgs&);

    engine::Button* btnEnter = nullptr;
    engine::Text* txtLevel = nullptr;
    int enterListener = 0;
    // Frames left before a new player is taken into level 1 (-1: nothing pending).
    int autoEnterFrames = -1;
};

}  // namespace kerbside
