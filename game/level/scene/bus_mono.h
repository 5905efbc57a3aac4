#pragma once
// BusMono: the component on every bus object. It carries the bus's type, colour and hidden flag
// (written from the layout record, or authored in a level template) and turns a tap on the bus's
// collider into ClickBus [engine::Transform* bus node].
//
// Template block:  { "type": "BusMono", "busType": 6, "color": 3, "isHide": false }
#include <glm/glm.hpp>

#include "engine/physics/tap_handler.h"
#include "game/base/game_enums.h"

namespace kerbside {

struct BusAttr;

class BusMono : public engine::TapHandler {
public:
    kerbside::BusType BusType = kerbside::BusType::Small;
    ColorEnum Color = ColorEnum::Color_0;
    bool IsHide = false;

    // A released tap over the bus: ignored while RoomMgr.StopOperate is set (the interface layer
    // is filtered by the tap dispatcher already); otherwise the tap sound, a light haptic and
    // ClickBus [the bus node].
    void OnTap(const glm::vec2& screenPoint) override;

    void Init(const BusAttr& attr);
    void SyncColor(ColorEnum color) { Color = color; }
    // Authoring aid: puts the colour's material on "Root/Model" (not for an ambulance).
    void UpdateMaterialColor();

    // Registers the "BusMono" template block (once at start-up; again is harmless).
    static void RegisterFactory();
};

}  // namespace kerbside
