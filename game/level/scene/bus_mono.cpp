/*
 * Turns a tap on a bus into a ClickBus message and fills the bus component, either from a layout
 * record through Init or from a template block through the registered factory. The factory checks
 * the numbers before casting them, so an unknown type or colour does not get into the enums from a
 * template.
 */
#include "game/level/scene/bus_mono.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_template.h"
#include "engine/scene/transform.h"
#include "game/base/send.h"
#include "game/data/level_map.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/room_view_mgr.h"
#include "game/services/settings_mgr.h"
#include "game/services/sound_mgr.h"

namespace kerbside {

void BusMono::OnTap(const glm::vec2&) {
    // Comes first, so that a blocked tap gives neither sound nor vibration.
    if (RoomMgr::Instance().StopOperate()) return;
    SoundMgr::Instance()->PlaySound("选择车辆");
    SettingsMgr::Instance().Vibrate(engine::HapticPreset::LightImpact);
    Send::SendMsg(SendType::ClickBus, Args(&transform()));
}

void BusMono::Init(const BusAttr& attr) {
    BusType = attr.Type;
    Color = attr.Color;
    IsHide = attr.IsHide;
}

void BusMono::UpdateMaterialColor() {
    // The member BusType hides the enum of the same name in this class, hence the qualified name.
    if (BusType == kerbside::BusType::Ambulance) {
        engine::Log::Error("救护车不可设置颜色");
        return;
    }
    engine::Transform* model = transform().Find("Root/Model");
    auto* renderer = model ? model->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) return;
    // With no material for the colour, the model keeps the one it has.
    if (auto m = RoomViewMgr::Instance().GetColorMaterial(Color)) renderer->material = std::move(m);
}

void BusMono::RegisterFactory() {
    engine::ComponentFactories::Register(
        "BusMono", [](engine::GameObject& object, const nlohmann::json& b) {
            // An object that already has the component gets it updated, not a second one.
            auto* mono = object.GetOrAddComponent<BusMono>();
            int type = engine::JsonInt(b, "busType", 4);
            // The allowed values have gaps, so a range check would not do: 5 is logged and becomes
            // 4.
            if (type != 1 && type != 4 && type != 6 && type != 10) {
                engine::Log::ErrorF("BusMono on {}: bus type {} is not 1, 4, 6 or 10; 4 it is",
                                    object.Name(), type);
                type = 4;
            }
            mono->BusType = static_cast<kerbside::BusType>(type);
            int color = engine::JsonInt(b, "color", 0);
            if (color < 0 || color > 11) {
                engine::Log::ErrorF("BusMono on {}: colour {} is outside 0..11; 0 it is",
                                    object.Name(), color);
                color = 0;
            }
            mono->Color = static_cast<ColorEnum>(color);
            mono->IsHide = engine::JsonBool(b, "isHide", false);
        });
}

}  // namespace kerbside
