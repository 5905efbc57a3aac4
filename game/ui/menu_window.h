#pragma once
// The home screen between levels, over the city in 3D. Outside building mode it offers Play (with
// the next level's number) and the buttons that browse the buildings; in building mode (hammers
// the player has not yet watched fly in) it offers the build button instead, held to fly them in,
// and after the last one lands the "next" action. Its top bar opens the shop, the ad removal (with
// the time left), the piggy bank (its fill and a dot when a reward waits) and the one-time first
// purchase. A new player (level 1) is taken into the level one frame after it opens, exactly as a
// tap on Play would, only without the click and the buzz.
//
// It keeps nothing of its own: every refresh reads the city's view (BuildingViewMgr), the
// buildings, the piggy bank and the store.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/base/send.h"
#include "game/ui/base_window.h"

namespace kerbside {

class MenuWindow : public BaseWindowWrapper<MenuWindow> {
public:
    // The building that was just finished shows its "next" action this much later.
    static constexpr float NEXT_ACTION_DELAY = 2.f;
    // The product whose purchase ends the first-purchase offer.
    static constexpr const char* FIRST_CHARGE_ID = "busfirstcharge2";

    MenuWindow() { wantsUpdate = true; }

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

    void Refresh();
    void RefeshBubble();
    void RefeshBuild();
    void RefreshPiggyTip();
    void RefreshShopTip();
    void ShowBtn();
    void RefreshLimitTime();
    void ShowBuilding();
    void NextBuilding(bool isNext);
    // Starts the next level (the Play button and NextLevel).
    void EnterLevel(bool withFeedback, bool withClick);
    // The build button's press (at the button, in interface pixels from the top-left) and release.
    void OnBuildPress();
    void OnBuildRelease();

    // The ad-removal time as a player reads it: total hours, then "mm:ss" ("49:05:09").
    static std::string FormatTimeLeft(int64_t seconds);

    // The bubble's anchored position for a screen point (interface pixels from the top-left).
    glm::vec2 BubblePositionFor(glm::vec2 screenPoint) const;

private:
    void PlaceBubble();
    void OnNextAction();
    void OnShop();
    void OnAds();
    void OnPiggy();
    void OnFirst();
    void OnMenuRefresh(const MsgArgs&) { Refresh(); }
    void OnNextLevel(const MsgArgs&) { EnterLevel(true, true); }
    void OnHammerNumChange(const MsgArgs&) { RefeshBuild(); }
    void OnBuildingBarChange(const MsgArgs&) { RefeshBubble(); }
    void OnShowBtn(const MsgArgs&) { ShowBtn(); }
    void OnLimitNotAd(const MsgArgs&) { RefreshLimitTime(); }
    void OnRefreshMenuTip(const MsgArgs&) {
        RefreshPiggyTip();
        RefreshShopTip();
    }

    engine::GameObject* switchGroup = nullptr;
    engine::Button* btnNextAction = nullptr;
    engine::Button* btnEnter = nullptr;
    engine::Text* txtLevel = nullptr;
    engine::Button* btnNext = nullptr;
    engine::Button* btnPre = nullptr;
    engine::GameObject* bubble = nullptr;
    engine::Text* txtBubble = nullptr;
    engine::Button* btnBuild = nullptr;
    engine::Text* txtBuild = nullptr;
    engine::Button* btnShop = nullptr;
    engine::GameObject* shopTip = nullptr;
    engine::GameObject* adsGroup = nullptr;
    engine::Button* btnAds = nullptr;
    engine::Text* txtTime = nullptr;
    engine::Button* btnPiggy = nullptr;
    engine::GameObject* piggyTip = nullptr;
    engine::Text* txtPro = nullptr;
    engine::GameObject* firstGroup = nullptr;
    engine::Button* btnFirst = nullptr;

    struct Listener {
        engine::Button** button;
        void (MenuWindow::*handler)();
        int handle;
    };
    std::vector<Listener> listeners;
    // A press of the build button that has not been released yet.
    bool holding = false;
    // Frames left before a new player is taken into level 1 (-1: nothing pending).
    int autoEnterFrames = -1;
    // Game seconds until the "next" action shows after a finished building (-1: not waiting).
    float nextActionIn = -1.f;
};

}  // namespace kerbside
