/*
 * Drives a window through opening and closing, with hooks for the concrete window at each stage.
 * DoOpen and DoClose set the state and call the early hooks, then start an animation whose
 * completion runs FinishOpen or FinishClose, and these call OnOpen or OnClose. A single tweener
 * serves both directions, so starting either animation first kills the other. Create has to come
 * before the first DoOpen, since the fades use the canvasGroup it sets.
 */
#include "game/ui/base_window.h"

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/base/local_asset_mgr.h"
#include "game/ui/mask_item_view.h"
#include "game/ui/window_mgr.h"

namespace kerbside {

// Without a WindowInfo component the lookup is repeated on each call and the window's own
// fallbackInfo is returned, so the reference is always usable.
WindowInfo& BaseWindow::windowInfo() {
    if (!m_windowInfo) m_windowInfo = gameObject().GetComponent<WindowInfo>();
    return m_windowInfo ? *m_windowInfo : fallbackInfo;
}

// The name must be set for CloseWindow to work. InitCtrl runs before canvasGroup is assigned, so
// overrides cannot use that member yet.
void BaseWindow::Create(std::string name) {
    windowName = std::move(name);
    AddClose();
    InitCtrl();
    canvasGroup = gameObject().GetOrAddComponent<engine::CanvasGroup>();
}

void BaseWindow::AddClose() {
    if (!windowInfo().closeOnEmpty || emptyClose) return;
    auto tmpl = LocalAssetMgr::Instance().Load_UIPrefab("WindowClose");
    if (!tmpl) return;
    engine::GameObject* go = tmpl->Instantiate(&transform());
    go->SetLayer(gameObject().Layer());
    go->SetName("EmptyClose");
    go->transform().SetSiblingIndex(0);  // behind all content, over the whole screen
    emptyClose = go;
    if (auto* button = go->GetComponent<engine::Button>()) {
        // Drops whatever listeners the copy came with, so a tap does nothing but close this
        // window.
        button->RemoveAllListeners();
        button->AddListener([this] { CloseWindow(); });
    } else {
        engine::Log::Error("[ui] the WindowClose template has no Button");
    }
}

void BaseWindow::DoOpen() {
    if (hasOpen) return;
    hasOpen = true;
    fullyOpen = false;
    WindowInfo& info = windowInfo();
    // Placement, scale and opacity are reset because a close that was finished or cut short leaves
    // them at or near their end values, such as scale 0.
    transform().SetLocalPosition(info.openAnimType == OpenAnimType::Position ? info.openPos
                                                                             : glm::vec3(0.f));
    transform().SetLocalScale(glm::vec3(1.f));
    if (canvasGroup) {
        canvasGroup->alpha = 1.f;
        canvasGroup->blocksRaycasts = true;
    }
    // Runs while the object may still be inactive, so the content is ready before the window is
    // seen.
    OnPreOpen();
    InitMsg();
    gameObject().SetActive(true);
    PlayOpenAnimation();
    if (info.mask) {
        // A close cut short by reopening never reached OnClose, so its mask may still be held; it
        // is given back before a new one is taken.
        ReleaseMask();
        mask = WindowMgr::Instance().GetMaskView(&transform(), info.maskAlpha);
    }
}

void BaseWindow::DoClose(bool animate) {
    // Cleared before the hooks, so code they call that tests hasOpen already sees a closed window.
    hasOpen = false;
    fullyOpen = false;
    // A window on its way out takes no more taps (a second tap on its button would act twice).
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
    ClearMsg();
    OnPreClose();
    if (animate) {
        PlayCloseAnimation();
    } else {
        // Kills a running animation first, so its completion cannot call FinishOpen or FinishClose
        // on a window already closed.
        StopAnimation();
        OnClose();
    }
}

void BaseWindow::OnClose() {
    ReleaseMask();
    gameObject().SetActive(false);
}

void BaseWindow::CloseWindow() {
    WindowMgr::Instance().CloseWindow(windowName);
}

void BaseWindow::StopAnimation() {
    // Kill(false) stops the tween where it stands without completing it, so neither OnOpen nor
    // OnClose follows from it.
    if (tweener) tweener->Kill(false);
    tweener.reset();
}

void BaseWindow::ReleaseMask() {
    if (mask) mask->ClearData();
    mask = nullptr;
}

void BaseWindow::FinishOpen() {
    // Let go before the hook, so an OnOpen that closes the window again finds no finished tween to
    // kill.
    tweener.reset();
    fullyOpen = true;
    OnOpen();
}

void BaseWindow::FinishClose() {
    tweener.reset();
    OnClose();
}

namespace {

engine::TweenPtr FadeGroup(engine::CanvasGroup* group, engine::GameObject& owner, float to,
                           float time) {
    return engine::Tweens::Float([group] { return group->alpha; },
                                 [group](float a) { group->alpha = a; }, to, time,
                                 engine::ObjectRef(&owner));
}

}  // namespace

// Sets the start values, then animates to the open state. None and Custom finish on the spot, so
// OnOpen then runs inside DoOpen, before the mask is taken.
void BaseWindow::PlayOpenAnimation() {
    StopAnimation();
    WindowInfo& info = windowInfo();
    engine::Transform& t = transform();
    float time = info.animTime;
    engine::TweenPtr anim;
    switch (info.openAnimType) {
        case OpenAnimType::None:
            FinishOpen();
            return;
        case OpenAnimType::Custom:
            FinishOpen();
            engine::Log::Error("未实现");
            return;
        case OpenAnimType::Position:
            // The window travels from defaultPos to openPos here and back again on closing.
            t.SetLocalPosition(info.defaultPos);
            anim = engine::Tweens::LocalMove(t, info.openPos, time);
            break;
        case OpenAnimType::Scale:
            t.SetLocalScale(glm::vec3(0.f));
            anim = engine::Tweens::Scale(t, 1.f, time);
            break;
        case OpenAnimType::Alpha:
            canvasGroup->alpha = 0.f;
            anim = FadeGroup(canvasGroup, gameObject(), 1.f, time);
            break;
        case OpenAnimType::ScaleAndAlpha: {
            canvasGroup->alpha = 0.f;
            t.SetLocalScale(glm::vec3(0.f));
            engine::SequencePtr both = engine::Tweens::CreateSequence();
            both->Append(engine::Tweens::Scale(t, 1.f, time));
            // Join runs the fade alongside the scaling instead of after it: with an animTime of
            // 0.3 both end at 0.3 seconds, not 0.6.
            both->Join(FadeGroup(canvasGroup, gameObject(), 1.f, time));
            anim = both;
            break;
        }
    }
    anim->SetUnscaled(true).SetTarget(engine::ObjectRef(&gameObject())).OnComplete([this] {
        FinishOpen();
    });
    tweener = anim;
}

void BaseWindow::PlayCloseAnimation() {
    StopAnimation();
    WindowInfo& info = windowInfo();
    engine::Transform& t = transform();
    float time = info.animTime;
    engine::TweenPtr anim;
    switch (info.closeAnimType) {
        case OpenAnimType::None:
            FinishClose();
            return;
        case OpenAnimType::Custom:
            FinishClose();
            engine::Log::Error("未实现");
            return;
        case OpenAnimType::Position:
            t.SetLocalPosition(info.openPos);
            anim = engine::Tweens::LocalMove(t, info.defaultPos, time);
            break;
        case OpenAnimType::Scale:
            anim = engine::Tweens::Scale(t, 0.f, time);
            break;
        case OpenAnimType::Alpha:
            anim = FadeGroup(canvasGroup, gameObject(), 0.f, time);
            break;
        case OpenAnimType::ScaleAndAlpha: {
            engine::SequencePtr both = engine::Tweens::CreateSequence();
            both->Append(engine::Tweens::Scale(t, 0.f, time));
            both->Join(FadeGroup(canvasGroup, gameObject(), 0.f, time));
            anim = both;
            break;
        }
    }
    // OnClose, which frees the mask and deactivates the object, waits for this completion, so the
    // window stays active while it animates out.
    anim->SetUnscaled(true).SetTarget(engine::ObjectRef(&gameObject())).OnComplete([this] {
        FinishClose();
    });
    tweener = anim;
}

}  // namespace kerbside
