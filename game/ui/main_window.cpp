// The level HUD. Sections: widgets by path, the top panel, the prop buttons, the purchase pop-up,
// the bottom panel, the window.
#include "game/ui/main_window.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/analytics/my_event_manager.h"
#include "game/base/tool_mgr.h"
#include "game/data/ref_prop_use.h"
#include "game/level/model/room_mgr.h"
#include "game/level/model/room_stamp.h"
#include "game/level/scene/camera_view_mgr.h"
#include "game/services/util.h"
#include "game/store/currency_mgr.h"
#include "game/store/my_ad_manager.h"
#include "game/ui/msg_tip_mini_window.h"
#include "game/ui/unlock_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {
namespace {

using ui::CurrentRoom;
using ui::Get;
using ui::IsPadScreen;
using ui::Node;
using ui::ScreenCentre;
using ui::Show;

float YOffset() {
    return CameraViewMgr::Instance().YOffset;
}

// No room counts as level 0, which is below the bottom panel's minimum of 2, so the panel stays
// hidden.
int LevelOf(const RoomInfo* room) {
    return room ? room->Level : 0;
}

}  // namespace

// ---- top panel ----

void TopPanelProxy::Bind(engine::GameObject* go) {
    ItemGO = go;
    ambulanceTip = Node(go, "AmbulanceTip");
    txtAmbulanceTime = Get<engine::Text>(go, "AmbulanceTip/time");
    barBg = Node(go, "progress bar_BJ");
    imgBar = Get<engine::UiImage>(go, "progress bar_BJ/progress bar");
    txtNum = Get<engine::Text>(go, "progress bar_BJ/progress bar/Text");
    txtLevel = Get<engine::Text>(go, "LevelBG/Level");
    // Each result is stored without a check so that index i stays the bar for i + 1 sub-levels,
    // which Refresh relies on.
    for (int i = 1; i <= 3; ++i)
        subLvBarList.push_back(Node(go, fmt::format("level progress bar_{:02}", i)));
    if (!go || !imgBar || !txtNum || !txtLevel)
        engine::Log::Error("[ui] MainWindow: the top panel lacks its bar or level label");
}

void TopPanelProxy::OnPreOpen(bool isPad) {
    if (ItemGO) Util::SetScale(&ItemGO->transform(), isPad ? 0.7f : 1.f);
    Refresh();
}

void TopPanelProxy::Refresh() {
    roomInfo = CurrentRoom();
    if (!roomInfo) return;
    // Start from an empty bar; RefreshProgress sets the real fill just below.
    if (imgBar) imgBar->SetFillAmount(0.f);
    Show(ambulanceTip, false);
    RefreshProgress();
    Util::SetTextFormatArgs(txtLevel, "LEVEL {0}", roomInfo->Level);
    for (size_t i = 0; i < subLvBarList.size(); ++i) {
        engine::GameObject* bar = subLvBarList[i];
        // Only the bar made for this number of sub-levels shows. With SubMax 2 and SubLv 1 that is
        // bar 02, its first light on and its second off; a SubMax outside 1 to 3 shows no bar.
        Show(bar, roomInfo->SubMax == int(i) + 1);
        // Bar i has i + 1 lights, whatever the level says of its sub-levels.
        for (int j = 1; j <= std::min(roomInfo->SubMax, int(i) + 1); ++j)
            Show(Node(bar, fmt::format("progress bar/light_{:02}", j)), roomInfo->SubLv >= j);
    }
    // The time is written from the room here, so the label is right before the first countdown
    // message comes in.
    if (roomInfo->IsAmbulanceLv()) {
        Show(ambulanceTip, true);
        if (txtAmbulanceTime)
            txtAmbulanceTime->SetText(ToolMgr::GetTimeDesc(roomInfo->AmbulanceTime, true));
    }
}

