#include "game/ui/menu_window.h"

#include "engine/core/log.h"
#include "game/base/game_state_mgr.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/camera_view_mgr.h"
#include "game/services/settings_mgr.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

void MenuWindow::InitCtrl() {
    btnEnter = ui::Get<engine::Button>(&gameObject(), "Root/btnEnter");
    txtLevel = ui::Get<engine::Text>(&gameObject(), "Root/btnEnter/txtLevel");
    if (!btnEnter || !txtLevel)
        engine::Log::Error("[ui] MenuWindow: the template lacks Root/btnEnter or its txtLevel");
}

void MenuWindow::OnPreOpen() {
    autoEnterFrames = -1;
    Send::SendMsg(SendType::ShowBuilding);
    Refresh();
}

void MenuWindow::OnOpen() {
    // A new player goes straight into level 1, unless level 1 was just refused (its files cannot
    // be played): entering it again would only come back here, frame after frame.
    const RoomMgr& rooms = RoomMgr::Instance();
    if (rooms.Data.Level() <= 1 && rooms.RefusedLevel != rooms.Data.Level()) autoEnterFrames = 1;
}

void MenuWindow::Refresh() {
    Util::SetTextFormatArgs(txtLevel, "Level {0}", RoomMgr::Instance().Data.Level());
}

void MenuWindow::InitMsg() {
    // The button clicks by itself; the message path clicks here.
    if (btnEnter && !enterListener)
        enterListener = btnEnter->AddListener([this] { EnterLevel(true, false); });
    Send::RegisterMsg(SendType::MenuRefeshUI, this, &MenuWindow::OnMenuRefresh);
    Send::RegisterMsg(SendType::NextLevel, this, &MenuWindow::OnNextLevel);
}

void MenuWindow::ClearMsg() {
    if (btnEnter && enterListener) btnEnter->RemoveListener(enterListener);
    enterListener = 0;
    Send::UnregisterMsg(SendType::MenuRefeshUI, this, &MenuWindow::OnMenuRefresh);
    Send::UnregisterMsg(SendType::NextLevel, this, &MenuWindow::OnNextLevel);
    autoEnterFrames = -1;
}

void MenuWindow::OnMenuRefresh(const MsgArgs&) {
    Refresh();
}

void MenuWindow::OnNextLevel(const MsgArgs&) {
    EnterLevel(true, true);
}

void MenuWindow::Update() {
    if (autoEnterFrames < 0 || !hasOpen) return;
    if (autoEnterFrames-- > 0) return;
    autoEnterFrames = -1;
    EnterLevel(false, false);
}

void MenuWindow::EnterLevel(bool withFeedback, bool withClick) {
    // Something else (a test, the developer tools) may have left the home screen already.
    if (!hasOpen || GameStateMgr::Instance().curState != GameState::Main) return;
    CameraViewMgr::Instance().ShowCamera(true);
    Send::SendMsg(SendType::CloseBuilding);
    if (withFeedback) {
        if (withClick) ui::ClickSound();
        SettingsMgr::Instance().Vibrate(engine::HapticPreset::LightImpact);
    }
    GameStateMgr::Instance().SwitchState(GameState::Battle);
}

}  // namespace kerbside
