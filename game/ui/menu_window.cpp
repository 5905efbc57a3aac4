/*
 * Turns the state of the city, the piggy bank and the store into labels and visible buttons, and
 * turns taps and holds into messages, other windows or the start of a level. Refresh is the
 * centre: it chooses between browsing and building, then calls the smaller refreshers, some of
 * which messages also call alone. Update drives what needs frames: the bubble's position, the
 * delayed next button and the automatic start. InitCtrl has to run before InitMsg, which walks the
 * listener table built there, and ClearMsg undoes InitMsg.
 */
#include "game/ui/menu_window.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/scene/camera.h"
#include "engine/ui/ui_system.h"
#include "game/base/game_state_mgr.h"
#include "game/city/building_view_mgr.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/camera_view_mgr.h"
#include "game/meta/building_mgr.h"
#include "game/meta/piggy_bank_mgr.h"
#include "game/services/settings_mgr.h"
#include "game/store/my_ad_manager.h"
#include "game/store/no_ads_mgr.h"
#include "game/store/shop_mgr.h"
#include "game/ui/shop_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {
namespace {

// The bubble sits this far (interface units) above the top of the progress, its tail on it.
constexpr float BUBBLE_LIFT = 90.f;

}  // namespace

void MenuWindow::InitCtrl() {
    engine::GameObject* go = &gameObject();
    switchGroup = ui::Node(go, "Root/Switch");
    btnNextAction = ui::Get<engine::Button>(go, "Root/btnNextAction");
    btnEnter = ui::Get<engine::Button>(go, "Root/btnEnter");
    txtLevel = ui::Get<engine::Text>(go, "Root/btnEnter/txtLevel");
    btnNext = ui::Get<engine::Button>(go, "Root/Switch/btnNext");
    btnPre = ui::Get<engine::Button>(go, "Root/Switch/btnPre");
    bubble = ui::Node(go, "bubble");
    txtBubble = ui::Get<engine::Text>(go, "bubble/Text");
    btnBuild = ui::Get<engine::Button>(go, "Root/build");
    txtBuild = ui::Get<engine::Text>(go, "Root/build/Text");
    btnShop = ui::Get<engine::Button>(go, "Root/Top/LeftPanel/shop_BG/btnShop");
    shopTip = ui::Node(go, "Root/Top/LeftPanel/shop_BG/tip");
    adsGroup = ui::Node(go, "Root/Top/LeftPanel/ads_BG");
    btnAds = ui::Get<engine::Button>(go, "Root/Top/LeftPanel/ads_BG/btnAds");
    txtTime = ui::Get<engine::Text>(go, "Root/Top/LeftPanel/ads_BG/txtTime");
    btnPiggy = ui::Get<engine::Button>(go, "Root/Top/RightPanel/pig_BG/btnPiggy");
    piggyTip = ui::Node(go, "Root/Top/RightPanel/pig_BG/tip");
    txtPro = ui::Get<engine::Text>(go, "Root/Top/RightPanel/pig_BG/txtPro");
    firstGroup = ui::Node(go, "Root/Top/RightPanel/first_BG");
    btnFirst = ui::Get<engine::Button>(go, "Root/Top/RightPanel/first_BG/btnFirst");
    // An incomplete template is logged and the window carries on, which is why the buttons are
    // tested for null before each use.
    if (!btnEnter || !txtLevel || !switchGroup || !btnNext || !btnPre || !btnNextAction ||
        !bubble || !btnBuild || !btnShop || !adsGroup || !btnPiggy || !firstGroup)
        engine::Log::Error("[ui] MenuWindow: the template lacks some of its controls");

    // Each entry keeps the address of the button member, a handler without arguments and the
    // handle from AddListener, 0 while unregistered. Play has a null handler because EnterLevel
    // takes arguments; InitMsg gives it a lambda of its own.
    listeners = {
        {&btnEnter, nullptr, 0},
        {&btnNextAction, &MenuWindow::OnNextAction, 0},
        {&btnShop, &MenuWindow::OnShop, 0},
        {&btnAds, &MenuWindow::OnAds, 0},
        {&btnPiggy, &MenuWindow::OnPiggy, 0},
        {&btnFirst, &MenuWindow::OnFirst, 0},
    };
    // The build button is held, not tapped: its press and release are two events of their own,
    // heard for the window's whole life and ignored while it is closed.
    if (btnBuild) {
        btnBuild->OnPress([this] {
            if (hasOpen) OnBuildPress();
        });
        btnBuild->OnRelease([this] {
            if (hasOpen) OnBuildRelease();
        });
    }
}

void MenuWindow::OnPreOpen() {
    autoEnterFrames = -1;
    holding = false;
    ShowBuilding();
    RefreshLimitTime();
}

