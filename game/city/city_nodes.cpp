/*
 * Finds a node by path below a root; a null root gives nullptr silently, a failed search logs
 * first.
 */
#include "game/city/city_nodes.h"

#include "engine/core/log.h"

namespace kerbside {

engine::Transform* RequiredNode(engine::Transform* root, std::string_view path,
                                std::string_view scene) {
    if (!root) return nullptr;
    engine::Transform* t = root->Find(path);
    if (!t) engine::Log::ErrorF("City: the scene {} has no node {}", scene, path);
    return t;
}

}  // namespace kerbside
