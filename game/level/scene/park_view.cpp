/*
 * Shows the state of one parking spot's record in the scene. The constructor looks up the child
 * nodes once, SetData binds a record, and Refesh has to be called again whenever the record's
 * state changes. Most children are optional and tested before use.
 */
#include "game/level/scene/park_view.h"

#include "engine/anim/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/level/model/park_info.h"
#include "game/level/scene/emoji_view.h"
#include "game/level/scene/park_mono.h"
#include "game/services/util.h"

namespace kerbside {

ParkView::ParkView(int id, engine::GameObject* object)
    : ItemGO(object), Trans(&object->transform()), ID(id) {
    PointStart = Trans->Find("Start");
    PointEnd = Trans->Find("End");
    adsTR = Trans->Find("parking/ads");
    txtAds = Util::GetChildControl<engine::Text>(ItemGO, "parking/ads/Text");
    if (engine::Transform* tapTarget = Trans->Find("BoxCollider")) {
        collider = tapTarget->gameObject().GetComponent<engine::BoxCollider>();
        parkMono = tapTarget->gameObject().GetOrAddComponent<ParkMono>();
    }
    unlockPS = Util::GetChildControl<engine::ParticleSystem>(ItemGO, "FX_Glow");
}

void ParkView::SetData(kerbside::ParkInfo* parkInfo) {
    ParkInfo = parkInfo;
    vip = parkInfo && parkInfo->Type == ParkType::VIP;
    if (parkMono) parkMono->SetData(this);
    Refesh(false);
}

void ParkView::Refesh(bool playUnlock) {
    if (!ParkInfo) return;
    const bool locked = ParkInfo->State == ItemState::Lock;
    // The VIP spot is done here, so it gets no sign, no collider switch and no glow, even with
    // playUnlock set.
    if (IsVip()) {
        ItemGO->SetActive(!locked);
        return;
    }
    Util::SetText(txtAds, "UNLOCK");
    if (adsTR) adsTR->gameObject().SetActive(locked);
    // Once the spot is open its tap collider is off, so it can't ask for another advert.
    if (collider) collider->SetEnabled(locked);
    if (playUnlock) PlayUnlock();
}

void ParkView::ClearData() {
    // The record may already be gone (the model resets before the scene clears): not read here.
    if (vip) ItemGO->SetActive(false);
    ParkInfo = nullptr;
}

void ParkView::HideEmoji() {
    // The emoji clears itself before the pointer is dropped; a second call finds null and does
    // nothing.
    if (TempEmoji) TempEmoji->ClearData();
    TempEmoji = nullptr;
}

void ParkView::PlayUnlock() {
    if (unlockPS) unlockPS->Play();
}

}  // namespace kerbside