void TopPanelProxy::RefreshProgress() {
    roomInfo = RoomMgr::Instance().GetCurRoom();
    if (!roomInfo) return;
    const int total = roomInfo->TotalNum;
    // CurNum is what is left, so the bar shows the difference: a total of 40 with 30 left reads
    // "10/40" and fills a quarter. A total of 0 leaves it empty instead of dividing by zero.
    const int done = total - roomInfo->CurNum;
    Util::SetTextFormatArgs(txtNum, "{0}/{1}", done, total);
    if (imgBar) imgBar->SetFillAmount(total > 0 ? float(done) / float(total) : 0.f);
}

void TopPanelProxy::OnAmbulanceCountdown(const MsgArgs& args) {
    const int seconds = MsgArg<int>(args, 0);
    if (txtAmbulanceTime) txtAmbulanceTime->SetText(ToolMgr::GetTimeDesc(float(seconds), true));
}

// ---- prop buttons ----

PropsBottonView::PropsBottonView(engine::GameObject* go, PropTypeEnum type)
    : ItemGO(go), Type(type) {
    btnItem = Get<engine::Button>(go, "");
    imgItem = Get<engine::UiImage>(go, "");
    imgIcon = Get<engine::UiImage>(go, "icon");
    imgPlus = Node(go, "+");
    txtUse = Get<engine::Text>(go, "number of use");
    txtName = Get<engine::Text>(go, "icon/txtName");
    txtDown = Get<engine::Text>(go, "txtTime");
    numTR = Node(go, "quantity");
    txtNum = Get<engine::Text>(go, "quantity/Text");
    imgTimeFilled = Get<engine::UiImage>(go, "timeFilled");
    imgFilledIcon = Get<engine::UiImage>(go, "timeFilled/icon");
    if (!go || !btnItem || !imgIcon)
        engine::Log::ErrorF("[ui] MainWindow: prop button {} is incomplete", EnumName(type));
}

void PropsBottonView::FindRow() {
    // Looked up when the level opens, not at creation: the tables may load after the window.
    if (!refPropUse) refPropUse = RefPropUse::GetRef(Type);
}

void PropsBottonView::OnPreOpen(bool isPad) {
    FindRow();
    // The unlock animation must stop before the icon's scale is reset, or it would go on writing
    // its own scale over it.
    if (sequence) sequence->Kill(false);
    sequence.reset();
    if (imgIcon) Util::SetScale(&imgIcon->transform(), 1.f);
    if (ItemGO) Util::SetScale(&ItemGO->transform(), isPad ? 0.6f : 1.f);
    turboStart = false;
}

void PropsBottonView::InitMsg() {
    // A listener of 0 means not attached, so a second InitMsg adds no second handler and one tap
    // stays one click.
    if (btnItem && !listener) listener = btnItem->AddListener([this] { OnClick(); });
}

void PropsBottonView::ClearMsg() {
    if (btnItem && listener) btnItem->RemoveListener(listener);
    listener = 0;
}

int PropsBottonView::Stock() const {
    switch (Type) {
        case PropTypeEnum::VIP:
        case PropTypeEnum::Sort:
        case PropTypeEnum::Refesh:
        case PropTypeEnum::Turbo:
            return RoomMgr::Instance().Data.GetPropNum(Type);
        default:
            return 0;
    }
}

// True only on the very level that opens the prop, and only while none is in stock. With unlockLv
// 5 that means level 5 and stock 0; on level 6 it is false, and IsLock then finds the prop open.
bool PropsBottonView::NeedUnlock() const {
    if (unlocked || !refPropUse || !roomInfo || roomInfo->Level != refPropUse->unlockLv)
        return false;
    return Stock() <= 0;
}

// Not a plain query: the first time the prop proves open, the answer is stored in unlocked and
// later calls return at once. NeedUnlock comes first because on the unlock level itself the
// comparison below would already call the prop open.
bool PropsBottonView::IsLock() {
    if (unlocked) return false;
    if (NeedUnlock()) return true;
    const int unlockLv = refPropUse ? refPropUse->unlockLv : 0;
    const bool locked = LevelOf(roomInfo) < unlockLv;
    if (!locked) unlocked = true;
    return locked;
}

