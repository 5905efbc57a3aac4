// BuildingView: the hammers' flights, their landings, the pulse and the finish.
#include <algorithm>

#include "engine/anim/particle_system.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/base/object_pool.h"
#include "game/base/send.h"
#include "game/base/tool_mgr.h"
#include "game/city/building_view.h"
#include "game/city/building_view_mgr.h"
#include "game/meta/building_info.h"
#include "game/services/sound_mgr.h"

namespace kerbside {

namespace {
constexpr const char* HAMMER = "hammer";
constexpr const char* LANDING_GLOW = "FX_Glow";

void SetChildActive(engine::GameObject& item, const char* child, bool active) {
    if (engine::Transform* t = item.transform().Find(child)) t->gameObject().SetActive(active);
}
}  // namespace

bool BuildingView::HasHammers() {
    return BuildingViewMgr::Instance().HammerNum > 0;
}

void BuildingView::MakeBuildItem() {
    // Hammers in the air are already taken off lastVal, so this can stop the hold while the
    // building still looks unfinished.
    if (lastVal <= 0) {
        isBuild = false;
        return;
    }
    SoundMgr::Instance()->PlaySound("CatDown");
    // The pair bends out to either side by the same amount.
    const float bend = ToolMgr::Instance().RangeFloat(0.f, 2.f);
    // Up to two hammers a volley. With lastVal at 1 the first launch brings it to 0, and the hold
    // ends before the second.
    for (float side : {bend, -bend}) {
        // The hold is left on here: when the hammers are gone Update ends it, and when no flight
        // object could be had the next volley tries again.
        if (!LaunchHammer(side)) return;
        if (lastVal <= 0) {
            isBuild = false;
            return;
        }
    }
}

bool BuildingView::LaunchHammer(float side) {
    BuildingViewMgr& mgr = BuildingViewMgr::Instance();
    if (mgr.HammerNum <= 0) return false;
    // The object is taken before the hammer is spent, so a failure here costs the player nothing.
    engine::GameObject* item = TakeFlightObject();
    if (!item) return false;
    engine::Transform& t = item->transform();
    t.SetPosition(launchPoint);
    // The landing of an earlier flight hid this child, so a reused object needs it switched on
    // again.
    SetChildActive(*item, HAMMER, true);
    item->SetActive(true);
    mgr.UseHammer();
    // A quadratic curve from under the button, up over the middle and down onto the plane.
    const glm::vec3 end = GetBarPoint();
    // The curve bends towards this point without reaching it. From height 0 to height 6 the middle
    // is 3, and the lift puts the point between 12 and 15. The end is fixed at launch and does not
    // follow a plane that rises during the flight.
    glm::vec3 mid = (launchPoint + end) * 0.5f;
    mid.x += side;
    mid.y += 10.f + ToolMgr::Instance().RangeFloat(-1.f, 2.f);
    std::vector<glm::vec3> path =
        ToolMgr::Bezier(launchPoint, mid, end, static_cast<float>(FLIGHT_VERTICES));
    // A reference instead of the raw pointer, so an object destroyed in flight is skipped on
    // landing. The callback also keeps the view itself, which therefore has to outlive its
    // flights.
    engine::ObjectRef ref(item);
    engine::Tweens::Path(t, std::move(path), FLIGHT_TIME)
        ->SetEase(engine::Ease::Linear)
        .OnComplete([this, ref] {
            if (engine::GameObject* go = ref.Get()) OnHammerLanded(go);
        });
    flying.push_back(ref);
    // The model counts the hammer now, CurValue only when it lands: at cost 10 with 4 landed and 3
    // in the air, ShowValue is 7 and lastVal 3.
    if (buildingInfo) buildingInfo->ShowValue++;
    lastVal--;
    return true;
}

engine::GameObject* BuildingView::TakeFlightObject() {
    // References whose object has since been destroyed are dropped on the way.
    while (!idle.empty()) {
        engine::GameObject* go = idle.back().Get();
        idle.pop_back();
        if (go) return go;
    }
    engine::GameObject* go = ObjectPool::Instance().Get("Particle", "BuildItem");
    if (!go) return nullptr;
    // Its glow's end puts it back among the idle ones.
    if (engine::Transform* fx = go->transform().Find(LANDING_GLOW))
        if (auto* glowFx = fx->gameObject().GetComponent<engine::ParticleSystem>()) {
            engine::ObjectRef ref(go);
            // Set once, when the object leaves the pool. Later flights come from the idle list and
            // use the same callback, which ties the object to this view.
            glowFx->SetStopCallback([this, ref] {
                if (engine::GameObject* done = ref.Get()) ReturnFlightObject(done);
            });
        }
    return go;
}

void BuildingView::ReturnFlightObject(engine::GameObject* item) {
    item->SetActive(false);
    idle.push_back(item);
}

void BuildingView::OnHammerLanded(engine::GameObject* item) {
    flying.erase(std::remove(flying.begin(), flying.end(), engine::ObjectRef(item)), flying.end());
    SoundMgr::Instance()->PlaySound("AddNest");
    // Only the hammer is hidden; the item stays active so that its glow can still play.
    SetChildActive(*item, HAMMER, false);
    // Raised before Refresh and IsFinished, as both read it.
    CurValue++;
    useNum += 1.f;
    Refresh();
    Send::SendMsg(SendType::BuildingBarChange);
    // The hammer count falls at launch, so once it is 0 each hammer still landing sends the menu
    // refresh, unless the building is finished.
    if (IsFinished())
        BuildFinish();
    else if (!HasHammers())
        Send::SendMsg(SendType::MenuRefeshUI);
    engine::ParticleSystem* landing = nullptr;
    if (engine::Transform* fx = item->transform().Find(LANDING_GLOW))
        landing = fx->gameObject().GetComponent<engine::ParticleSystem>();
    // Without a glow no stop callback will come, so the item goes back to the idle list at once.
    if (landing)
        landing->Play();
    else
        ReturnFlightObject(item);
    // Every second landing of a hold.
    if (static_cast<int>(useNum) % 2 == 0) {
        if (glow) glow->Play();
        Pulse();
    }
}

void BuildingView::Pulse() {
    if (!building) return;
    engine::GameObject& target = building->gameObject();
    // Ends a pulse still running. Both scales are absolute, so one cut short cannot leave the
    // building swollen: the next still settles at 1.
    engine::Tweens::KillTarget(&target);
    engine::TweenPtr swell = engine::Tweens::Scale(*building, PULSE_SCALE, PULSE_TIME);
    swell->SetEase(engine::Ease::OutQuad);
    engine::TweenPtr settle = engine::Tweens::Scale(*building, 1.f, PULSE_TIME);
    settle->SetEase(engine::Ease::InQuad);
    engine::SequencePtr pulse = engine::Tweens::CreateSequence();
    pulse->Append(swell).Append(settle);
    // Ties the sequence to the object that KillTarget is given above, so the next pulse can find
    // and end it.
    pulse->SetTarget(&target);
}

// Refresh has run by now, so the scaffold and the plane are already hidden when the camera sets
// off.
void BuildingView::BuildFinish() {
    Send::SendMsg(SendType::MenuRefeshUI);
    MoveCamera(endPoint, nullptr);
    for (engine::ParticleSystem* fx : fireworks)
        if (fx) fx->Play();
    Send::SendMsg(SendType::RefeshBuilding);
}

}  // namespace kerbside
