/*
 * Swaps a whole pig for loose physics pieces and back, with the hammer's clip as the trigger. The
 * constructor binds the nodes, records the pieces' rest positions and listens to the clip;
 * Explode(true) only starts it, and OnHammerEvent() later calls Burst() and then tells the window.
 * Without an animator both happen at once. Recover() is the one way back, shared by the
 * constructor, Show(), Hide() and Explode(false).
 */
#include "game/city/piggy_bank_view.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/camera.h"
#include "engine/tween/tweens.h"
#include "game/base/send.h"
#include "game/city/city_nodes.h"
#include "game/level/scene/camera_view_mgr.h"

namespace kerbside::View {

namespace {
constexpr const char* WHOLE = "pig/Pig_01";
constexpr const char* BROKEN = "pig/Pig_02";
constexpr const char* SHADOW = "pig/shadow";
constexpr const char* CAMERA = "Camera";
constexpr const char* BURST = "pig/Money_bomm";
constexpr const char* COINS = "pig/Money_01";
constexpr const char* HAMMER = "hammer";
constexpr const char* SMASH_STATE = "Smash";
// How fast a piece tumbles as it flies, radians a second.
constexpr float TUMBLE = 7.f;
}  // namespace

// The same constants the constructor looks up; a new node goes into both.
const std::vector<std::string>& PiggyBankView::NodePaths() {
    static const std::vector<std::string> paths = {WHOLE, BROKEN, SHADOW, CAMERA,
                                                   BURST, COINS,  HAMMER};
    return paths;
}

PiggyBankView::PiggyBankView(engine::GameObject& scene)
    : ItemGO(&scene), Trans(&scene.transform()) {
    auto find = [this](const char* path) { return RequiredNode(Trans, path, "PiggyBank"); };
    whole = find(WHOLE);
    broken = find(BROKEN);
    shadow = find(SHADOW);
    cameraNode = find(CAMERA);
    burstFx = find(BURST);
    coinFx = find(COINS);
    hammer = find(HAMMER);
    if (engine::Camera* camera = SceneCamera()) camera->fieldOfView = CameraViewMgr::Instance().fov;
    // Only children with a body count as pieces. Their world positions have to be read before the
    // Recover() below, which writes them back.
    if (broken)
        for (engine::Transform* piece : broken->Children())
            if (piece->gameObject().GetComponent<engine::Rigidbody>())
                pieces.push_back({&piece->gameObject(), piece->Position()});
    hammerAnimator = hammer ? hammer->gameObject().GetComponent<engine::Animator>() : nullptr;
    // Set only when there is an animator, so otherwise the destructor finds nothing to
    // unsubscribe.
    if (hammerAnimator) hammerRef = &hammer->gameObject();
    // The listener captures `this`, which is why the destructor has to remove it.
    if (hammerAnimator)
        hammerListener = hammerAnimator->AddEventListener(
            [this](const std::string& name) { OnHammerEvent(name); });
    // Ends with the pig whole, whatever the nodes' state was at loading.
    Recover();
}

PiggyBankView::~PiggyBankView() {
    if (fovTween) fovTween->Kill();
    // The animator goes with the scene when the game shuts down; it may be gone already.
    if (engine::GameObject* go = hammerRef.Get())
        if (auto* animator = go->GetComponent<engine::Animator>())
            animator->RemoveEventListener(hammerListener);
}

engine::Camera* PiggyBankView::SceneCamera() const {
    return cameraNode ? cameraNode->gameObject().GetComponent<engine::Camera>() : nullptr;
}

// Looks the body up afresh on each call; an index out of range or a piece that is gone gives
// nullptr.
engine::Rigidbody* PiggyBankView::PieceBody(size_t i) const {
    engine::GameObject* go = i < pieces.size() ? pieces[i].node.Get() : nullptr;
    return go ? go->GetComponent<engine::Rigidbody>() : nullptr;
}

void PiggyBankView::SetActive(engine::Transform* node, bool active) {
    if (node) node->gameObject().SetActive(active);
}

void PiggyBankView::Play(engine::Transform* node) {
    if (!node) return;
    if (auto* fx = node->gameObject().GetComponent<engine::ParticleSystem>()) fx->Play();
}

void PiggyBankView::Show() {
    ItemGO->SetActive(true);
    Recover();
    SetActive(hammer, false);
    // A tween still running from an earlier smash would overwrite the value set next.
    if (fovTween) fovTween->Kill();
    if (engine::Camera* camera = SceneCamera()) camera->fieldOfView = FOV_MIN;
}

void PiggyBankView::Hide() {
    if (fovTween) fovTween->Kill();
    // The pieces are put back before the scene is switched off, so it is already whole when next
    // shown.
    Recover();
    ItemGO->SetActive(false);
}

void PiggyBankView::Explode(bool explode) {
    if (!explode) {
        Recover();
        return;
    }
    // Show() left the hammer hidden, so it has to be active before its clip plays.
    SetActive(hammer, true);
    if (hammerAnimator) {
        hammerAnimator->SetEnabled(true);
        hammerAnimator->Play(SMASH_STATE);
    } else {
        // No animation to wait for: the pig bursts at once and the window hears of it.
        Burst();
        Send::SendMsg(SendType::ShowPiggyProps);
    }
    if (engine::Camera* camera = SceneCamera()) {
        // Killed first, so a second Explode(true) does not leave two tweens writing the same
        // field. The new one starts from the current value: after Show(), 60 to 85 over 1.1 s.
        if (fovTween) fovTween->Kill();
        engine::ObjectRef owner(&cameraNode->gameObject());
        fovTween = engine::Tweens::Float([camera] { return camera->fieldOfView; },
                                         [camera](float v) { camera->fieldOfView = v; }, FOV_MAX,
                                         FOV_TIME, owner);
    }
}

// Other event names are ignored.
void PiggyBankView::OnHammerEvent(const std::string& name) {
    if (name == "Start")
        Burst();
    else if (name == "End")
        Send::SendMsg(SendType::ShowPiggyProps);
}

void PiggyBankView::Burst() {
    smashed = true;
    SetActive(whole, false);
    // The pieces are made active before they are pushed below.
    SetActive(broken, true);
    SetActive(shadow, false);
    Play(burstFx);
    Play(coinFx);
    // The whole pig is hidden by now, but its transform still gives the centre; without that node
    // the scene's root serves.
    const glm::vec3 centre = whole ? whole->Position() : Trans->Position();
    for (size_t i = 0; i < pieces.size(); ++i) {
        engine::Rigidbody* body = PieceBody(i);
        if (!body) continue;
        body->isKinematic = false;
        // Sleep comes before the blast; the other way round it would still the piece just thrown.
        body->Sleep();
        body->AddExplosionForce(BLAST_SPEED, centre, BLAST_RADIUS, BLAST_LIFT,
                                engine::ForceMode::VelocityChange);
        // Each piece tumbles its own way.
        const float a = static_cast<float>(i) * 2.39996f;
        // The angle steps by about 137.5 degrees, so neighbours spin about different axes: piece 0
        // gets (7, 3.5, 0), piece 1 about (-5.2, 3.5, 4.7).
        body->AddTorque(glm::vec3(std::cos(a), 0.5f, std::sin(a)) * TUMBLE,
                        engine::ForceMode::VelocityChange);
    }
}

// May be called at any time, also when nothing was smashed. It does not touch the hammer or the
// camera.
void PiggyBankView::Recover() {
    smashed = false;
    SetActive(whole, true);
    SetActive(broken, false);
    SetActive(shadow, true);
    for (size_t i = 0; i < pieces.size(); ++i) {
        engine::GameObject* go = pieces[i].node.Get();
        if (!go) continue;
        if (auto* body = go->GetComponent<engine::Rigidbody>()) {
            body->isKinematic = true;
            body->Sleep();
        }
        // The position is a world one but the rotation is local, so pieces have to stand unturned
        // under their parent.
        go->transform().SetPosition(pieces[i].home);
        go->transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    }
}

}  // namespace kerbside::View
