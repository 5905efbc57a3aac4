#pragma once
// FxCostProxy: a floating damage number ("-17") over a barrier. It plays its rise, shows for
// SHOW_TIME, then returns its object to the pool and tells its barrier.
#include <functional>

#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "game/base/game_enums.h"

namespace engine {
class Animator;
}

namespace kerbside {

class NumberLabel;

class FxCostProxy : public engine::Component {
public:
    static constexpr float SHOW_TIME = 2.f;

    void Awake() override;
    void OnDestroy() override;
    void SetData(float value, std::function<void(FxCostProxy*)> hide);
    void ClearData();

    engine::Animator* anim = nullptr;
    NumberLabel* txtValue = nullptr;
    ItemState State = ItemState::CanUse;
    std::function<void(FxCostProxy*)> hide;

private:
    engine::RoutineHandle timer;
};

}  // namespace kerbside