// Returns true when it opened the unlock window, so that the panel stops at the first such prop.
bool PropsBottonView::ShowUnlock() {
    if (!NeedUnlock()) return false;
    // The unlock window hands the free first use over; the button unlocks when it arrives.
    UnlockWindow::Instance().OpenPropType(Type);
    return true;
}

void PropsBottonView::Refresh() {
    FindRow();
    // The row and the room must both be fresh before IsLock, since it compares the level of one
    // with the unlock level of the other.
    roomInfo = RoomMgr::Instance().GetCurRoom();
    const bool locked = IsLock();
    const std::string icon = locked || !refPropUse ? std::string(ICON_LOCK) : refPropUse->icon;
    if (imgIcon) imgIcon->SetSprite("UI", icon);
    if (imgFilledIcon) imgFilledIcon->SetSprite("UI", icon);
    if (imgItem) imgItem->color = ToolMgr::HexToColor(locked ? COLOR_LOCK : COLOR_UNLOCK);
    const int uses = roomInfo ? roomInfo->GetPropUse(Type) : 0;
    Util::SetTextFormatArgs(txtUse, "{0}/{1}", uses, MAX_USE_NUM);
    if (locked)
        Util::SetTextFormatArgs(txtName, "Level {0}", refPropUse ? refPropUse->unlockLv : 0);
    else if (refPropUse)
        Util::SetText(txtName, refPropUse->name);
    // Turbo has no limit of uses, so its counter stays hidden even when it is unlocked.
    if (txtUse) Show(&txtUse->gameObject(), !locked && Type != PropTypeEnum::Turbo);
    // Both badges start hidden, because a locked button returns below before either is chosen.
    Show(imgPlus, false);
    Show(numTR, false);
    if (txtDown) Show(&txtDown->gameObject(), turboStart);
    if (imgTimeFilled) Show(&imgTimeFilled->gameObject(), turboStart);
    if (locked) return;
    const int stock = Stock();
    if (stock > 0) Util::SetTextFormatArgs(txtNum, "{0}", stock);
    // The stock number and the plus sign exclude each other: a stock of 2 shows "2", a stock of 0
    // shows the plus.
    Show(numTR, stock > 0);
    Show(imgPlus, stock <= 0);
    // Comes last so that grey replaces the unlocked colour once the uses are spent, even if props
    // are still in stock.
    if (uses >= MAX_USE_NUM && imgItem) imgItem->color = ToolMgr::HexToColor(COLOR_GREY);
}

// The order of the tests decides what a tap means: a running turbo or a locked prop ignores it, a
// spent limit explains itself, stock is used, and only an empty stock leads to the purchase
// pop-up.
void PropsBottonView::OnClick() {
    if (Type == PropTypeEnum::Turbo && turboStart) return;
    if (IsLock()) return;
    // Three uses a stage: a further tap says so rather than selling a prop that cannot be used.
    const bool limited =
        Type == PropTypeEnum::VIP || Type == PropTypeEnum::Sort || Type == PropTypeEnum::Refesh;
    if (limited && roomInfo && roomInfo->GetPropUse(Type) >= MAX_USE_NUM) {
        MsgTipMiniWindow::Instance().ShowTip("Usage limit has been reached.");
        return;
    }
    if (Stock() > 0) {
        Send::SendMsg(SendType::UseProps, Args(Type));
        // Drawn again after the message, so that the button shows the stock and uses as its
        // receivers left them.
        Refresh();
        return;
    }
    // The button sends itself as the argument; the pop-up reads the row from it and later grants
    // the prop through it. The argument's type must stay PropsBottonView*, as OnHintwinOpen asks
    // for exactly that.
    Send::SendMsg(SendType::HintwinOpen, Args(this));
}

// Shared by the advert and the coin purchase. The prop goes into stock before the use is
// announced, so whoever answers the message finds it there.
void PropsBottonView::GrantAndUse() {
    RoomMgr::Instance().Data.PropNumChange(Type, 1);
    Send::SendMsg(SendType::UseProps, Args(Type));
    Refresh();
}

