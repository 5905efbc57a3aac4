/*
 * Walks from an object up to the root and refuses input at the first enabled group that is not
 * interactable; disabled groups are passed over.
 */
#include "engine/ui/canvas_group.h"

#include "engine/scene/game_object.h"

namespace engine {

bool CanvasGroup::IsInteractableInHierarchy(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        auto* g = t->gameObject().GetComponent<CanvasGroup>();
        if (g && g->Enabled() && !g->interactable) return false;
    }
    return true;
}

}  // namespace engine