void MenuWindow::OnOpen() {
    // A new player goes straight into level 1, unless level 1 was just refused (its files cannot
    // be played): entering it again would only come back here, frame after frame.
    const RoomMgr& rooms = RoomMgr::Instance();
    // With 1 the first Update only counts down to 0 and the second one enters the level.
    if (rooms.Data.Level() <= 1 && rooms.RefusedLevel != rooms.Data.Level()) autoEnterFrames = 1;
}

void MenuWindow::OnPreClose() {
    // Closed mid-hold (a cover window, a level): the hold ends as a release would end it.
    if (holding) OnBuildRelease();
    // Drops a pending next button, so a wait begun before closing cannot run on after the window
    // opens again.
    nextActionIn = -1.f;
}

// Refresh comes last so that it reads the city after the hammer check and the message, not before
// them.
void MenuWindow::ShowBuilding() {
    CameraViewMgr::Instance().ShowCamera(false);
    BuildingMgr::Instance().CheckHammerUse();
    Send::SendMsg(SendType::ShowBuilding);
    Refresh();
}

void MenuWindow::NextBuilding(bool isNext) {
    CameraViewMgr::Instance().ShowCamera(false);
    Send::SendMsg(SendType::NextBuilding, Args(isNext));
    Refresh();
}

// Rebuilds everything that depends on the mode. Without a current view, missing counts as 0, so
// neither the build button nor the next button shows.
void MenuWindow::Refresh() {
    BuildingViewMgr& city = BuildingViewMgr::Instance();
    const BuildingView* view = city.GetCurBuildingView();
    const bool buildMode = city.BuildModel;
    const int missing = view ? view->MissingPoints() : 0;

    Util::SetTextFormatArgs(txtLevel, "Level {0}", RoomMgr::Instance().Data.Level());
    if (btnNext) ui::Show(&btnNext->gameObject(), !city.CurShowIsMax());
    if (btnPre) ui::Show(&btnPre->gameObject(), !city.CurShowIsMin());
    ui::Show(switchGroup, !buildMode);
    if (btnEnter) ui::Show(&btnEnter->gameObject(), !buildMode);
    const bool buildShown = buildMode && missing > 0 && city.HammerNum > 0;
    if (btnBuild) ui::Show(&btnBuild->gameObject(), buildShown);
    // A hidden button hears no release: the hold ends here.
    if (holding && !buildShown) OnBuildRelease();

    // Each refresh cancels a running wait and may start it anew, so a refresh one second into the
    // delay makes the player wait the full two seconds again.
    nextActionIn = -1.f;
    bool nextAction = false;
    if (buildMode && view) {
        // With 0 points missing the next button stays hidden now and Update shows it after the
        // delay. With 4 missing and no hammers it shows at once, provided GetLastVal is above 0.
        // With 4 missing and 3 hammers it stays hidden and the build button is offered.
        if (missing <= 0)
            nextActionIn = NEXT_ACTION_DELAY;
        else if (city.HammerNum <= 0)
            nextAction = view->buildingInfo && view->buildingInfo->GetLastVal() > 0;
    }
    if (btnNextAction) ui::Show(&btnNextAction->gameObject(), nextAction);

    RefeshBubble();
    RefeshBuild();
    RefreshPiggyTip();
    RefreshShopTip();
    ShowBtn();
}

glm::vec2 MenuWindow::BubblePositionFor(glm::vec2 screenPoint) const {
    engine::RectTransform* rect = ui::RectOf(bubble);
    if (!rect) return glm::vec2(0.f);
    // Through the interface's own canvas: the bubble's parent turns screen pixels into its units
    // whatever the screen's size and shape.
    return ui::AnchoredAt(*rect, screenPoint) + glm::vec2(0.f, BUBBLE_LIFT);
}

void MenuWindow::RefeshBubble() {
    BuildingViewMgr& city = BuildingViewMgr::Instance();
    const BuildingView* view = city.GetCurBuildingView();
    if (!view || !bubble) return;
    const int missing = view->MissingPoints();
    // While the player browses to a building other than the current one, the bubble is hidden,
    // whatever that building still lacks.
    const bool shown = missing > 0 && BuildingMgr::Instance().CurID == city.CurShowID;
    ui::Show(bubble, shown);
    if (!shown) return;
    Util::SetTextFormatArgs(txtBubble, "{0}", missing);
    PlaceBubble();
}