void PropsBottonView::OnTurboCountdown(int seconds) {
    if (txtDown) txtDown->SetText(ToolMgr::GetTimeDesc(float(seconds), true));
    if (imgTimeFilled) imgTimeFilled->SetFillAmount(float(seconds) / RoomInfo::TURBO_TIME);
    // The text and the fill follow every message, but the full Refresh runs only when turbo starts
    // or ends. Counting 10, 9, 0 from rest refreshes at 10 and at 0, and returns here at 9.
    if (seconds > 0 && turboStart) return;
    turboStart = seconds > 0;
    Refresh();
}

void PropsBottonView::StopTurbo() {
    turboStart = false;
    Refresh();
}

void PropsBottonView::PlayUnlockAnim() {
    if (!imgIcon) return;
    engine::Transform& t = imgIcon->transform();
    // Only one animation may drive the icon's scale, so a running one is stopped before its
    // successor is built.
    if (sequence) sequence->Kill(false);
    auto seq = engine::Tweens::CreateSequence();
    seq->Append(engine::Tweens::Scale(t, glm::vec3(1.6f, 0.6f, 1.f), 0.2f));
    seq->Append(engine::Tweens::Scale(t, glm::vec3(1.f), 0.1f));
    // Unscaled time lets the 0.3 s squash and return play even while game time is stopped.
    seq->SetUnscaled(true).SetTarget(engine::ObjectRef(ItemGO));
    sequence = seq;
}

// ---- purchase pop-up ----

void HintwinView::Bind(engine::GameObject* go) {
    ItemGO = go;
    btnClose = Get<engine::Button>(go, "X");
    btnUse = Get<engine::Button>(go, "use");
    btnCoin = Get<engine::Button>(go, "coin");
    imgIcon = Get<engine::UiImage>(go, "imgIcon");
    txtDes = Get<engine::Text>(go, "imgIcon/Text");
    txtName = Get<engine::Text>(go, "Title");
    txtCoin = Get<engine::Text>(go, "coin/Text");
    if (!go || !btnClose || !btnUse || !btnCoin)
        engine::Log::Error("[ui] MainWindow: the prop pop-up lacks X, use or coin");
    Show(go, false);
}

void HintwinView::OnPreOpen(bool isPad) {
    if (ItemGO) Util::SetScale(&ItemGO->transform(), isPad ? 0.8f : 1.f);
    Show(ItemGO, false);
    propBtnView = nullptr;
}

void HintwinView::InitMsg() {
    // The list of listeners also stands for the message registration below, so a repeated call
    // registers nothing twice.
    if (!listeners.empty()) return;
    if (btnClose) listeners.push_back(btnClose->AddListener([this] { OnClose(); }));
    if (btnUse) listeners.push_back(btnUse->AddListener([this] { OnUse(); }));
    if (btnCoin) listeners.push_back(btnCoin->AddListener([this] { OnCoin(); }));
    Send::RegisterMsg(SendType::HintwinOpen, this, &HintwinView::OnHintwinOpen);
}

void HintwinView::ClearMsg() {
    engine::Button* buttons[] = {btnClose, btnUse, btnCoin};
    for (size_t i = 0; i < listeners.size() && i < 3; ++i)
        if (buttons[i]) buttons[i]->RemoveListener(listeners[i]);
    listeners.clear();
    Send::UnregisterMsg(SendType::HintwinOpen, this, &HintwinView::OnHintwinOpen);
}

// VIP costs three times as much on an ambulance level: a costNum of 100 becomes 300. The label and
// the charge both come from here, so the player pays the price that was shown.
int HintwinView::PriceOf(const RefPropUse& row, const RoomInfo* room) {
    const bool triple = row.propType == PropTypeEnum::VIP && room && room->IsAmbulanceLv();
    return triple ? row.costNum * 3 : row.costNum;
}

