#pragma once
// The level screen: the HUD over the lot while a level is played. It only shows the level's state
// and turns taps into messages; the prop rules live with the level.
//   top    (TopPanelProxy): "LEVEL n", the passenger progress bar, the sub-level pips and the
//          ambulance timer;
//   bottom (BottomPanelProxy): the four prop buttons (VIP, sort, shuffle, turbo), the prop
//          purchase pop-up (HintwinView) and the operation tip line (spots are opened on the
//          locked spot itself, by a revive or by a pack, not from here);
//   a settings button.
// Nothing but the top and bottom edges takes taps, so the lot between them stays playable.
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/base/game_enums.h"
#include "game/base/send.h"
#include "game/ui/level_window.h"

namespace kerbside {

class RoomInfo;
class RefPropUse;
class PropsBottonView;

class TopPanelProxy {
public:
    void Bind(engine::GameObject* go);
    void OnPreOpen(bool isPad);
    // Level label, progress, pips and the ambulance timer from the current level.
    void Refresh();
    void RefreshProgress();
    void OnAmbulanceCountdown(const MsgArgs& args);

    engine::GameObject* ItemGO = nullptr;
    RoomInfo* roomInfo = nullptr;
    engine::GameObject* ambulanceTip = nullptr;
    engine::Text* txtAmbulanceTime = nullptr;
    engine::GameObject* barBg = nullptr;
    engine::UiImage* imgBar = nullptr;
    engine::Text* txtNum = nullptr;
    engine::Text* txtLevel = nullptr;
    std::vector<engine::GameObject*> subLvBarList;
};

class HintwinView {
public:
    void Bind(engine::GameObject* go);
    void OnPreOpen(bool isPad);
    void InitMsg();
    void ClearMsg();
    void OnHintwinOpen(const MsgArgs& args);
    void Hide();
    bool IsShown() const;
    // The price of one use: the table price, three times it for VIP in an ambulance level.
    static int PriceOf(const RefPropUse& row, const RoomInfo* room);

    engine::GameObject* ItemGO = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Button* btnUse = nullptr;
    engine::Button* btnCoin = nullptr;
    engine::UiImage* imgIcon = nullptr;
    engine::Text* txtDes = nullptr;
    engine::Text* txtName = nullptr;
    engine::Text* txtCoin = nullptr;
    PropsBottonView* propBtnView = nullptr;

private:
    void OnClose();
    void OnUse();
    void OnCoin();
    void Leave();
    std::vector<int> listeners;
};

class PropsBottonView {
public:
    static constexpr const char* ICON_LOCK = "lock";
    static constexpr const char* COLOR_UNLOCK = "#FFFFFFFF";
    static constexpr const char* COLOR_LOCK = "#676767FF";
    static constexpr const char* COLOR_GREY = "#878787FF";
    static constexpr int MAX_USE_NUM = 3;

    PropsBottonView(engine::GameObject* go, PropTypeEnum type);
    void OnPreOpen(bool isPad);
    void FindRow();
    void InitMsg();
    void ClearMsg();
    void Refresh();
    bool IsLock();
    bool NeedUnlock() const;
    // Opens the unlock window when this prop is new on this level and not owned yet.
    bool ShowUnlock();
    void OnTurboCountdown(int seconds);
    void StopTurbo();
    void PlayUnlockAnim();
    // Stock of the prop in the save (0 for a prop without a stock).
    int Stock() const;
    // Adds one to the stock and uses it (a bought or watched prop).
    void GrantAndUse();

    engine::GameObject* ItemGO = nullptr;
    PropTypeEnum Type;
    RoomInfo* roomInfo = nullptr;
    engine::Button* btnItem = nullptr;
    engine::UiImage* imgItem = nullptr;
    engine::UiImage* imgIcon = nullptr;
    engine::GameObject* imgPlus = nullptr;
    engine::Text* txtUse = nullptr;
    engine::Text* txtName = nullptr;
    engine::Text* txtDown = nullptr;
    engine::GameObject* numTR = nullptr;
    engine::Text* txtNum = nullptr;
    engine::UiImage* imgTimeFilled = nullptr;
    // The small icon inside the turbo's countdown ring.
    engine::UiImage* imgFilledIcon = nullptr;
    const RefPropUse* refPropUse = nullptr;
    bool unlocked = false;
    bool turboStart = false;

private:
    void OnClick();
    int listener = 0;
    engine::TweenPtr sequence;
};

class BottomPanelProxy {
public:
    void Bind(engine::GameObject* button, engine::GameObject* hint, engine::GameObject* tip);
    void OnPreOpen(bool isPad);
    void OnOpen();
    void OnClose();
    void Refresh();
    void RefreshButtons();
    void OnShowUnlock();
    void OnBottomRefresh(PropTypeEnum type);
    void OnTurboCountdown(int seconds);
    void OnSubLvPass();
    void OnOperateTip(PropTypeEnum prop, bool show);
    PropsBottonView* Button(PropTypeEnum type) const;

    engine::GameObject* ItemGO = nullptr;
    engine::RectTransform* RectTrans = nullptr;
    engine::GameObject* TipGO = nullptr;
    engine::Text* txtTip = nullptr;
    glm::vec2 originAnchored{0.f};
    RoomInfo* roomInfo = nullptr;
    // Buttons in the order VIP, sort, shuffle, turbo.
    std::vector<std::pair<PropTypeEnum, std::unique_ptr<PropsBottonView>>> propMap;
    HintwinView hintwin;

private:
    engine::TweenPtr tipPulse;
};

class MainWindow : public LevelWindow<MainWindow> {
public:
    // The warning that the lot is nearly full (the level rules and the scene call it).
    void WarningShow(bool show);
    bool IsWarningShown() const { return warningShown; }

    // Screen-independent world position of the progress bar (the intro flies into it).
    glm::vec3 GetImgBarPos() const;
    // The bar pulses once (end of the intro).
    void PlayBarAnim();
    // World position of a prop's button, or (0,0,0) for a prop without one.
    glm::vec3 GetGuidePoint(PropTypeEnum type) const;
    void OnBtnSettingClick();

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    TopPanelProxy& TopPanel() { return topPanelProxy; }
    BottomPanelProxy& BottomPanel() { return bottomPanelProxy; }

private:
    void OnMainWinRefresh(const MsgArgs&);
    void OnSubLvRefresh(const MsgArgs&);
    void OnAmbulanceCountdown(const MsgArgs& args);
    void OnShowhOperateTip(const MsgArgs& args);
    void OnRefreshOperateView(const MsgArgs&);
    void OnMainBottomRefresh(const MsgArgs&);
    void OnShowUnlock(const MsgArgs&);
    void OnBottomRefresh(const MsgArgs& args);
    void OnTurboCountdown(const MsgArgs& args);
    void OnSubLvPass(const MsgArgs&);

    bool warningShown = false;
    engine::GameObject* warningTR = nullptr;
    TopPanelProxy topPanelProxy;
    BottomPanelProxy bottomPanelProxy;
    engine::TweenPtr barAnim;
    int settingListener = 0;
    engine::Button* btnSetting = nullptr;
};

}  // namespace kerbside
