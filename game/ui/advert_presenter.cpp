/*
 * Carries advert tips from the message system to the tip window, passing the key and arguments of
 * the message's TipText on unchanged; InitMsg and ClearMsg bracket the listening.
 */
#include "game/ui/advert_presenter.h"

#include "game/base/message_payloads.h"
#include "game/ui/kestro_msg_tip_window.h"

namespace kerbside {

void AdvertPresenter::InitMsg() {
    Send::RegisterMsg(SendType::ShowAdTip, this, &AdvertPresenter::OnShowAdTip);
}

void AdvertPresenter::ClearMsg() {
    Send::UnregisterMsg(SendType::ShowAdTip, this, &AdvertPresenter::OnShowAdTip);
}

void AdvertPresenter::OnShowAdTip(const MsgArgs& args) {
    const TipText tip = MsgArg<TipText>(args, 0);
    KestroMsgTipWindow::Instance().ShowTip(tip.key, tip.arguments);
}

}  // namespace kerbside