void HintwinView::OnHintwinOpen(const MsgArgs& args) {
    auto* button = MsgArg<PropsBottonView*>(args, 0);
    // Without a row there is no icon, text or price to show, so the pop-up stays shut and nothing
    // is held.
    if (!button || !button->refPropUse) return;
    RoomInfo* room = CurrentRoom();
    if (!room) return;
    propBtnView = button;
    const RefPropUse& row = *button->refPropUse;
    if (imgIcon) imgIcon->SetSprite("UI", row.icon);
    Util::SetText(txtDes, row.des);
    Util::SetText(txtName, row.name);
    Util::SetTextFormatArgs(txtCoin, "{0}", PriceOf(row, room));
    Show(ItemGO, true);
    // Holds the level's operation while the pop-up is up. Hide gives it back, so the pop-up should
    // be closed through Hide and not by switching its object off.
    RoomMgr::Instance().HoldOperate(OperateHolder::PropPopup);
}

bool HintwinView::IsShown() const {
    return ItemGO && ItemGO->ActiveSelf();
}

void HintwinView::Hide() {
    // Release only what OnHintwinOpen took: a second Hide, such as the panel's on closing, must
    // not release again.
    if (!IsShown()) return;
    Show(ItemGO, false);
    RoomMgr::Instance().ReleaseOperate(OperateHolder::PropPopup);
}

void HintwinView::Leave() {
    Hide();
}

void HintwinView::OnClose() {
    Leave();
}

void HintwinView::OnUse() {
    // Leaving first gives the level back before the advert starts. It does not clear propBtnView,
    // so the button can still be read below.
    Leave();
    PropsBottonView* button = propBtnView;
    if (!button || !button->refPropUse) return;
    const AdType ad = button->refPropUse->adType;
    const PropTypeEnum type = button->Type;
    // The prop is used on the sub-level it was asked for; if that is gone by the time the advert
    // pays, the prop the player earned waits in stock.
    const RoomStamp stamp = RoomStamp::Of(RoomMgr::Instance().GetCurRoom());
    // The callback runs later, so it carries its own copies of the advert, the prop type and the
    // stamp. The stocking branch needs no button, and the reward is tracked in both branches.
    MyAdManager::Instance().ShowRewardAD(ad, [button, ad, type, stamp] {
        if (stamp.SubLevel()) {
            button->GrantAndUse();
        } else {
            engine::Log::Warning("MainWindow: the advert's sub-level is gone; the prop is stocked");
            RoomMgr::Instance().Data.PropNumChange(type, 1);
        }
        stamp.TrackAdReward(EnumName(ad));
    });
}

void HintwinView::OnCoin() {
    Leave();
    PropsBottonView* button = propBtnView;
    RoomInfo* room = RoomMgr::Instance().GetCurRoom();
    if (!button || !button->refPropUse || !room) return;
    const int price = PriceOf(*button->refPropUse, room);
    CurrencyMgr& coins = CurrencyMgr::Instance();
    // Having exactly the price is enough: 100 coins buy a prop that costs 100, while 99 open the
    // shop and take nothing.
    if (coins.Gold() < price) {
        WindowMgr::Instance().OpenWindow("ShopWindow");
        return;
    }
    // The coins go before the prop is granted, and the event below is reported only for a purchase
    // that went through.
    coins.AddCoin(-price);
    button->GrantAndUse();
    MyEventManager::Instance().LevelCoinUseHandle(
        room->Level, room->SubLv, EnumName(button->refPropUse->adType), room->RandomLv,
        room->RandomSubLv, room->LoopRound);
}

// ---- bottom panel ----

void BottomPanelProxy::Bind(engine::GameObject* button, engine::GameObject* hint,
                            engine::GameObject* tip) {
    ItemGO = button;
    RectTrans = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    // The designed position is saved once, here, so that OnPreOpen can always add the offset to it
    // and never to a position already moved.
    if (RectTrans) originAnchored = RectTrans->anchoredPosition;
    TipGO = tip;
    txtTip = Get<engine::Text>(tip, "Text");
    const std::pair<PropTypeEnum, const char*> buttons[] = {{PropTypeEnum::VIP, "VIP"},
                                                            {PropTypeEnum::Sort, "sort"},
                                                            {PropTypeEnum::Refesh, "refesh"},
                                                            {PropTypeEnum::Turbo, "turbo"}};
    // A button the template lacks gets no entry, and Button then returns nullptr for its type. The
    // order of this table is also the order in which OnShowUnlock asks the props.
    for (const auto& [type, path] : buttons)
        if (engine::GameObject* go = Node(button, path))
            propMap.emplace_back(type, std::make_unique<PropsBottonView>(go, type));
    hintwin.Bind(hint);
}

