/*
 * Runs an obstacle from placement to shattering and back to storage. SetData or GmSetData makes it
 * whole; after that each CostHp takes a random bite, floats the number and redraws the bar, and
 * the bite that empties the hit points leads to Destroy. The floating numbers call back into the
 * view when they end, so costProxyList keeps track of those still out. ClearData cuts these links
 * and puts the object away until the next SetData.
 */
#include "game/level/scene/barrier_view.h"

#include <algorithm>

#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/transform.h"
#include "game/base/object_pool.h"
#include "game/base/send.h"
#include "game/base/tool_mgr.h"
#include "game/level/scene/barrier_mono.h"
#include "game/level/scene/fx_cost_proxy.h"
#include "game/services/sound_mgr.h"

namespace kerbside {

namespace {
engine::ParticleSystem* EffectAt(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    return t ? t->gameObject().GetComponent<engine::ParticleSystem>() : nullptr;
}
}  // namespace

BarrierView::BarrierView(engine::GameObject* object) : ItemGO(object), Trans(&object->transform()) {
    originParent = Trans->Parent();
    modelTR = Trans->Find("model");
    destroyPS = EffectAt(Trans, "barrier_frag");
    smokePS = EffectAt(Trans, "smoke");
    hpBarTR = Trans->Find("model/lifebarBG/Root");
    collider = ItemGO->GetComponent<engine::BoxCollider>();
    barrierMono = ItemGO->GetOrAddComponent<BarrierMono>();
    barrierMono->barrierView = this;
    if (!modelTR || !hpBarTR || !collider)
        engine::Log::ErrorF(
            "BarrierView: {} lacks \"model\", \"model/lifebarBG/Root\" or its collider",
            ItemGO->Name());
}

void BarrierView::SetData(const BarrierAttr& attr, engine::Transform* parent) {
    Trans->SetPosition({attr.Pos.x, attr.Pos.y, attr.Pos.z});
    Trans->SetEulerAngles({0.f, attr.RotationY, 0.f});
    Type = attr.Type;
    barrierMono->Init(attr);
    Stage = BarrierStage::Ok;
    Trans->SetParent(parent, true);
    if (modelTR) modelTR->gameObject().SetActive(true);
    ItemGO->SetActive(true);
    if (collider) collider->SetEnabled(true);
    InitHp();
    Refesh();
}

// Reads the kind from the component the template filled, where SetData writes it there, and leaves
// place and parent alone.
void BarrierView::GmSetData() {
    Type = barrierMono->Type;
    Stage = BarrierStage::Ok;
    if (modelTR) modelTR->gameObject().SetActive(true);
    ItemGO->SetActive(true);
    if (collider) collider->SetEnabled(true);
    InitHp();
    Refesh();
}

void BarrierView::Refesh() {
    // The last bite usually overshoots: 8 points less 20 gives -12, and without the floor the bar
    // would be drawn with a negative scale.
    if (hpBarTR) hpBarTR->SetLocalScale({std::max(hp / maxHp, 0.f), 1.f, 1.f});
}

// From 100 points a bite of 18 leaves 82 and a bar at 0.82. With bites of 10 to 25 a barrier lasts
// between 4 and 10 bounces. Smoke plays only while points remain, as the shatter effect takes over
// at the end.
void BarrierView::CostHp() {
    const int cost = ToolMgr::Instance().RangeWithMax(COST_MIN, COST_MAX);
    hp -= static_cast<float>(cost);
    if (hp > 0.f && smokePS) smokePS->Play();
    ShowCost(static_cast<float>(cost));
    Refesh();
    if (hp <= 0.f) Destroy();
}

void BarrierView::ShowCost(float cost) {
    engine::GameObject* go = ObjectPool::Instance().Get("Particle", "HpFloat");
    if (!go) return;
    const float dx = ToolMgr::Instance().RangeFloat(-0.25f, 0.25f);
    go->transform().SetPosition(Trans->Position() + glm::vec3(dx, 2.5f, 0.f));
    FxCostProxy* proxy = go->GetOrAddComponent<FxCostProxy>();
    // The callback holds a bare `this`, so a number still in the air must be cut off before the
    // view is cleared.
    proxy->SetData(cost, [this](FxCostProxy* p) { HideCost(p); });
    // The pool can hand out an object whose proxy is already listed; one entry per proxy is
    // enough.
    if (std::find(costProxyList.begin(), costProxyList.end(), proxy) == costProxyList.end())
        costProxyList.push_back(proxy);
}

void BarrierView::HideCost(FxCostProxy* proxy) {
    costProxyList.erase(std::remove(costProxyList.begin(), costProxyList.end(), proxy),
                        costProxyList.end());
}

void BarrierView::Destroy() {
    Stage = BarrierStage::Destroy;
    if (destroyPS) destroyPS->Play();
    // Hides the model alone: the shatter effect hangs under the same object and would vanish with
    // it if ItemGO were switched off.
    if (modelTR) modelTR->gameObject().SetActive(false);
    if (collider) collider->SetEnabled(false);
    SoundMgr::Instance()->PlaySound("障碍物爆炸");
    // Sent once the collider is off, so that a check made in answer no longer meets this barrier.
    Send::SendMsg(SendType::RefreshBusHide);
}

void BarrierView::ClearData() {
    // Numbers still floating finish on their own; they must not call back into a cleared view.
    for (FxCostProxy* proxy : costProxyList) proxy->hide = nullptr;
    costProxyList.clear();
    Trans->SetParent(originParent, true);
    ItemGO->SetActive(false);
}

}  // namespace kerbside
