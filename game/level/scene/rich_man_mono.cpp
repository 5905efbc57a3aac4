/*
 * Makes a figure tappable: Awake attaches OnTap to the object's box collider, OnDestroy detaches
 * it by the stored id, and the registered factory lets a template add the component by name.
 */
#include "game/level/scene/rich_man_mono.h"

#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_template.h"
#include "game/base/send.h"
#include "game/services/sound_mgr.h"

namespace kerbside {

void RichManMono::Awake() {
    // The collider may be built after this block; take it now or add one the figure's size.
    auto* collider = gameObject().GetComponent<engine::BoxCollider>();
    if (!collider)
        collider = gameObject().AddComponent<engine::BoxCollider>(glm::vec3(0.f, 0.45f, 0.f),
                                                                  glm::vec3(0.7f, 0.9f, 0.7f));
    listenerId = collider->AddTapListener([this] { OnTap(); });
}

void RichManMono::OnDestroy() {
    // Looked up again instead of kept as a pointer, because the collider may already be gone when
    // this component is destroyed.
    if (auto* collider = gameObject().GetComponent<engine::BoxCollider>())
        collider->RemoveTapListener(listenerId);
}

void RichManMono::OnTap() {
    SoundMgr::Instance()->PlaySound("LnterfaceClick");
    Send::SendMsg(SendType::ShowShopUnlock);
}

void RegisterRichManMonoFactory() {
    // The block's JSON is ignored; its presence alone adds the component.
    engine::ComponentFactories::Register("RichManMono",
                                         [](engine::GameObject& object, const nlohmann::json&) {
                                             object.AddComponent<RichManMono>();
                                         });
}

}  // namespace kerbside