PropsBottonView* BottomPanelProxy::Button(PropTypeEnum type) const {
    for (const auto& [t, view] : propMap)
        if (t == type) return view.get();
    return nullptr;
}

void BottomPanelProxy::OnPreOpen(bool isPad) {
    roomInfo = CurrentRoom();
    Show(ItemGO, LevelOf(roomInfo) >= 2);
    Show(TipGO, false);
    hintwin.OnPreOpen(isPad);
    // Set from the saved position, not added to the current one: with 20 saved and an offset of 30
    // the panel stands at 50 on every opening, not at 80 on the second.
    if (RectTrans) RectTrans->anchoredPosition = originAnchored + glm::vec2(0.f, YOffset());
    for (auto& [type, view] : propMap) view->OnPreOpen(isPad);
    // Must follow the loop above, which clears turboStart; otherwise Refresh could draw a
    // countdown left from the last opening.
    RefreshButtons();
}

void BottomPanelProxy::OnOpen() {
    hintwin.InitMsg();
    for (auto& [type, view] : propMap) view->InitMsg();
}

void BottomPanelProxy::OnClose() {
    // Hide comes first because it returns the hold on the level if the window closes with the
    // pop-up still up.
    hintwin.Hide();
    hintwin.ClearMsg();
    for (auto& [type, view] : propMap) view->ClearMsg();
    // The pulse loops without end, so nothing but a Kill stops it.
    if (tipPulse) tipPulse->Kill(false);
    tipPulse.reset();
}

void BottomPanelProxy::Refresh() {
    roomInfo = RoomMgr::Instance().GetCurRoom();
    // Unlike OnPreOpen, this also hides the panel while the room manager has stopped the use of
    // props.
    Show(ItemGO, !RoomMgr::Instance().StopPropOperate() && LevelOf(roomInfo) >= 2);
    RefreshButtons();
}

void BottomPanelProxy::RefreshButtons() {
    for (auto& [type, view] : propMap) view->Refresh();
}

// Opens at most one unlock window per message, even if several props open on the same level.
void BottomPanelProxy::OnShowUnlock() {
    for (auto& [type, view] : propMap)
        if (view->ShowUnlock()) return;
}

void BottomPanelProxy::OnBottomRefresh(PropTypeEnum type) {
    if (PropsBottonView* view = Button(type)) {
        // Refresh swaps the lock for the prop's own icon first, so that the animation plays on the
        // new one.
        view->Refresh();
        view->PlayUnlockAnim();
    }
}

void BottomPanelProxy::OnTurboCountdown(int seconds) {
    if (PropsBottonView* view = Button(PropTypeEnum::Turbo)) view->OnTurboCountdown(seconds);
}

void BottomPanelProxy::OnSubLvPass() {
    if (PropsBottonView* view = Button(PropTypeEnum::Turbo)) view->StopTurbo();
}

void BottomPanelProxy::OnOperateTip(PropTypeEnum prop, bool show) {
    Show(TipGO, show);
    // Only VIP sets a text here; for another prop the label keeps what it had.
    if (prop == PropTypeEnum::VIP)
        Util::SetText(txtTip, "Choose any car to drive to the VIP parking spot");
    if (tipPulse) tipPulse->Kill(false);
    tipPulse.reset();
    if (!txtTip) return;
    engine::Transform& t = txtTip->transform();
    // The pulse may have been stopped half-way, at 1.03 for instance, so the size is put back
    // before hiding or starting anew.
    Util::SetScale(&t, 1.f);
    if (!show) return;
    tipPulse = engine::Tweens::Scale(t, 1.05f, 1.f);
    // Swings between 1 and 1.05, a second each way, until the next tip message or the panel's
    // closing ends it.
    tipPulse->SetEase(engine::Ease::InOutQuad)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUnscaled(true);
}

