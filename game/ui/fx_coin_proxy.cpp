/*
 * Moves one reward icon by two tweens, from the start to a scatter point and on to the target,
 * then hands it back to the pool. Spawn resets the flags and starts the first tween; its
 * completion permits collection and calls Collect, which starts the second, whose completion calls
 * Recycle. The three flags keep a step from running twice in one flight.
 */
#include "game/ui/fx_coin_proxy.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "game/base/object_pool.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

void FxCoinProxy::Spawn(glm::vec2 start, glm::vec2 target, float radius, float size,
                        int angleDegrees) {
    engine::RectTransform* rect = ui::RectOf(&gameObject());
    if (!imgCoin) imgCoin = gameObject().GetComponent<engine::UiImage>();
    if (!rect) return;
    if (tweener) tweener->Kill(false);
    flying = true;
    collecting = false;
    canCollect = false;
    spawnPos = start;
    targetPos = target;
    rect->anchoredPosition = start;
    Util::SetScale(&transform(), size);
    // The point above the start, turned about it.
    const float a = glm::radians(static_cast<float>(angleDegrees));
    // With radius 0.75 and 90 degrees, up is (0, 90) and the point lies 90 pixels left of the
    // start: 0.75 units, flown in 0.375 seconds.
    const glm::vec2 up(0.f, radius * UNIT);
    flyPos = start + glm::vec2(up.x * std::cos(a) - up.y * std::sin(a),
                               up.x * std::sin(a) + up.y * std::cos(a));
    const float units = glm::length(flyPos - start) / UNIT;
    tweener = ui::MoveAnchored(*rect, flyPos, units * SPAWN_SECONDS_PER_UNIT);
    tweener->SetUnscaled(true).OnComplete([this] {
        canCollect = true;
        Collect();
    });
}

void FxCoinProxy::Collect() {
    if (!canCollect || collecting) return;
    engine::RectTransform* rect = ui::RectOf(&gameObject());
    if (!rect) return;
    collecting = true;
    if (tweener) tweener->Kill(false);
    // Measured from where the icon is now: 1200 pixels are 10 units, 2 seconds at speed 5. The
    // 0.01 floor prevents a division by zero.
    const float units = glm::length(targetPos - rect->anchoredPosition) / UNIT;
    tweener = ui::MoveAnchored(*rect, targetPos, units / std::max(speed, 0.01f));
    tweener->SetUnscaled(true).OnComplete([this] { Recycle(); });
}

void FxCoinProxy::Recycle() {
    if (!flying) return;
    flying = false;
    canCollect = false;
    tweener.reset();
    recycles++;
    ObjectPool::Instance().Recycle(&gameObject());
}

void FxCoinProxy::Update() {
    if (!canCollect || collecting) return;
    engine::Input& input = engine::Input::Get();
    engine::RectTransform* rect = ui::RectOf(&gameObject());
    if (input.IsPressed() && rect && rect->ContainsScreenPoint(input.PointerPosition())) Collect();
}

}  // namespace kerbside
