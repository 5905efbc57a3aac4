/*
 * Shows a bomb riding on a bus, through waiting, ignition and explosion. The model's State is the
 * authority: SetData, Ignition and Explode copy it into Stage, and Refesh then shows the part for
 * that stage. Ignition tells the model and starts the display, CountdownView draws the seconds it
 * is given, and Explode breaks the bus and throws the pieces. The countdown label and the pieces
 * are moved about in play, so their authored places are recorded at construction and restored by
 * SetData before the bomb is used again.
 */
#include "game/level/scene/bomb_view.h"

#include <algorithm>
#include <string>

#include "engine/anim/particle_system.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/base/send.h"
#include "game/level/model/bomb_info.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/figure_meshes.h"
#include "game/services/settings_mgr.h"
#include "game/services/sound_mgr.h"

namespace kerbside {

namespace {
engine::ParticleSystem* EffectAt(engine::Transform* root, const char* path) {
    // A missing node and a node without the effect both give null, so the users of these pointers
    // test them before playing.
    engine::Transform* t = root->Find(path);
    return t ? t->gameObject().GetComponent<engine::ParticleSystem>() : nullptr;
}
void ShowNode(engine::Transform* t, bool show) {
    if (t) t->gameObject().SetActive(show);
}
// How hard the blast throws the bomb's loose pieces.
constexpr float BLAST_FORCE = 7.f;
constexpr float BLAST_RADIUS = 3.f;
}  // namespace

BombView::BombView(engine::GameObject* object) : ItemGO(object), Trans(&object->transform()) {
    originParent = Trans->Parent();
    rootTR = Trans->Find("Root");
    modelTR = Trans->Find("Root/bomb");
    waitPs = EffectAt(Trans, "Root/Particle_bomb");
    ignitionPs = EffectAt(Trans, "Root/bomb/SparkLoopYellow");
    countDownTR = Trans->Find("Root/bomb/UI");
    if (engine::Transform* t = Trans->Find("Root/bomb/UI/count down/Text (TMP)"))
        txtCountDown = t->gameObject().GetComponent<NumberLabel>();
    explodePS = EffectAt(Trans, "explode");
    craterTR = Trans->Find("Ground mark");
    // Taken before SetUiPosition first moves the label, as the authored place can't be read back
    // afterwards.
    if (countDownTR) uiLocalPos = countDownTR->LocalPosition();
    if (engine::Transform* p = Trans->Find("explode/Pieces"))
        for (engine::Transform* c : p->Children())
            pieces.push_back({c, c->LocalPosition(), c->LocalRotation()});
    if (!rootTR || !modelTR || !countDownTR || !txtCountDown || !craterTR)
        engine::Log::ErrorF(
            "BombView: {} lacks one of its parts (Root, Root/bomb, Root/bomb/UI, its label, Ground "
            "mark)",
            ItemGO->Name());
}

// The order matters: the bomb gets its parent and pose first, then the label returns to its
// authored place, and SetUiPosition comes last because it measures the label's world offset from
// the bus.
void BombView::SetData(BombInfo* info, BusView* bus) {
    bombInfo = info;
    busView = bus;
    Stage = info ? info->State : BombStage::Wait;
    engine::Transform* body = bus ? (bus->rootTR ? bus->rootTR : bus->Trans) : nullptr;
    if (body) Trans->SetParent(body, false);
    Trans->SetLocalPosition(glm::vec3(0.f));
    Trans->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    Trans->SetLocalScale(glm::vec3(1.f));
    // On a small bus the bomb sits 0.3 lower.
    if (rootTR)
        rootTR->SetLocalPosition(bus && bus->Type == BusType::Small ? glm::vec3(0.f, -0.3f, 0.f)
                                                                    : glm::vec3(0.f));
    GatherPieces();
    Refesh();
    if (countDownTR) {
        // A pulse left from an earlier countdown would go on changing the scale set on the next
        // line.
        engine::Tweens::KillTarget(&countDownTR->gameObject());
        countDownTR->SetLocalScale(glm::vec3(1.f));
        countDownTR->SetLocalPosition(uiLocalPos);
        countDownTR->SetEulerAngles({UI_PITCH, UI_YAW, 0.f});
    }
    SoundMgr::Instance()->StopSingleSound(ItemGO);
    ItemGO->SetActive(true);
    SetUiPosition();
}

// The label's offset has turned with the bus, so it is turned back by the heading about the
// vertical axis. At heading 90 an offset of (0, 2, -1) becomes (1, 2, 0); the height stays. The
// offset is measured from where the label is now, which is why SetData restores uiLocalPos first.
void BombView::SetUiPosition() {
    if (!countDownTR || !busView) return;
    engine::Transform* body = busView->rootTR ? busView->rootTR : busView->Trans;
    const glm::vec3 center = body->Position();
    const glm::vec3 offset = countDownTR->Position() - center;
    const float heading = body->EulerAngles().y;
    const glm::quat undo = glm::angleAxis(glm::radians(-heading), glm::vec3(0.f, 1.f, 0.f));
    countDownTR->SetPosition(center + undo * offset);
}

void BombView::Refesh() {
    ShowNode(waitPs ? &waitPs->transform() : nullptr, Stage == BombStage::Wait);
    ShowNode(modelTR, Stage == BombStage::Ignition);
    ShowNode(craterTR, Stage == BombStage::Explode);
}

void BombView::Ignition() {
    // Only a waiting bomb that has its model can be lit, so repeated calls don't restart the
    // countdown.
    if (Stage != BombStage::Wait || !bombInfo) return;
    Send::SendMsg(SendType::BombIgnition, Args(bombInfo));
    // Read after the message, because the model changes State while handling it.
    Stage = bombInfo->State;
    Refesh();
    if (ignitionPs) ignitionPs->Play();
    SoundMgr::Instance()->PlaySingleSound(ItemGO, "倒计时", SoundVolumType::Loud, false);
    CountdownView(IGNITION_COUNT);
}

void BombView::CountdownView(int lastTime) {
    lastTime = std::max(lastTime, 0);
    if (txtCountDown) txtCountDown->SetText(std::to_string(lastTime));
    if (!countDownTR) return;
    engine::Tweens::KillTarget(&countDownTR->gameObject());
    // A pulse killed halfway leaves the label enlarged, so each second starts again from scale 1.
    countDownTR->SetLocalScale(glm::vec3(1.f));
    if (lastTime > 1) {
        // Two loops of 0.2 s make one swell and return in 0.4 s. An even number of yoyo loops ends
        // at the starting scale.
        engine::Tweens::Scale(*countDownTR, 1.2f, 0.2f)
            ->SetLoops(2, engine::LoopType::Yoyo)
            .SetEase(engine::Ease::InOutSine);
    } else if (lastTime == 1) {
        // The last second shivers.
        engine::Tweens::Scale(*countDownTR, 1.2f, 0.05f)
            ->SetLoops(20, engine::LoopType::Yoyo)
            .SetEase(engine::Ease::InOutSine);
    }
}

void BombView::Explode() {
    if (Stage == BombStage::Explode || Stage == BombStage::Remove) return;
    if (busView) busView->BombExplode();
    // The crater appears only if the model already stands at Explode when this is called; with no
    // model the stage is set directly.
    Stage = bombInfo ? bombInfo->State : BombStage::Explode;
    Refesh();
    if (ignitionPs) ignitionPs->Stop(true, true);
    if (explodePS) explodePS->Play();
    ThrowPieces();
    SoundMgr::Instance()->StopSingleSound(ItemGO);
    SoundMgr::Instance()->PlaySound("爆炸");
    SettingsMgr::Instance().Vibrate(engine::HapticPreset::HeavyImpact);
}

void BombView::ThrowPieces() {
    // The blast centre lies 0.6 above the bomb.
    const glm::vec3 blast = Trans->Position() + glm::vec3(0.f, 0.6f, 0.f);
    for (Piece& p : pieces) {
        p.node->gameObject().SetActive(true);
        if (auto* body = p.node->gameObject().GetComponent<engine::Rigidbody>()) {
            // A kinematic body ignores forces, so this has to come before the push.
            body->isKinematic = false;
            body->AddExplosionForce(BLAST_FORCE, blast, BLAST_RADIUS, 1.f,
                                    engine::ForceMode::Impulse);
        }
    }
}

// Undoes ThrowPieces. Bodies are put to sleep and made kinematic first, so physics doesn't carry
// the pieces away again, and the parent is restored before the local pose, which is relative to
// it.
void BombView::GatherPieces() {
    engine::Transform* home = Trans->Find("explode/Pieces");
    for (Piece& p : pieces) {
        if (auto* body = p.node->gameObject().GetComponent<engine::Rigidbody>()) {
            body->Sleep();
            body->isKinematic = true;
        }
        if (home && p.node->Parent() != home) p.node->SetParent(home, false);
        p.node->SetLocalPosition(p.localPos);
        p.node->SetLocalRotation(p.localRot);
        p.node->gameObject().SetActive(false);
    }
}

void BombView::ClearData() {
    bombInfo = nullptr;
    busView = nullptr;
    // Back at Wait, Refesh hides the lit model and the crater, so neither shows when the object is
    // used again.
    Stage = BombStage::Wait;
    if (countDownTR) engine::Tweens::KillTarget(&countDownTR->gameObject());
    if (ignitionPs) ignitionPs->Stop(true, true);
    GatherPieces();
    Refesh();
    Trans->SetParent(originParent, true);
    SoundMgr::Instance()->StopSingleSound(ItemGO);
    ItemGO->SetActive(false);
}

}  // namespace kerbside
