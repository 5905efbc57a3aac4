/*
 * Lets a scene template create a barrier component and choose its kind.
 */
#include "game/level/scene/barrier_mono.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_template.h"

namespace kerbside {

void RegisterBarrierMonoFactory() {
    engine::ComponentFactories::Register(
        "BarrierMono", [](engine::GameObject& object, const nlohmann::json& b) {
            auto* mono = object.AddComponent<BarrierMono>();
            int type = engine::JsonInt(b, "barrierType", static_cast<int>(BarrierType::Barrier_1));
            // Checked before the cast, so Type receives a kind the enum has. A template saying 7
            // is logged and becomes Barrier_1, and the object is still built.
            if (type != static_cast<int>(BarrierType::Barrier_1)) {
                engine::Log::ErrorF("BarrierMono on {}: unknown barrier type {}, using 1",
                                    object.Name(), type);
                type = static_cast<int>(BarrierType::Barrier_1);
            }
            mono->Type = static_cast<BarrierType>(type);
        });
}

}  // namespace kerbside