// Runs on each bubble refresh and on every Update while the bubble is active. When the camera, the
// bar point or the rect is absent, the bubble keeps its last position.
void MenuWindow::PlaceBubble() {
    BuildingViewMgr& city = BuildingViewMgr::Instance();
    engine::Camera* camera = engine::Camera::Main();
    const std::optional<glm::vec3> bar = city.GetCurBuildingViewBarPoint();
    engine::RectTransform* rect = ui::RectOf(bubble);
    if (!camera || !bar || !rect) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(*bar);
    // A point behind the camera still projects to some screen position, so a negative depth is
    // rejected along with values that are not finite.
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y) || screen.z < 0.f) return;
    // The camera counts from the bottom-left, the interface from the top-left.
    rect->anchoredPosition =
        BubblePositionFor({screen.x, static_cast<float>(engine::Screen::Height()) - screen.y});
}

// Only the number changes here; whether the build button shows is decided in Refresh.
void MenuWindow::RefeshBuild() {
    Util::SetTextFormatArgs(txtBuild, "{0}", BuildingViewMgr::Instance().HammerNum);
}

void MenuWindow::RefreshPiggyTip() {
    PiggyBankMgr& piggy = PiggyBankMgr::Instance();
    ui::Show(piggyTip, piggy.CompleteCount() > 0);
    Util::SetTextFormatArgs(txtPro, "{0}", ui::PercentText(piggy.WinStreakPro()));
}

void MenuWindow::RefreshShopTip() {
    ui::Show(shopTip, false);
}

void MenuWindow::ShowBtn() {
    ui::Show(firstGroup, ShopMgr::Instance().CheckFirstCharge(FIRST_CHARGE_ID));
}

