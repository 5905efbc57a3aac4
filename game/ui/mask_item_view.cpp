/*
 * Lends a dimming mask to a window: SetData slips it in just behind, ClearData hides it and frees
 * it for reuse.
 */
#include "game/ui/mask_item_view.h"

namespace kerbside {

MaskItemView::MaskItemView(engine::GameObject* item) : ItemGO(item), ref(item) {
    if (ItemGO) imgMask = ItemGO->GetComponent<engine::UiImage>();
}

void MaskItemView::SetData(engine::Transform* winTR, float alpha) {
    if (!Alive() || !winTR) return;
    ItemGO->SetLayer(winTR->gameObject().Layer());
    ItemGO->SetName("Mask");
    ItemGO->transform().SetParent(winTR->Parent(), false);
    // Read after the reparenting, so a window at 3 gives mask 3, window 4.
    int index = winTR->SiblingIndex();
    ItemGO->transform().SetSiblingIndex(index);
    winTR->SetSiblingIndex(index + 1);
    State = UIMaskState::Use;
    if (imgMask) imgMask->SetAlpha(alpha);
    ItemGO->SetActive(true);
}

void MaskItemView::ClearData() {
    State = UIMaskState::None;
    if (Alive()) ItemGO->SetActive(false);
}

}  // namespace kerbside
