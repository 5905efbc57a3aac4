/*
 * Runs the level intro as a chain of tweens and hands the lot to the player when it ends.
 * OnPreOpen holds the lot, resets the nodes and picks a path by stage and passenger count: the
 * pop-and-fly intro, the banner alone, or an end with nothing shown. The running path keeps its
 * tween in `sequence`, and its last callback drops that handle, starts play and closes the window.
 * StartPlay releases the hold, and OnPreClose does so too for a window closed halfway.
 */
#include "game/ui/hint_window.h"

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/base/send.h"
#include "game/level/model/room_mgr.h"
#include "game/services/sound_mgr.h"
#include "game/ui/garage_window.h"
#include "game/ui/main_window.h"
#include "game/ui/window_helpers.h"

namespace kerbside {
namespace {

using ui::Get;
using ui::Node;
using ui::RectOf;
using ui::Show;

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
    // The authored positions are kept because the flight leaves both nodes at the bar; Refresh
    // puts them back from here.
    if (auto* r = RectOf(levelBG)) startPosition = r->anchoredPosition;
    if (auto* r = RectOf(levelTip)) tipStartPosition = r->anchoredPosition;
    if (!levelTip || !levelBG || !txtLv || !txtNum || !veryToughTR)
        engine::Log::Error("[ui] HintWindow: the template lacks LevelTip, LevelBg or VeryTough");
}

void HintWindow::OnPreOpen() {
    LevelWindow::OnPreOpen();
    RoomMgr::Instance().HoldOperate(OperateHolder::Intro);
    // Tweens of an earlier opening go before Refresh, or they would keep writing over the alpha
    // and positions it restores.
    StopAnimations();
    roomInfo = ui::CurrentRoom();
    Show(imgSkull, false);
    Show(veryToughTR, false);
    Refresh();
    // Without a room there is nothing to animate or announce, so the hold taken above is given
    // back at once.
    if (!roomInfo) {
        StartPlay();
        return;
    }
    // The first stage gets the intro; a later stage comes here only to be announced as very
    // tough (OpenByPlayHard), and one that is not (a level entered at a later stage) only lets
    // play start.
    const bool firstStage = roomInfo->SubLv <= 1;
    // With 320 passengers, stage 1 plays the intro and IntroEnd adds the banner, while stage 2
    // goes straight to the banner. Stage 2 with 120 passengers shows neither and takes EndSoon.
    Show(levelBG, firstStage);
    Show(levelTip, firstStage);
    if (firstStage)
        PlayIntro();
    else if (roomInfo->TotalNum >= HARD_PEOPLE_NUM)
        ShowBanner();
    else
        EndSoon();
}

// Undoes the last intro's fade and flight. The scale is not restored here, since PlayIntro sets it
// to zero itself before the pop.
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
    // A template without these parts skips the animation but still goes through IntroEnd, so the
    // lot does not stay held.
    if (!bgRect || !tipRect || !levelBGCG || !levelTipCG) {
        IntroEnd();
        return;
    }
    Util::SetScale(&levelBG->transform(), 0.f);
    Util::SetScale(&levelTip->transform(), 0.f);
    // Where the HUD's bar is, in the units of the intro's own parent.
    glm::vec2 bgTarget = startPosition, tipTarget = tipStartPosition;
    if (MainWindow* hud = &MainWindow::Instance(); !hud->IsStandIn()) {
        const glm::vec3 bar = hud->GetImgBarPos();
        if (bar != glm::vec3(0.f)) {
            bgTarget = ui::AnchoredAt(*bgRect, glm::vec2(bar));
            // The tip takes the same displacement as the background, so the two keep their
            // arrangement in flight. If the background goes from (0, 100) to (0, 700), a tip at
            // (0, 40) ends at (0, 640).
            tipTarget = tipStartPosition + (bgTarget - startPosition);
        }
    }
    auto seq = engine::Tweens::CreateSequence();
    auto popBg = engine::Tweens::Scale(levelBG->transform(), 1.f, 0.9f);
    popBg->SetEase(engine::Ease::InOutElastic);
    auto popTip = engine::Tweens::Scale(levelTip->transform(), 1.f, 1.1f);
    popTip->SetEase(engine::Ease::InOutElastic);
    seq->Append(popBg).Join(popTip);
    seq->AppendInterval(1.f);
    // Placed between the hold and the flight, so the sound starts with the movement.
    seq->AppendCallback([] {
        if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySound("StartFly");
    });
    auto move = ui::MoveAnchored(*bgRect, bgTarget, 0.5f);
    move->SetEase(engine::Ease::InBack);
    auto moveTip = ui::MoveAnchored(*tipRect, tipTarget, 0.5f);
    moveTip->SetEase(engine::Ease::InBack);
    auto fade = ui::Fade(*levelBGCG, 0.f, 0.5f);
    fade->SetEase(engine::Ease::InCubic);
    auto fadeTip = ui::Fade(*levelTipCG, 0.f, 0.5f);
    fadeTip->SetEase(engine::Ease::InCubic);
    seq->Append(move).Join(moveTip).Join(fade).Join(fadeTip);
    seq->OnComplete([this] { IntroEnd(); });
    // Tied to the window, so a torn-down interface never calls back into it.
    seq->SetUnscaled(true).SetTarget(engine::ObjectRef(&gameObject()));
    sequence = seq;
}

