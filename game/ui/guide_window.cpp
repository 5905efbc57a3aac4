#include "game/ui/guide_window.h"

#include <any>

#include "engine/core/log.h"
#include "engine/scene/camera.h"
#include "engine/tween/tweens.h"
#include "game/base/send.h"
#include "game/ui/main_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {
namespace {

using ui::Get;
using ui::Node;
using ui::Show;

// The width of the interface's reference layout.
constexpr float CANVAS_WIDTH = 1080.f;

// A world point in interface screen pixels (y down) with its depth before the camera.
glm::vec3 ProjectToInterface(const glm::vec3& world) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return glm::vec3(0.f, 0.f, -1.f);
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, static_cast<float>(engine::Screen::Height()) - s.y, s.z};
}

}  // namespace

glm::vec2 GuideWindow::CanvasOffset(float canvasWidth) {
    return LAYOUT_OFFSET * (canvasWidth / LAYOUT_WIDTH);
}

void GuideWindow::InitCtrl() {
    engine::GameObject* root = &gameObject();
    hand = Node(root, "Hint");
    imgTxtBG = Node(root, "imgBG");
    txtGuide = Get<engine::Text>(root, "imgBG/txtGuide");
    hollowOut = Get<UIHollowOutImage>(root, "HollowOut");
    imgRootRT = Get<engine::RectTransform>(root, "HollowOut/Root");
    if (hollowOut && imgRootRT) hollowOut->inner_trans = imgRootRT;
    if (!hand || !imgTxtBG || !txtGuide || !hollowOut || !imgRootRT)
        engine::Log::Error(
            "[ui] GuideWindow: the template lacks Hint, imgBG/txtGuide or HollowOut");
}

void GuideWindow::OnPreOpen() {
    LevelWindow::OnPreOpen();
    StopAnimations();
    Show(hand, false);
    Show(imgTxtBG, false);
    if (hollowOut) Show(&hollowOut->gameObject(), false);
}

void GuideWindow::OnPreClose() {
    StopAnimations();
}

void GuideWindow::StopAnimations() {
    if (focus) focus->Kill(false);
    focus.reset();
    if (handPulse) handPulse->Kill(false);
    handPulse.reset();
    if (hand) Util::SetScale(&hand->transform(), 1.f);
}

bool GuideWindow::Follow(engine::GameObject* node, const GuidePoint& point,
                         const glm::vec3& position) {
    if (!node) return false;
    auto* follower = node->GetOrAddComponent<engine::WorldFollower>();
    // The offsets are reference units: the same on every screen.
    follower->screenOffset = CanvasOffset(CANVAS_WIDTH);
    if (!point.NeedTrans) {
        // A prop button: already a point of the interface.
        const glm::vec3 button = MainWindow::Instance().GetGuidePoint(point.PropType);
        if (button == glm::vec3(0.f)) return false;
        follower->SetProjection(
            [button](const glm::vec3&) { return glm::vec3(button.x, button.y, 1.f); });
        return true;
    }
    if (!engine::Camera::Main() || ProjectToInterface(position).z <= 0.f) return false;
    follower->SetProjection(&ProjectToInterface);
    if (point.Pos)
        follower->SetWorldTarget(&point.Pos->gameObject());
    else
        follower->SetWorldPosition(position);
    return true;
}

void GuideWindow::OpenHandGuide(const GuidePoint& point, const glm::vec3& position) {
    shown = point;
    if (IsStandIn()) {
        // Nobody sees a spotlight without an interface: it is over at once.
        Open();
        if (point.GuideType == GuideTypeEnum::Focus) ReportFocusEnd();
        return;
    }
    if (hasOpen)
        OnPreOpen();  // a new step over the last: start clean
    else
        Open();
    Show(imgTxtBG, !point.Txt.empty());
    if (!point.Txt.empty()) Util::SetText(txtGuide, point.Txt);
    const bool focusStep = point.GuideType == GuideTypeEnum::Focus;
    engine::GameObject* pointer =
        focusStep ? (imgRootRT ? &imgRootRT->gameObject() : nullptr) : hand;
    if (!Follow(pointer, point, position)) {
        // Nothing on screen to point at: the step is as good as taken.
        engine::Log::WarningF("GuideWindow: step of kind {} has nothing on screen to point at",
                              static_cast<int>(point.Type));
        ReportFocusEnd();
        return;
    }
    if (focusStep) {
        Show(&hollowOut->gameObject(), true);
        StartFocus();
        return;
    }
    Show(hand, true);
    // The hand taps at its target: a small squeeze, over and over.
    handPulse = engine::Tweens::Scale(hand->transform(), 0.86f, 0.45f);
    handPulse->SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUnscaled(true)
        .SetTarget(engine::ObjectRef(&gameObject()));
}

void GuideWindow::StartFocus() {
    engine::Transform& frame = imgRootRT->transform();
    Util::SetScale(&frame, FOCUS_SCALE);
    auto seq = engine::Tweens::CreateSequence();
    seq->Append(engine::Tweens::Scale(frame, 1.f, FOCUS_IN));
    seq->AppendInterval(FOCUS_HOLD);
    seq->Append(engine::Tweens::Scale(frame, FOCUS_SCALE, FOCUS_OUT));
    seq->OnComplete([this] {
        // The window may close (and open the next step) while the end is reported.
        focus.reset();
        ReportFocusEnd();
    });
    // Game time: the spotlight waits while something covers the game. It dies with the window.
    seq->SetTarget(engine::ObjectRef(&gameObject()));
    focus = seq;
}

void GuideWindow::ReportFocusEnd() {
    const GuidePoint step = shown;
    std::any target = step.Pos ? std::any(step.Pos) : std::any(static_cast<int>(step.PropType));
    Send::SendMsg(SendType::GuideClickAuto, MsgArgs{target});
}

bool GuideWindow::IsHandShown() const {
    return hasOpen && hand && hand->ActiveSelf();
}

bool GuideWindow::IsSpotlightShown() const {
    return hasOpen && hollowOut && hollowOut->gameObject().ActiveSelf();
}

bool GuideWindow::IsCaptionShown() const {
    return hasOpen && imgTxtBG && imgTxtBG->ActiveSelf();
}

glm::vec2 GuideWindow::PointerScreenPosition() const {
    const engine::GameObject* node =
        IsSpotlightShown() && imgRootRT ? &imgRootRT->gameObject() : hand;
    const auto* rect = node ? node->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->LocalToScreen(glm::vec2(0.f)) : glm::vec2(0.f);
}

}  // namespace kerbside
