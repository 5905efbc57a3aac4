#pragma once
// BarrierMono: the authored values of a barrier object (its kind), also filled from the layout.
#include "engine/scene/component.h"
#include "game/data/level_map.h"

namespace kerbside {

class BarrierView;

class BarrierMono : public engine::Component {
public:
    void Init(const BarrierAttr& attr) { Type = attr.Type; }

    BarrierType Type = BarrierType::Barrier_1;
    BarrierView* barrierView = nullptr;
};

// Registers the "BarrierMono" template block ({ "type": "BarrierMono", "barrierType": 1 }).
void RegisterBarrierMonoFactory();

}  // namespace kerbside
