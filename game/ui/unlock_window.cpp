/*
 * Presents one prop and adds a single unit of it to the stock, with the grant tied to closing
 * rather than to the button. OpenPropType stores the prop and its data row and opens; OnPreOpen
 * then resets the picture and holds play. OnGet runs the wobble and flight, whose completion
 * closes the window, and OnPreClose grants the unit and releases the hold. A non-null sequence
 * also serves as the sign that the picture is in flight.
 */
#include "game/ui/unlock_window.h"

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/base/send.h"
#include "game/data/ref_prop_use.h"
#include "game/level/model/room_mgr.h"
#include "game/ui/main_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

void UnlockWindow::OpenPropType(PropTypeEnum type) {
    // The prop and its row are set before Open, because OnPreOpen fills the window from them.
    propType = type;
    refPropUse = RefPropUse::GetRef(type);
    Open();
}

void UnlockWindow::InitCtrl() {
    engine::GameObject* root = &gameObject();
    bgTR = ui::Node(root, "BG");
    btnGet = ui::Get<engine::Button>(root, "BG/btnGet");
    imgIcon = ui::Get<engine::UiImage>(root, "imgIcon");
    rectImgIcon = imgIcon ? ui::RectOf(&imgIcon->gameObject()) : nullptr;
    txtName = ui::Get<engine::Text>(root, "BG/txtName");
    txtDes = ui::Get<engine::Text>(root, "BG/txtDes");
    if (!bgTR || !btnGet || !rectImgIcon)
        engine::Log::Error("[ui] UnlockWindow: the template lacks BG, BG/btnGet or imgIcon");
}

void UnlockWindow::OnPreOpen() {
    LevelWindow::OnPreOpen();
    // A sequence left from an earlier opening would make OnGet ignore the tap.
    if (sequence) sequence->Kill(false);
    sequence.reset();
    granted = false;
    RoomMgr::Instance().HoldOperate(OperateHolder::Unlock);
    ui::Show(bgTR, true);
    if (rectImgIcon) {
        ui::Show(&rectImgIcon->gameObject(), true);
        // The window object is reused, and the last flight left the picture moved and shrunk to
        // 0.3, so position, scale and rotation all go back to their start.
        rectImgIcon->anchoredPosition = glm::vec2(0.f, 120.f);
        Util::SetScale(&rectImgIcon->transform(), 1.f);
        rectImgIcon->transform().SetLocalEulerAngles(glm::vec3(0.f));
    }
    if (!refPropUse) return;
    if (imgIcon) imgIcon->SetSprite("UI", refPropUse->icon);
    Util::SetText(txtName, refPropUse->name);
    Util::SetText(txtDes, refPropUse->des);
}

void UnlockWindow::InitMsg() {
    // A non-zero id means the listener is already attached, which prevents a second one; ClearMsg
    // sets it back to 0.
    if (btnGet && !getListener) getListener = btnGet->AddListener([this] { OnGet(); });
}

void UnlockWindow::ClearMsg() {
    if (btnGet && getListener) btnGet->RemoveListener(getListener);
    getListener = 0;
}

void UnlockWindow::OnGet() {
    if (sequence || !rectImgIcon) return;
    ui::Show(bgTR, false);
    engine::Transform& icon = rectImgIcon->transform();
    // Each swing is measured from this starting angle, not from the previous swing: +10, then -10,
    // then 0 degrees. At 0.2 s each plus the 0.6 s flight, the whole sequence lasts 1.2 s.
    const glm::vec3 z = icon.LocalEulerAngles();
    auto wobble = [&icon, z](float degrees) {
        auto t = engine::Tweens::LocalRotate(icon, z + glm::vec3(0.f, 0.f, degrees), WOBBLE_TIME);
        t->SetEase(engine::Ease::OutQuad);
        return t;
    };
    auto seq = engine::Tweens::CreateSequence();
    seq->Append(wobble(WOBBLE_DEGREES));
    seq->Append(wobble(-WOBBLE_DEGREES));
    seq->Append(wobble(0.f));
    // Where the button stood at the last layout, in the picture's own parent units.
    const glm::vec3 button = MainWindow::Instance().GetGuidePoint(propType);
    // A zero point is taken as no known button position; the picture then shrinks where it is.
    const glm::vec2 to = button == glm::vec3(0.f) ? rectImgIcon->anchoredPosition
                                                  : ui::AnchoredAt(*rectImgIcon, glm::vec2(button));
    auto fly = ui::MoveAnchored(*rectImgIcon, to, FLY_TIME);
    fly->SetEase(engine::Ease::InQuart);
    auto shrink = engine::Tweens::Scale(icon, FLY_SCALE, FLY_TIME);
    shrink->SetEase(engine::Ease::InQuart);
    seq->Append(fly).Join(shrink);
    seq->OnComplete([this] {
        // Cleared before closing, so that OnPreClose does not kill the sequence whose callback is
        // still running.
        sequence.reset();
        CloseWindow();
    });
    seq->SetUnscaled(true).SetTarget(engine::ObjectRef(&gameObject()));
    sequence = seq;
}

void UnlockWindow::OnPreClose() {
    if (sequence) sequence->Kill(false);
    sequence.reset();
    Grant();
    RoomMgr::Instance().ReleaseOperate(OperateHolder::Unlock);
}

void UnlockWindow::Grant() {
    // The flag starts true and only OnPreOpen clears it, so a close without an opening grants
    // nothing. It is set before the message goes out, so a handler that closes the window cannot
    // cause a second grant.
    if (granted) return;
    granted = true;
    RoomMgr::Instance().Data.PropNumChange(propType, 1);
    Send::SendMsg(SendType::BottomRefresh, Args(propType));
}

}  // namespace kerbside
