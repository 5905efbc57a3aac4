#pragma once
// BarrierView: an obstacle on the lot with hit points. Every bus that bounces against it bites
// off 10 to 25 (shown as a floating number); at 0 it shatters, its collider goes off and buses
// behind it may be revealed or ignited.
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "game/data/level_map.h"

namespace engine {
class BoxCollider;
class ParticleSystem;
}  // namespace engine

namespace kerbside {

class BarrierMono;
class FxCostProxy;

enum class BarrierStage : int { Ok = 0, Destroy = 1 };

class BarrierView {
public:
    static constexpr float BARRIER_HP = 100.f;
    static constexpr int COST_MIN = 10;
    static constexpr int COST_MAX = 25;

    explicit BarrierView(engine::GameObject* object);

    // Stands the barrier where the layout says, under `parent`, whole and with full hit points.
    void SetData(const BarrierAttr& attr, engine::Transform* parent);
    // Template mode: the authored object as it is, whole.
    void GmSetData();
    // The bar shows the remaining share of the hit points.
    void Refesh();
    void ClearData();
    // One bounce against the barrier.
    void CostHp();
    void ShowCost(float cost);
    void HideCost(FxCostProxy* proxy);
    void Destroy();
    void InitHp() { hp = maxHp = BARRIER_HP; }
    bool CheckIsOk() const { return hp > 0.f; }
    bool CheckDestroy() const { return Stage == BarrierStage::Destroy; }

    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    BarrierType Type = BarrierType::Barrier_1;
    BarrierStage Stage = BarrierStage::Ok;
    BarrierMono* barrierMono = nullptr;
    float hp = BARRIER_HP;
    float maxHp = BARRIER_HP;
    std::vector<engine::TweenPtr> activeTweens;
    engine::Transform* originParent = nullptr;
    std::vector<FxCostProxy*> costProxyList;

    engine::Transform* modelTR = nullptr;
    engine::ParticleSystem* destroyPS = nullptr;
    engine::ParticleSystem* smokePS = nullptr;
    engine::Transform* hpBarTR = nullptr;
    engine::BoxCollider* collider = nullptr;
};

}  // namespace kerbside