// The handle is dropped first because ShowBanner stores its own tween in the same member.
void HintWindow::IntroEnd() {
    sequence.reset();
    MainWindow& hud = MainWindow::Instance();
    if (!hud.IsStandIn()) hud.PlayBarAnim();
    // The flag is shared with OpenByPlayHard and set before the banner shows, so the same room is
    // not announced twice. This branch leaves presenting and starting play to the banner's end.
    if (roomInfo && roomInfo->TotalNum >= HARD_PEOPLE_NUM && !roomInfo->FirstShowHard) {
        roomInfo->FirstShowHard = true;
        ShowBanner();
        return;
    }
    // What is new is presented before StartPlay sends ShowGuide, the same order as at the banner's
    // end.
    PresentLevel();
    StartPlay();
    CloseWindow();
}

void HintWindow::PresentLevel() {
    // Only the first stage presents what is new on the level.
    if (!roomInfo || roomInfo->SubLv > 1) return;
    // One or the other: at the garage level ShowUnlock is not sent from here.
    if (roomInfo->Level == GarageWindow::GARAGE_LEVEL)
        GarageWindow::Instance().Open();
    else
        Send::SendMsg(SendType::ShowUnlock);
}

// Called from inside OnPreOpen, so the end goes through a zero-delay tween: the window is not
// closed while it is still opening.
void HintWindow::EndSoon() {
    auto end = engine::Tweens::DelayedCall(0.f, [this] {
        sequence.reset();
        StartPlay();
        CloseWindow();
    });
    end->SetTarget(engine::ObjectRef(&gameObject())).SetUnscaled(true);
    sequence = end;
}

// Reached straight from OnPreOpen or after the intro, whose nodes are then faded out but still
// active, hence the hiding. Two tweens run together: an endless pulse and a single timer that ends
// it.
void HintWindow::ShowBanner() {
    Show(levelBG, false);
    Show(levelTip, false);
    Show(veryToughTR, true);
    Util::SetText(txtVeryTough, "VERY TOUGH");
    if (txtVeryTough) {
        engine::Transform& t = txtVeryTough->transform();
        Util::SetScale(&t, 1.f);
        // Each swing takes 0.4 s, so the 2 s banner holds five and stops near 1.4; that is why the
        // end sets the scale back to 1. With endless loops the pulse does not finish by itself and
        // has to be killed.
        bannerPulse = engine::Tweens::Scale(t, 1.4f, 0.4f);
        bannerPulse->SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUnscaled(true);
    }
    auto end = engine::Tweens::DelayedCall(BANNER_SECONDS, [this] {
        if (bannerPulse) bannerPulse->Kill(false);
        bannerPulse.reset();
        if (txtVeryTough) Util::SetScale(&txtVeryTough->transform(), 1.f);
        // Dropped before CloseWindow, so that StopAnimations on the way out finds no handle to the
        // tween whose callback is running.
        sequence.reset();
        // A first stage that was very tough still presents what is new on the level.
        PresentLevel();
        StartPlay();
        CloseWindow();
    });
    end->SetTarget(engine::ObjectRef(&gameObject())).SetUnscaled(true);
    sequence = end;
}

// A stage of 299 passengers, or one already announced, leaves the window closed. The flag has to
// be checked here, because OnPreOpen shows a later stage's banner by the count alone.
void HintWindow::OpenByPlayHard() {
    RoomInfo* room = RoomMgr::Instance().GetCurRoom();
    if (!room || room->TotalNum < HARD_PEOPLE_NUM || room->FirstShowHard) return;
    room->FirstShowHard = true;
    Open();
}

// The hold is released before the message goes out, so the intro no longer blocks the lot when the
// guide step is asked for.
void HintWindow::StartPlay() {
    RoomMgr::Instance().ReleaseOperate(OperateHolder::Intro);
    Send::SendMsg(SendType::ShowGuide);
}

// Kills without completing: the end callbacks would otherwise start play and close the window. The
// banner text's scale may be left mid-swing; ShowBanner sets it to 1 before the next pulse.
void HintWindow::StopAnimations() {
    if (sequence) sequence->Kill(false);
    sequence.reset();
    if (bannerPulse) bannerPulse->Kill(false);
    bannerPulse.reset();
}

void HintWindow::OnPreClose() {
    StopAnimations();
    // Closed early (a state switch): the lot must not stay held.
    RoomMgr::Instance().ReleaseOperate(OperateHolder::Intro);
}

}  // namespace kerbside
