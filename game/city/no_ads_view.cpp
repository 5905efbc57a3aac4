/*
 * Blows a set of pieces apart and puts it back, over and over, on a timer that Update() advances.
 * Create() registers the meshes and takes the object from the pool, the constructor binds its
 * nodes and records where the pieces stand, and SetUp() restarts the cycle. The parity of
 * explodeCount steers it all: even means the set stands and Explode() comes next, odd means
 * Recover() does. A node that is not found is logged and left null, and the later steps skip it.
 */
#include "game/city/no_ads_view.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/camera.h"
#include "engine/scene/transform.h"
#include "game/base/object_pool.h"
#include "game/level/scene/camera_view_mgr.h"

namespace kerbside::View {

namespace {

using engine::Mesh;
using engine::MeshBuilder;

// Rotation first, then the move, so a part turns about its own origin.
glm::mat4 At(const glm::vec3& p, const glm::vec3& eulerDegrees = glm::vec3(0.f)) {
    return glm::translate(glm::mat4(1.f), p) * glm::mat4_cast(engine::QuatFromEuler(eulerDegrees));
}

const glm::vec4 CABINET{0.86f, 0.27f, 0.42f, 1.f};
const glm::vec4 TRIM{0.98f, 0.8f, 0.32f, 1.f};
const glm::vec4 SCREEN{0.16f, 0.2f, 0.36f, 1.f};
const glm::vec4 GLARE{0.55f, 0.85f, 1.f, 1.f};
const glm::vec4 DARK{0.18f, 0.19f, 0.23f, 1.f};

}  // namespace

void RegisterNoAdsContent() {
    engine::RegisterCameraComponents();
    // The cabinet is the first mesh registered and stands for all of them: once it is there, the
    // rest is skipped. The camera components are registered on each call.
    if (engine::Meshes::Has("NoAds/cabinet")) return;
    {
        Mesh m = MeshBuilder::RoundedBox({3.2f, 2.4f, 1.4f}, 0.3f, 3, CABINET);
        // The cabinet's front is at z = -0.7; the trim reaches -0.73 and so shows.
        m.Append(MeshBuilder::Box({3.0f, 0.12f, 0.1f}, TRIM), At({0.f, -1.05f, -0.68f}));
        engine::Meshes::Register("NoAds/cabinet", std::move(m));
    }
    {
        // The screen with the glare of an advert on it: a bright band and a play sign.
        Mesh m = MeshBuilder::Box({2.1f, 1.6f, 0.08f}, SCREEN);
        // The screen's face is at z = -0.04, and both glare shapes fill -0.06 to -0.04, lying
        // right on it.
        m.Append(MeshBuilder::Box({1.7f, 0.3f, 0.02f}, GLARE), At({0.f, 0.35f, -0.05f}));
        m.Append(MeshBuilder::Box({0.5f, 0.5f, 0.02f}, TRIM),
                 At({0.f, -0.25f, -0.05f}, {0, 0, 45}));
        engine::Meshes::Register("NoAds/screen", std::move(m));
    }
    {
        Mesh m;
        m.Append(MeshBuilder::Cylinder(0.16f, 0.12f, 16, true, TRIM),
                 At({0.f, 0.f, 0.f}, {90, 0, 0}));
        m.Append(MeshBuilder::Box({0.04f, 0.18f, 0.04f}, DARK), At({0.f, 0.f, -0.08f}));
        engine::Meshes::Register("NoAds/knob", std::move(m));
    }
    // The two antennas lean apart; the lean is in the mesh, since a recovered piece stands
    // unturned.
    for (const auto& [name, lean] :
         {std::pair{"NoAds/antenna_left", -25.f}, std::pair{"NoAds/antenna_right", 25.f}}) {
        Mesh rod = MeshBuilder::Cylinder(0.04f, 1.4f, 8, true, DARK);
        // The ball is joined to the upright rod's tip (half of 1.4) before the lean, so one
        // rotation carries both.
        rod.Append(MeshBuilder::Sphere(0.1f, 6, 10, TRIM), At({0.f, 0.7f, 0.f}));
        Mesh m;
        m.Append(rod, At({0.f, 0.f, 0.f}, {0.f, 0.f, lean}));
        engine::Meshes::Register(name, std::move(m));
    }
    engine::Meshes::Register("NoAds/stand",
                             [] { return MeshBuilder::Cylinder(0.22f, 0.9f, 16, true, DARK); });
    engine::Meshes::Register("NoAds/foot", [] {
        return MeshBuilder::RoundedBox({1.8f, 0.2f, 1.1f}, 0.08f, 2, DARK);
    });
    engine::Meshes::Register("NoAds/shadow", [] {
        return MeshBuilder::Cylinder(2.2f, 0.01f, 28, true, glm::vec4(0.1f, 0.1f, 0.14f, 1.f));
    });
    {
        // A warm halo behind the set, facing the camera.
        Mesh m;
        m.Append(MeshBuilder::Cylinder(2.8f, 0.02f, 32, true, glm::vec4(1.f, 0.93f, 0.6f, 1.f)),
                 At({0.f, 0.f, 0.f}, {90, 0, 0}));
        engine::Meshes::Register("NoAds/light", std::move(m));
    }
}

std::unique_ptr<NoAdsView> NoAdsView::Create(engine::Transform* parent) {
    // Registered before the pool is asked, so the meshes and camera are known by the time the
    // object is made.
    RegisterNoAdsContent();
    engine::GameObject* go = ObjectPool::Instance().GetGO("Building", "NoAds", parent, true);
    if (!go) return nullptr;
    return std::make_unique<NoAdsView>(go);
}

NoAdsView::NoAdsView(engine::GameObject* object) : ItemGO(object) {
    if (!ItemGO) return;
    Trans = &ItemGO->transform();
    auto node = [this](const char* path) -> engine::GameObject* {
        engine::Transform* t = Trans->Find(path);
        if (!t) engine::Log::ErrorF("NoAdsView: the set has no {}", path);
        return t ? &t->gameObject() : nullptr;
    };
    if (engine::GameObject* cam = node("BuildingRoot/Main Camera")) {
        camera = cam->GetComponent<engine::Camera>();
        if (camera) camera->fieldOfView = CameraViewMgr::Instance().fov;
    }
    if (engine::GameObject* fx = node("Ads_TV/ExplosionRoundFire"))
        explosion = fx->GetComponent<engine::ParticleSystem>();
    shadow = node("Ads_TV/shadow");
    light = node("Ads_TV/light");
    // Positions are world ones, read once while the set is whole; if the parent moves later,
    // Recover() still uses the old place. A child without a body is kept too: Explode() passes
    // over it, Recover() places it.
    if (engine::GameObject* set = node("Ads_TV/Ads_TV"))
        for (engine::Transform* child : set->transform().Children())
            pieces.push_back(
                {child, child->gameObject().GetComponent<engine::Rigidbody>(), child->Position()});
}

// By count: 0 gives 1 s, 1 gives 5 s, 2 gives 3 s, 3 gives 5 s again.
float NoAdsView::Delay() const {
    if (explodeCount == 0) return FIRST_DELAY;
    return explodeCount % 2 == 1 ? PIECES_TIME : CUTDOWN_TIME;
}

void NoAdsView::SetUp() {
    Recover();
    curTime = 0.f;
    explodeCount = 0;
}

void NoAdsView::Update(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.f)) return;
    curTime += dt;
    if (curTime < Delay()) return;
    // The overshoot is dropped, so one call makes at most one change: a 10 s step from the start
    // explodes the set and does not recover it.
    curTime = 0.f;
    if (explodeCount % 2 == 1)
        Recover();
    else
        Explode();
    // Recoveries count as well: after explode, recover, explode it is 3.
    explodeCount += 1;
}

void NoAdsView::Explode() {
    if (explosion) explosion->Play();
    if (shadow) shadow->SetActive(false);
    if (light) light->SetActive(false);
    const glm::vec3 centre = Trans ? Trans->Position() : glm::vec3(0.f);
    for (const Piece& p : pieces) {
        if (!p.body) continue;
        // The body has to be loose before the blast pushes it.
        p.body->isKinematic = false;
        p.body->AddExplosionForce(EXPLOSION_FORCE, centre, EXPLOSION_RADIUS);
    }
}

// Bodies are stopped before they are moved, so physics does not carry them on from the restored
// place. The timer and the count are left to SetUp() and Update().
void NoAdsView::Recover() {
    for (const Piece& p : pieces) {
        if (p.body) {
            p.body->isKinematic = true;
            p.body->Sleep();
        }
        p.trans->SetPosition(p.position);
        p.trans->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    }
    if (shadow) shadow->SetActive(true);
    if (light) light->SetActive(true);
}

}  // namespace kerbside::View
