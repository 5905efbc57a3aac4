#pragma once
// A pool of scene-object copies made from templates. One template per name is loaded from
// "Prefab/<path>/<name>" and kept for the whole run; Get hands out a parked copy when there is one,
// otherwise a new copy. Copies are named "<name>(Clone)" so that Recycle parks each one under its
// own name. Templates are keyed by name only: two paths with the same template name share the
// template loaded first.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_template.h"
#include "game/base/singleton.h"

namespace kerbside {

class ObjectPool : public Singleton<ObjectPool> {
public:
    // Creates the "Pool" node and hands this manager's piece of the content key to PlayerMgr.
    void Init();

    // A copy parked under the "Pool" node's parent rules (see GetGO) with the pool as parent.
    engine::GameObject* Get(std::string_view path, std::string_view prefabName,
                            bool isResetPos = false);
    // A parked copy re-parented under `parent` (keeping its world placement), or a new copy made
    // under it. With isResetPos its local position and rotation are zeroed. It is active. Nothing
    // (after the loader's error line) when the template cannot be loaded.
    engine::GameObject* GetGO(std::string_view path, std::string_view prefabName,
                              engine::Transform* parent, bool isResetPos = false);
    // Parks the object under its current name and deactivates it; with isResetParent it moves
    // under the "Pool" node. Recycling the same object twice parks it twice: callers don't.
    engine::GameObject* Recycle(engine::GameObject* object, bool isResetParent = false);

    engine::Transform* PoolTrans() const;
    // Parked copies under a copy name (tests, the developer panel).
    size_t FreeCount(const std::string& copyName) const;

    // The second piece of the content key.
    static const std::string& PART();

private:
    std::map<std::string, std::vector<engine::ObjectRef>> poolDic;
    std::map<std::string, std::shared_ptr<const engine::SceneTemplate>> GODic;
    engine::ObjectRef poolTrans;
};

}  // namespace kerbside
