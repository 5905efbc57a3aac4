#pragma once
// Looking up the nodes a city scene must have. A missing node is content that does not match the
// code: it is logged once, naming the scene, and the caller carries on without it.
#include <string_view>

#include "engine/scene/game_object.h"

namespace kerbside {

engine::Transform* RequiredNode(engine::Transform* root, std::string_view path,
                                std::string_view scene);

// The component T on the node at `path`, or nullptr (the node's absence logged).
template <typename T>
T* RequiredComponent(engine::Transform* root, std::string_view path, std::string_view scene) {
    engine::Transform* t = RequiredNode(root, path, scene);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace kerbside
