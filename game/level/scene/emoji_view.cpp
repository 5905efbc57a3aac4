/*
 * Shows a bubble at a given point for SHOW_TIME and then frees it. UseShow marks the view InUse
 * and starts the pop and the hide timer; ClearData, run by the timer or by a caller, ends both and
 * sets CanUse again.
 */
#include "game/level/scene/emoji_view.h"

#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/base/co_delegator.h"
#include "game/base/tool_mgr.h"

namespace kerbside {

const char* EmojiTypeName(EmojiType type) {
    switch (type) {
        case EmojiType::Think:
            return "Think";
        case EmojiType::Angry:
            return "Angry";
        case EmojiType::Happy2:
            return "Happy2";
        case EmojiType::Laugh2:
            return "Laugh2";
    }
    return "Think";
}

EmojiView::EmojiView(engine::GameObject* object, EmojiType type)
    : ItemGO(object), Trans(object ? &object->transform() : nullptr), Type(type) {
    if (ItemGO) ItemGO->SetActive(false);
}

void EmojiView::UseShow(const glm::vec3& point) {
    if (!ItemGO) return;
    // A repeated show cancels the earlier timer, which would otherwise hide the new bubble too
    // soon.
    if (hideTimer.Valid()) CoDelegator::StopCoroutine(hideTimer);
    State = ItemState::InUse;
    Trans->SetPosition(point);
    ItemGO->SetActive(true);
    // A small pop as the bubble appears.
    engine::Tweens::KillTarget(ItemGO);
    Trans->SetLocalScale(glm::vec3(0.4f));
    engine::Tweens::Scale(*Trans, 1.f, 0.2f)->SetEase(engine::Ease::OutBack);
    hideTimer = ToolMgr::Instance().DelayCallBack(
        [this] {
            // The timer is already firing, so its handle is emptied first and ClearData does not
            // stop it.
            hideTimer = {};
            ClearData();
        },
        SHOW_TIME);
}

void EmojiView::ClearData() {
    if (hideTimer.Valid()) {
        CoDelegator::StopCoroutine(hideTimer);
        hideTimer = {};
    }
    State = ItemState::CanUse;
    if (!ItemGO) return;
    engine::Tweens::KillTarget(ItemGO);
    // The killed pop may have stopped part-way.
    Trans->SetLocalScale(glm::vec3(1.f));
    ItemGO->SetActive(false);
}

}  // namespace kerbside