// ---- the window ----

void MainWindow::InitCtrl() {
    engine::GameObject* root = &gameObject();
    warningTR = Node(root, "Light");
    topPanelProxy.Bind(Node(root, "Root/Top"));
    bottomPanelProxy.Bind(Node(root, "Root/Button"), Node(root, "Root/Hint"),
                          Node(root, "Root/Tip"));
    btnSetting = Get<engine::Button>(root, "Root/btnSetting");
    Show(warningTR, false);
}

void MainWindow::WarningShow(bool show) {
    warningShown = show;
    if (!IsStandIn()) Show(warningTR, show);
}

glm::vec3 MainWindow::GetImgBarPos() const {
    return IsStandIn() ? glm::vec3(0.f) : ScreenCentre(topPanelProxy.barBg);
}

void MainWindow::PlayBarAnim() {
    if (IsStandIn() || !topPanelProxy.barBg) return;
    engine::Transform& t = topPanelProxy.barBg->transform();
    // A new gain may come before the last swell has ended; the old one is stopped so that two
    // don't pull at the same scale.
    if (barAnim) barAnim->Kill(false);
    auto seq = engine::Tweens::CreateSequence();
    seq->Append(engine::Tweens::Scale(t, 1.2f, 0.5f));
    seq->Append(engine::Tweens::Scale(t, 1.f, 0.5f));
    seq->SetEase(engine::Ease::OutQuad)
        .SetUnscaled(true)
        .SetTarget(engine::ObjectRef(&gameObject()));
    barAnim = seq;
}

// Gives the zero vector when there is no real window or no button of this type, so a caller can't
// tell that apart from a true position at the origin.
glm::vec3 MainWindow::GetGuidePoint(PropTypeEnum type) const {
    if (IsStandIn()) return glm::vec3(0.f);
    PropsBottonView* view = bottomPanelProxy.Button(type);
    return view ? ScreenCentre(view->ItemGO) : glm::vec3(0.f);
}

void MainWindow::OnBtnSettingClick() {
    WindowMgr::Instance().OpenWindow("SettingWindow");
}

void MainWindow::OnPreOpen() {
    // The base call counts this opening; leaving it out would make OpenCount miss the real
    // window's openings.
    LevelWindow::OnPreOpen();
    WarningShow(false);
    const bool pad = IsPadScreen();
    bottomPanelProxy.OnPreOpen(pad);
    topPanelProxy.OnPreOpen(pad);
}

void MainWindow::OnOpen() {
    bottomPanelProxy.OnOpen();
}

void MainWindow::OnClose() {
    bottomPanelProxy.OnClose();
    LevelWindow::OnClose();
}

// Each pair registered here has its twin in ClearMsg, with the same type and method; a new message
// must be added to both. PeopleInBus shares the handler of MainWinRefresh, as both change only the
// progress.
void MainWindow::InitMsg() {
    Send::RegisterMsg(SendType::MainWinRefresh, this, &MainWindow::OnMainWinRefresh);
    Send::RegisterMsg(SendType::PeopleInBus, this, &MainWindow::OnMainWinRefresh);
    Send::RegisterMsg(SendType::SubLvRefresh, this, &MainWindow::OnSubLvRefresh);
    Send::RegisterMsg(SendType::AmbulanceCountdown, this, &MainWindow::OnAmbulanceCountdown);
    Send::RegisterMsg(SendType::ShowhOperateTip, this, &MainWindow::OnShowhOperateTip);
    Send::RegisterMsg(SendType::RefreshOperateView, this, &MainWindow::OnRefreshOperateView);
    Send::RegisterMsg(SendType::MainBottomRefresh, this, &MainWindow::OnMainBottomRefresh);
    Send::RegisterMsg(SendType::ShowUnlock, this, &MainWindow::OnShowUnlock);
    Send::RegisterMsg(SendType::BottomRefresh, this, &MainWindow::OnBottomRefresh);
    Send::RegisterMsg(SendType::TurboCountdown, this, &MainWindow::OnTurboCountdown);
    Send::RegisterMsg(SendType::SubLvPass, this, &MainWindow::OnSubLvPass);
    if (btnSetting && !settingListener)
        settingListener = btnSetting->AddListener([this] { OnBtnSettingClick(); });
}

void MainWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::MainWinRefresh, this, &MainWindow::OnMainWinRefresh);
    Send::UnregisterMsg(SendType::PeopleInBus, this, &MainWindow::OnMainWinRefresh);
    Send::UnregisterMsg(SendType::SubLvRefresh, this, &MainWindow::OnSubLvRefresh);
    Send::UnregisterMsg(SendType::AmbulanceCountdown, this, &MainWindow::OnAmbulanceCountdown);
    Send::UnregisterMsg(SendType::ShowhOperateTip, this, &MainWindow::OnShowhOperateTip);
    Send::UnregisterMsg(SendType::RefreshOperateView, this, &MainWindow::OnRefreshOperateView);
    Send::UnregisterMsg(SendType::MainBottomRefresh, this, &MainWindow::OnMainBottomRefresh);
    Send::UnregisterMsg(SendType::ShowUnlock, this, &MainWindow::OnShowUnlock);
    Send::UnregisterMsg(SendType::BottomRefresh, this, &MainWindow::OnBottomRefresh);
    Send::UnregisterMsg(SendType::TurboCountdown, this, &MainWindow::OnTurboCountdown);
    Send::UnregisterMsg(SendType::SubLvPass, this, &MainWindow::OnSubLvPass);
    if (btnSetting && settingListener) btnSetting->RemoveListener(settingListener);
    settingListener = 0;
}

// Updates the count and the fill alone, so the sub-level lights and the ambulance time stay as
// they are.
void MainWindow::OnMainWinRefresh(const MsgArgs&) {
    topPanelProxy.RefreshProgress();
}

// A new sub-level starts without the old warning. The top panel goes through OnPreOpen to rebuild
// its lights and ambulance tip as well as its progress.
void MainWindow::OnSubLvRefresh(const MsgArgs&) {
    WarningShow(false);
    bottomPanelProxy.Refresh();
    topPanelProxy.OnPreOpen(IsPadScreen());
}

void MainWindow::OnAmbulanceCountdown(const MsgArgs& args) {
    topPanelProxy.OnAmbulanceCountdown(args);
}

// The sender must give the prop first and the show flag second.
void MainWindow::OnShowhOperateTip(const MsgArgs& args) {
    bottomPanelProxy.OnOperateTip(MsgArg<PropTypeEnum>(args, 0), MsgArg<bool>(args, 1));
}

// Decides anew whether the bottom panel is visible at all, whereas OnMainBottomRefresh redraws
// only the buttons inside it.
void MainWindow::OnRefreshOperateView(const MsgArgs&) {
    bottomPanelProxy.Refresh();
}

void MainWindow::OnMainBottomRefresh(const MsgArgs&) {
    bottomPanelProxy.RefreshButtons();
}

void MainWindow::OnShowUnlock(const MsgArgs&) {
    bottomPanelProxy.OnShowUnlock();
}

void MainWindow::OnBottomRefresh(const MsgArgs& args) {
    bottomPanelProxy.OnBottomRefresh(MsgArg<PropTypeEnum>(args, 0));
}

void MainWindow::OnTurboCountdown(const MsgArgs& args) {
    bottomPanelProxy.OnTurboCountdown(MsgArg<int>(args, 0));
}

// Passing the sub-level ends the turbo display at once, without waiting for a countdown of 0.
void MainWindow::OnSubLvPass(const MsgArgs&) {
    bottomPanelProxy.OnSubLvPass();
}

}  // namespace kerbside