// Hours are neither padded nor split into days: 176709 seconds give 49 hours, 5 minutes and 9
// seconds, and 59 seconds give "0:00:59". Negative input counts as 0.
std::string MenuWindow::FormatTimeLeft(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    return fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// Permanent ownership wins over the remaining time. A negative time leaves the old text in place,
// and the last line decides whether it is seen. Update does not call this, so the text moves on
// only when the window opens or LimitNotAdMsg arrives.
void MenuWindow::RefreshLimitTime() {
    if (!txtTime) return;
    const bool plus = MyAdManager::Instance().GetRemoveADType() == RemoveADType::Plus;
    NoAdsMgr& noAds = NoAdsMgr::Instance();
    const int64_t left = noAds.GetLimitTime();
    if (plus)
        Util::SetText(txtTime, "Owned");
    else if (left >= 0)
        Util::SetTextFormatArgs(txtTime, "{0}", FormatTimeLeft(left));
    ui::Show(&txtTime->gameObject(), plus || noAds.CanSkipAD());
}

void MenuWindow::InitMsg() {
    for (Listener& l : listeners) {
        engine::Button* button = *l.button;
        // A nonzero handle means the listener is already attached, so a repeated InitMsg does not
        // make one tap fire twice.
        if (!button || l.handle) continue;
        auto handler = l.handler;
        // Play and "next" click by themselves; the message path (NextLevel) clicks in EnterLevel.
        l.handle = handler ? button->AddListener([this, handler] { (this->*handler)(); })
                           : button->AddListener([this] { EnterLevel(true, false); });
    }
    // These two keep no handle; the listener count guards against adding them twice, and ClearMsg
    // removes all their listeners at once.
    if (btnNext && !btnNext->ListenerCount()) btnNext->AddListener([this] { NextBuilding(true); });
    if (btnPre && !btnPre->ListenerCount()) btnPre->AddListener([this] { NextBuilding(false); });
    Send::RegisterMsg(SendType::HammerNumChange, this, &MenuWindow::OnHammerNumChange);
    Send::RegisterMsg(SendType::BuildingBarChange, this, &MenuWindow::OnBuildingBarChange);
    Send::RegisterMsg(SendType::MenuRefeshUI, this, &MenuWindow::OnMenuRefresh);
    Send::RegisterMsg(SendType::NextLevel, this, &MenuWindow::OnNextLevel);
    Send::RegisterMsg(SendType::RemoveAd, this, &MenuWindow::OnShowBtn);
    Send::RegisterMsg(SendType::LimitTimeMsg, this, &MenuWindow::OnShowBtn);
    Send::RegisterMsg(SendType::LimitNotAdMsg, this, &MenuWindow::OnLimitNotAd);
    Send::RegisterMsg(SendType::RefreshMenuTip, this, &MenuWindow::OnRefreshMenuTip);
}

// Mirrors InitMsg: a message registered there needs its matching line here. Handles go back to 0
// so that the next InitMsg attaches the buttons again.
void MenuWindow::ClearMsg() {
    for (Listener& l : listeners) {
        if (*l.button && l.handle) (*l.button)->RemoveListener(l.handle);
        l.handle = 0;
    }
    if (btnNext) btnNext->RemoveAllListeners();
    if (btnPre) btnPre->RemoveAllListeners();
    Send::UnregisterMsg(SendType::HammerNumChange, this, &MenuWindow::OnHammerNumChange);
    Send::UnregisterMsg(SendType::BuildingBarChange, this, &MenuWindow::OnBuildingBarChange);
    Send::UnregisterMsg(SendType::MenuRefeshUI, this, &MenuWindow::OnMenuRefresh);
    Send::UnregisterMsg(SendType::NextLevel, this, &MenuWindow::OnNextLevel);
    Send::UnregisterMsg(SendType::RemoveAd, this, &MenuWindow::OnShowBtn);
    Send::UnregisterMsg(SendType::LimitTimeMsg, this, &MenuWindow::OnShowBtn);
    Send::UnregisterMsg(SendType::LimitNotAdMsg, this, &MenuWindow::OnLimitNotAd);
    Send::UnregisterMsg(SendType::RefreshMenuTip, this, &MenuWindow::OnRefreshMenuTip);
    // A pending automatic start is cancelled too.
    autoEnterFrames = -1;
}

void MenuWindow::Update() {
    if (!hasOpen) return;
    // The bubble follows the top of the progress while the camera moves and the plane rises.
    if (bubble && bubble->ActiveSelf()) PlaceBubble();
    // The timer is its own flag: with 0.01 left, a frame of 0.016 takes it below zero, the button
    // shows once, and later frames skip this block.
    if (nextActionIn >= 0.f) {
        nextActionIn -= engine::Clock().DeltaTime();
        if (nextActionIn < 0.f && btnNextAction) ui::Show(&btnNextAction->gameObject(), true);
    }
    if (autoEnterFrames < 0) return;
    if (autoEnterFrames-- > 0) return;
    autoEnterFrames = -1;
    EnterLevel(false, false);
}

void MenuWindow::OnBuildPress() {
    BuildingViewMgr& city = BuildingViewMgr::Instance();
    // Without hammers no hold begins, so the release that follows sends nothing.
    if (city.HammerNum <= 0 || !btnBuild) return;
    holding = true;
    // The button's centre is read next, so the layout is brought up to date first; a change made
    // this frame could otherwise give an old position.
    engine::UiSystem::Get().ForceLayout();
    const glm::vec3 ui = ui::ScreenCentre(&btnBuild->gameObject());
    // The interface counts from the top-left, the camera from the bottom-left.
    const glm::vec2 screen{ui.x, static_cast<float>(engine::Screen::Height()) - ui.y};
    Send::SendMsg(SendType::BuildStartView, Args(BuildingViewMgr::BuildStartPoint(screen)));
}

// Called by the button, by Refresh and by OnPreClose; the flag lets only the first call after a
// press send BuildEndView. It is cleared before sending, so a refresh set off by the message
// cannot end the same hold twice.
void MenuWindow::OnBuildRelease() {
    if (!holding) return;
    holding = false;
    Send::SendMsg(SendType::BuildEndView);
}

void MenuWindow::OnNextAction() {
    // Hidden before the message goes out, so a refresh that the message causes can show it again
    // without being overruled here.
    if (btnNextAction) ui::Show(&btnNextAction->gameObject(), false);
    Send::SendMsg(SendType::BuildNextView);
}

// Unlike OnAds and OnPiggy, this leaves the menu open.
void MenuWindow::OnShop() {
    WindowMgr::Instance().OpenWindow("ShopWindow");
}

void MenuWindow::OnAds() {
    WindowMgr::Instance().OpenWindow("RemoveAdsWindow");
    CloseWindow();
}

void MenuWindow::OnPiggy() {
    WindowMgr::Instance().OpenWindow("PiggyBankWindow");
    CloseWindow();
}

void MenuWindow::OnFirst() {
    // The shop opened at its first-purchase card.
    ShopWindow::OpenByFirst();
}

// Play buzzes without the click sound, NextLevel does both, and the automatic start does neither;
// withClick has no effect unless withFeedback is set.
void MenuWindow::EnterLevel(bool withFeedback, bool withClick) {
    // Something else (a test, the developer tools) may have left the home screen already.
    if (!hasOpen || GameStateMgr::Instance().curState != GameState::Main) return;
    // Undoes the ShowCamera(false) of ShowBuilding and NextBuilding. The city is told to close
    // before the state switches to Battle.
    CameraViewMgr::Instance().ShowCamera(true);
    Send::SendMsg(SendType::CloseBuilding);
    if (withFeedback) {
        if (withClick) ui::ClickSound();
        SettingsMgr::Instance().Vibrate(engine::HapticPreset::LightImpact);
    }
    GameStateMgr::Instance().SwitchState(GameState::Battle);
}

}  // namespace kerbside
