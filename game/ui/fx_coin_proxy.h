#pragma once
// One flying coin or hammer of the top bar's fly effect: a pooled icon ("Particle"/"FxFly") that
// bursts out from where the reward was won to a point on a small circle round it, then may be
// collected and flies to its counter, where it goes back to the pool.
//
// Distances and the speed are in flight units of UNIT reference pixels each (the scatter radius
// is 0.75 units; the burst takes half a second a unit, the collection 1/speed seconds a unit).
// A finger passing over an icon that may be collected collects it at once. An icon goes back to
// the pool exactly once per flight, however it was collected: the pool parks whatever it is given,
// and an icon parked twice would fly twice at the next reward.
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_image.h"

namespace kerbside {

class FxCoinProxy : public engine::Component {
public:
    static constexpr float UNIT = 120.f;
    static constexpr float SPAWN_SECONDS_PER_UNIT = 0.5f;

    FxCoinProxy() { wantsUpdate = true; }

    // Starts a flight from `start` to `target` (anchored positions in the icon's parent) by way
    // of the point `radius` units above the start turned `angleDegrees` about it; `size` is the
    // icon's scale.
    void Spawn(glm::vec2 start, glm::vec2 target, float radius, float size, int angleDegrees);
    // Flies to the counter (once the burst is over; later calls do nothing).
    void Collect();
    void Update() override;

    engine::UiImage* imgCoin = nullptr;
    glm::vec2 spawnPos{0.f};
    glm::vec2 flyPos{0.f};
    glm::vec2 targetPos{0.f};
    engine::TweenPtr tweener;
    bool canCollect = false;
    float speed = 5.f;

    // Flights ended (tests): the icon went back to the pool this many times.
    int RecycleCount() const { return recycles; }
    bool Flying() const { return flying; }

private:
    void Recycle();
    bool flying = false;
    bool collecting = false;
    int recycles = 0;
};

}  // namespace kerbside
