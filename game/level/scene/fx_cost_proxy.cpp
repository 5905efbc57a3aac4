/*
 * Runs one showing of a number from start to end. Awake looks up the animator and the label,
 * SetData fills them and starts the timer, and ClearData, reached from that timer or called
 * directly, recycles the object and reports back.
 */
#include "game/level/scene/fx_cost_proxy.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/anim/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/base/co_delegator.h"
#include "game/base/object_pool.h"
#include "game/base/tool_mgr.h"
#include "game/level/scene/figure_meshes.h"

namespace kerbside {

void FxCostProxy::Awake() {
    anim = gameObject().GetComponentInChildren<engine::Animator>(true);
    if (engine::Transform* t = transform().Find("Text (TMP)"))
        txtValue = t->gameObject().GetComponent<NumberLabel>();
    if (!txtValue)
        engine::Log::ErrorF("FxCostProxy on {}: no label \"Text (TMP)\"", gameObject().Name());
}

void FxCostProxy::OnDestroy() {
    if (timer.Valid()) CoDelegator::StopCoroutine(timer);
    timer = {};
}

void FxCostProxy::SetData(float value, std::function<void(FxCostProxy*)> hideAction) {
    hide = std::move(hideAction);
    State = ItemState::InUse;
    if (anim) anim->Rebind();
    if (txtValue) {
        float whole = std::round(value);
        // Values within 0.0001 of a whole number drop the decimal: 17 gives "-17", 2.5 gives
        // "-2.5".
        txtValue->SetText(std::fabs(whole - value) < 1e-4f
                              ? fmt::format("-{}", static_cast<int>(whole))
                              : fmt::format("-{:.1f}", value));
    }
    gameObject().SetActive(true);
    // A timer left from an earlier showing would cut this one short.
    if (timer.Valid()) CoDelegator::StopCoroutine(timer);
    timer = ToolMgr::Instance().DelayCallBack(
        [this] {
            // Cleared first, so that ClearData does not stop the routine it is running in.
            timer = {};
            ClearData();
        },
        SHOW_TIME);
}

void FxCostProxy::ClearData() {
    if (timer.Valid()) CoDelegator::StopCoroutine(timer);
    timer = {};
    State = ItemState::CanUse;
    // Moved out before recycling, so the callback runs once, last, with the proxy already idle and
    // free to be given a new one.
    auto callback = std::move(hide);
    hide = nullptr;
    ObjectPool::Instance().Recycle(&gameObject());
    if (callback) callback(this);
}

}  // namespace kerbside
