#include "game/ui/hint_window.h"

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/base/send.h"
#include "game/level/model/room_mgr.h"
#include "game/services/sound_mgr.h"
#include "game/ui/main_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {
namespace {

using ui::Get;
using ui::Node;
using ui::Show;

engine::RectTransform* RectOf(engine::GameObject* go) {
    return go ? go->GetComponent<engine::RectTransform>() : nullptr;
}

// Moves a node's anchored position from where it is to `to` (parent-local units).
engine::TweenPtr MoveAnchored(engine::RectTransform* rect, glm::vec2 to, float time) {
    const glm::vec2 from = rect->anchoredPosition;
    return engine::Tweens::Float(
        [] { return 0.f; },
        [rect, from, to](float t) { rect->anchoredPosition = glm::mix(from, to, t); }, 1.f, time,
        engine::ObjectRef(&rect->gameObject()));
}

engine::TweenPtr Fade(engine::CanvasGroup* group, float to, float time) {
    return engine::Tweens::Float([group] { return group->alpha; },
                                 [group](float a) { group->alpha = a; }, to, time,
                                 engine::ObjectRef(&group->gameObject()));
}

}  // namespace

void HintWindow::InitCtrl() {
    engine::GameObject* root = &gameObject();
    levelTip = Node(root, "LevelTip");
    levelBG = Node(root, "LevelBg");
    levelTipCG = levelTip ? levelTip->GetOrAddComponent<engine::CanvasGroup>() : nullptr;
    levelBGCG = levelBG ? levelBG->GetOrAddComponent<engine::CanvasGroup>() : nullptr;
    imgSkull = Node(root, "Skull");
    txtLv = Get<engine::Text>(root, "LevelTip/txtLv");
    txtNum = Get<engine::Text>(root, "LevelTip/icon/txtNum");
    veryToughTR = Node(root, "VeryTough");
    txtVeryTough = Get<engine::Text>(root, "VeryTough/very tough_01/txtVeryTough");
    if (auto* r = RectOf(levelBG)) startPosition = r->anchoredPosition;
    if (auto* r = RectOf(levelTip)) tipStartPosition = r->anchoredPosition;
    if (!levelTip || !levelBG || !txtLv || !txtNum || !veryToughTR)
        engine::Log::Error("[ui] HintWindow: the template lacks LevelTip, LevelBg or VeryTough");
}

void HintWindow::OnPreOpen() {
    LevelWindow::OnPreOpen();
    RoomMgr::Instance().HoldOperate(OperateHolder::Intro);
    holdsOperate = true;
    StopAnimations();
    roomInfo = ui::CurrentRoom();
    Show(imgSkull, false);
    Show(veryToughTR, false);
    Refresh();
    if (!roomInfo) {
        StartPlay();
        return;
    }
    // A later stage goes straight to the banner when it is very tough and was not announced yet;
    // any other stage gets the intro again, so the new passenger count reads before play.
    const bool banner =
        roomInfo->SubLv > 1 && roomInfo->TotalNum >= HARD_PEOPLE_NUM && !roomInfo->FirstShowHard;
    Show(levelBG, !banner);
    Show(levelTip, !banner);
    if (banner) {
        roomInfo->FirstShowHard = true;
        ShowBanner();
    } else {
        PlayIntro();
    }
}

void HintWindow::Refresh() {
    if (!roomInfo) return;
    Util::SetTextFormatArgs(txtLv, "LEVEL {0}", roomInfo->Level);
    Util::SetTextFormatArgs(txtNum, "{0}", roomInfo->TotalNum);
    if (levelTipCG) levelTipCG->alpha = 1.f;
    if (levelBGCG) levelBGCG->alpha = 1.f;
    if (auto* r = RectOf(levelBG)) r->anchoredPosition = startPosition;
    if (auto* r = RectOf(levelTip)) r->anchoredPosition = tipStartPosition;
}

