#pragma once
// The window that presents a prop the first time it becomes available: its picture, name and
// what it does, and "Get", which hands over one free use. The picture wobbles and flies into the
// prop's button on the HUD; the stock then holds one and the button unlocks with its squash.
//
// The free use is the player's however the window goes: "Get", or anything else that closes it
// (a state switch closes every window). It never closes by a tap outside. The lot is held still
// while it is up.
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/base/game_enums.h"
#include "game/ui/level_window.h"

namespace kerbside {

class RefPropUse;

class UnlockWindow : public LevelWindow<UnlockWindow> {
public:
    static constexpr float WOBBLE_DEGREES = 10.f;
    static constexpr float WOBBLE_TIME = 0.2f;
    static constexpr float FLY_TIME = 0.6f;
    static constexpr float FLY_SCALE = 0.3f;

    // Presents this prop and opens.
    void OpenPropType(PropTypeEnum type);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    PropTypeEnum PropType() const { return propType; }
    // "Get" was tapped and the picture is on its way to the button.
    bool IsFlying() const { return sequence != nullptr; }

private:
    void OnGet();
    // The free use, once per opening.
    void Grant();

    PropTypeEnum propType = PropTypeEnum::Refesh;
    const RefPropUse* refPropUse = nullptr;
    engine::GameObject* bgTR = nullptr;
    engine::Button* btnGet = nullptr;
    engine::RectTransform* rectImgIcon = nullptr;
    engine::UiImage* imgIcon = nullptr;
    engine::Text* txtName = nullptr;
    engine::Text* txtDes = nullptr;
    engine::TweenPtr sequence;
    bool granted = true;
    int getListener = 0;
};

}  // namespace kerbside
