/*
 * Limits the engine's interface hit test to one canvas, which Awake looks up; while there is none,
 * the component's own transform bounds the search.
 */
#include "game/ui/kestro_graphic_raycaster.h"

#include "engine/scene/game_object.h"
#include "engine/ui/ui_system.h"

namespace kerbside {

void KestroGraphicRaycaster::Awake() {
    cachedCanvas = engine::Canvas::Of(gameObject());
}

engine::Graphic* KestroGraphicRaycaster::Raycast(glm::vec2 screen) const {
    const engine::Transform* root = cachedCanvas ? &cachedCanvas->transform() : &transform();
    return engine::UiSystem::Get().RaycastWithin(screen, root);
}

}  // namespace kerbside