void HintWindow::PlayIntro() {
    auto* bgRect = RectOf(levelBG);
    auto* tipRect = RectOf(levelTip);
    if (!bgRect || !tipRect || !levelBGCG || !levelTipCG) {
        IntroEnd();
        return;
    }
    Util::SetScale(&levelBG->transform(), 0.f);
    Util::SetScale(&levelTip->transform(), 0.f);
    // Where the HUD's bar is, in the units of the intro's own parent.
    glm::vec2 bgTarget = startPosition, tipTarget = tipStartPosition;
    if (MainWindow* hud = &MainWindow::Instance();
        !hud->IsStandIn() && levelBG->transform().Parent()) {
        auto* parent =
            levelBG->transform().Parent()->gameObject().GetComponent<engine::RectTransform>();
        const glm::vec3 bar = hud->GetImgBarPos();
        if (parent && bar != glm::vec3(0.f)) {
            const glm::vec2 here = parent->ScreenToLocal(glm::vec2(ui::ScreenCentre(levelBG)));
            const glm::vec2 delta = parent->ScreenToLocal(glm::vec2(bar)) - here;
            bgTarget = startPosition + delta;
            tipTarget = tipStartPosition + delta;
        }
    }
    auto seq = engine::Tweens::CreateSequence();
    auto popBg = engine::Tweens::Scale(levelBG->transform(), 1.f, 0.9f);
    popBg->SetEase(engine::Ease::InOutElastic);
    auto popTip = engine::Tweens::Scale(levelTip->transform(), 1.f, 1.1f);
    popTip->SetEase(engine::Ease::InOutElastic);
    seq->Append(popBg).Join(popTip);
    seq->AppendInterval(1.f);
    seq->AppendCallback([] {
        if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySound("StartFly");
    });
    auto move = MoveAnchored(bgRect, bgTarget, 0.5f);
    move->SetEase(engine::Ease::InBack);
    auto moveTip = MoveAnchored(tipRect, tipTarget, 0.5f);
    moveTip->SetEase(engine::Ease::InBack);
    auto fade = Fade(levelBGCG, 0.f, 0.5f);
    fade->SetEase(engine::Ease::InCubic);
    auto fadeTip = Fade(levelTipCG, 0.f, 0.5f);
    fadeTip->SetEase(engine::Ease::InCubic);
    seq->Append(move).Join(moveTip).Join(fade).Join(fadeTip);
    seq->OnComplete([this] { IntroEnd(); });
    // Tied to the window, so a torn-down interface never calls back into it.
    seq->SetUnscaled(true).SetTarget(engine::ObjectRef(&gameObject()));
    sequence = seq;
}

void HintWindow::IntroEnd() {
    sequence.reset();
    MainWindow& hud = MainWindow::Instance();
    if (!hud.IsStandIn()) hud.PlayBarAnim();
    if (roomInfo && roomInfo->TotalNum >= HARD_PEOPLE_NUM && !roomInfo->FirstShowHard) {
        roomInfo->FirstShowHard = true;
        ShowBanner();
        return;
    }
    Send::SendMsg(SendType::ShowUnlock);
    StartPlay();
    CloseWindow();
}

void HintWindow::ShowBanner() {
    Show(levelBG, false);
    Show(levelTip, false);
    Show(veryToughTR, true);
    Util::SetText(txtVeryTough, "VERY TOUGH");
    if (txtVeryTough) {
        engine::Transform& t = txtVeryTough->transform();
        Util::SetScale(&t, 1.f);
        bannerPulse = engine::Tweens::Scale(t, 1.4f, 0.4f);
        bannerPulse->SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUnscaled(true);
    }
    auto end = engine::Tweens::DelayedCall(BANNER_SECONDS, [this] {
        if (bannerPulse) bannerPulse->Kill(false);
        bannerPulse.reset();
        if (txtVeryTough) Util::SetScale(&txtVeryTough->transform(), 1.f);
        StartPlay();
        CloseWindow();
    });
    end->SetTarget(engine::ObjectRef(&gameObject())).SetUnscaled(true);
    sequence = end;
}

void HintWindow::OpenByPlayHard() {
    RoomInfo* room = RoomMgr::Instance().GetCurRoom();
    if (!room || room->TotalNum < HARD_PEOPLE_NUM || room->FirstShowHard) return;
    Open();
}

void HintWindow::StartPlay() {
    if (holdsOperate) RoomMgr::Instance().ReleaseOperate(OperateHolder::Intro);
    holdsOperate = false;
    Send::SendMsg(SendType::ShowGuide);
}

void HintWindow::StopAnimations() {
    if (sequence) sequence->Kill(false);
    sequence.reset();
    if (bannerPulse) bannerPulse->Kill(false);
    bannerPulse.reset();
}

void HintWindow::OnPreClose() {
    StopAnimations();
    // Closed early (a state switch): the lot must not stay locked.
    if (holdsOperate) RoomMgr::Instance().ReleaseOperate(OperateHolder::Intro);
    holdsOperate = false;
}

}  // namespace kerbside
