/*
 * Shows a template whose whole Root is the close button, holds the lot from opening to closing
 * under the Garage holder, and announces ShowUnlock on the way out.
 */
#include "game/ui/garage_window.h"

#include "engine/core/log.h"
#include "game/base/send.h"
#include "game/level/model/room_mgr.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

void GarageWindow::InitCtrl() {
    btnClose = ui::Get<engine::Button>(&gameObject(), "Root");
    if (!btnClose) engine::Log::Error("[ui] GarageWindow: the template's Root is no button");
}

void GarageWindow::OnPreOpen() {
    LevelWindow::OnPreOpen();
    RoomMgr::Instance().HoldOperate(OperateHolder::Garage);
}

void GarageWindow::InitMsg() {
    if (btnClose && !closeListener)
        closeListener = btnClose->AddListener([this] { CloseWindow(); });
}

void GarageWindow::ClearMsg() {
    if (btnClose && closeListener) btnClose->RemoveListener(closeListener);
    // Zero means not bound, which lets the next InitMsg add the listener again.
    closeListener = 0;
}

void GarageWindow::OnPreClose() {
    RoomMgr::Instance().ReleaseOperate(OperateHolder::Garage);
    Send::SendMsg(SendType::ShowUnlock);
}

}  // namespace kerbside
