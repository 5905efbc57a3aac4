/*
 * Turns messages from the level into calls on windows. One table pairs each message type with the
 * method that answers it; InitMsg registers every pair and ClearMsg removes the same pairs. The
 * handlers keep no state: they unpack the message's arguments, if they need them, and call the
 * window's instance.
 */
#include "game/ui/level_presenter.h"

#include "game/base/message_payloads.h"
#include "game/ui/game_over_window.h"
#include "game/ui/guide_window.h"
#include "game/ui/hint_window.h"
#include "game/ui/main_window.h"
#include "game/ui/msg_tip_mini_window.h"
#include "game/ui/shop_unlock_window.h"

namespace kerbside {

// The one list of what is listened to. A row added here is both registered and unregistered, so
// the two can't drift apart.
const LevelPresenter::Handler LevelPresenter::HANDLERS[] = {
    {SendType::ShowTip, &LevelPresenter::OnShowTip},
    {SendType::WarningShow, &LevelPresenter::OnWarningShow},
    {SendType::ShowFailWindow, &LevelPresenter::OnShowFailWindow},
    {SendType::CloseFailWindow, &LevelPresenter::OnCloseFailWindow},
    {SendType::ShowShopUnlock, &LevelPresenter::OnShowShopUnlock},
    {SendType::CloseShopUnlock, &LevelPresenter::OnCloseShopUnlock},
    {SendType::ShowLevelIntro, &LevelPresenter::OnShowLevelIntro},
    {SendType::OpenHandGuide, &LevelPresenter::OnOpenHandGuide},
    {SendType::CloseGuide, &LevelPresenter::OnCloseGuide},
};

void LevelPresenter::InitMsg() {
    for (const Handler& h : HANDLERS) Send::RegisterMsg(h.type, this, h.method);
}

void LevelPresenter::ClearMsg() {
    for (const Handler& h : HANDLERS) Send::UnregisterMsg(h.type, this, h.method);
}

void LevelPresenter::OnShowTip(const MsgArgs& args) {
    const TipText tip = MsgArg<TipText>(args, 0);
    MsgTipMiniWindow::Instance().ShowTip(tip.key, tip.arguments);
}

void LevelPresenter::OnWarningShow(const MsgArgs& args) {
    MainWindow::Instance().WarningShow(MsgArg<bool>(args, 0));
}

void LevelPresenter::OnShowFailWindow(const MsgArgs&) {
    GameOverWindow::Instance().Open();
}

void LevelPresenter::OnCloseFailWindow(const MsgArgs&) {
    GameOverWindow& fail = GameOverWindow::Instance();
    // Without this check a message that comes while no failure screen is open would still open the
    // HUD.
    if (!fail.IsOpen()) return;
    fail.Close();
    MainWindow::Instance().Open();
}

void LevelPresenter::OnShowShopUnlock(const MsgArgs&) {
    ShopUnlockWindow::Instance().Open();
}

void LevelPresenter::OnCloseShopUnlock(const MsgArgs&) {
    ShopUnlockWindow& offer = ShopUnlockWindow::Instance();
    // The message may arrive with no offer on screen; then there is nothing to close. OnCloseGuide
    // keeps the same rule.
    if (offer.IsOpen()) offer.Close();
}

void LevelPresenter::OnShowLevelIntro(const MsgArgs&) {
    // A later stage is announced only when it is very tough; the intro itself is the first
    // stage's.
    HintWindow::Instance().OpenByPlayHard();
}

void LevelPresenter::OnOpenHandGuide(const MsgArgs& args) {
    const GuideHand hand = MsgArg<GuideHand>(args, 0);
    GuideWindow::Instance().OpenHandGuide(hand.point, hand.position);
}

void LevelPresenter::OnCloseGuide(const MsgArgs&) {
    GuideWindow& guide = GuideWindow::Instance();
    if (guide.IsOpen()) guide.Close();
}

}  // namespace kerbside
