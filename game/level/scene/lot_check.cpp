/*
 * Checks a built lot against the rectangle of the car park and returns the faults as text.
 * Colliders are reduced to ground rectangles, which must lie inside the car park for buses,
 * garages and barriers, and outside it for roads and spots. Buses are also tested for a road
 * ahead. The helpers append to one shared list, so a single run reports every fault it meets and
 * doesn't stop at the first.
 */
#include "game/level/scene/lot_check.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/level/model/bus_info.h"
#include "game/level/scene/barrier_view.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/car_park.h"
#include "game/level/scene/cheku_view.h"
#include "game/level/scene/park_view.h"
#include "game/level/scene/room_view.h"

namespace kerbside {

namespace {

// Float noise of the turned transforms; far below anything a player could see.
constexpr float SLACK = 1e-3f;

struct GroundRect {
    float minX, maxX, minZ, maxZ;
};

// The bounds lie along the world axes, so a turned box gets a larger rectangle: one of 2 by 4
// turned by 45 degrees spans about 4.24 both ways. For lying inside the car park this is exact;
// for overlap it is strict, as a slanted box near a corner can count without touching.
GroundRect RectOf(const engine::BoxCollider& collider) {
    glm::vec3 corners[8];
    collider.WorldCorners(corners);
    GroundRect r{corners[0].x, corners[0].x, corners[0].z, corners[0].z};
    for (const glm::vec3& c : corners) {
        r.minX = std::min(r.minX, c.x);
        r.maxX = std::max(r.maxX, c.x);
        r.minZ = std::min(r.minZ, c.z);
        r.maxZ = std::max(r.maxZ, c.z);
    }
    return r;
}

// How far the collider reaches past the car park's edges (0 when it lies on it).
float Overhang(const engine::BoxCollider& collider) {
    const GroundRect r = RectOf(collider);
    // The largest reach over the four edges, not their sum: 0.3 past one edge and 0.5 past another
    // gives 0.5. Edges the box stays within give negative values, which the 0 replaces.
    return std::max({CarPark::MIN_X - r.minX, r.maxX - CarPark::MAX_X, CarPark::MIN_Z - r.minZ,
                     r.maxZ - CarPark::MAX_Z, 0.f});
}

bool OverlapsCarPark(const engine::BoxCollider& collider) {
    const GroundRect r = RectOf(collider);
    // The comparisons are strict, so a road that ends exactly on the car park's edge doesn't
    // overlap it.
    return r.minX < CarPark::MAX_X && r.maxX > CarPark::MIN_X && r.minZ < CarPark::MAX_Z &&
           r.maxZ > CarPark::MIN_Z;
}

void CheckOnCarPark(const engine::BoxCollider* collider, const std::string& what,
                    std::vector<std::string>& faults) {
    // For a piece of the lot a missing collider is itself a fault, as its place can't be judged.
    // CheckClearOfCarPark, in contrast, passes over nodes without one.
    if (!collider) {
        faults.push_back(what + " has no collider");
        return;
    }
    const float over = Overhang(*collider);
    if (over > SLACK) {
        const glm::vec3 c = collider->WorldCenter();
        faults.push_back(fmt::format("{} at ({:.2f}, {:.2f}) reaches {:.2f} past the car park",
                                     what, c.x, c.z, over));
    }
}

void CheckClearOfCarPark(const engine::Transform* node, const std::string& what,
                         std::vector<std::string>& faults) {
    const engine::BoxCollider* collider =
        node ? node->gameObject().GetComponent<engine::BoxCollider>() : nullptr;
    if (collider && OverlapsCarPark(*collider)) faults.push_back(what + " overlaps the car park");
}

}  // namespace

std::vector<std::string> CheckLotOnCarPark(const RoomView& room) {
    std::vector<std::string> faults;
    for (size_t i = 0; i < room.roadList.size(); ++i)
        CheckClearOfCarPark(room.roadList[i], fmt::format("road {}", i), faults);
    for (const auto& [info, spot] : room.parkViewDic)
        if (spot && spot->Trans)
            for (const engine::Transform* child : spot->Trans->Children())
                CheckClearOfCarPark(child, fmt::format("spot {}", spot->Trans->gameObject().Name()),
                                    faults);

    for (const auto& [info, bus] : room.busViewDic) {
        if (!bus || bus->ConveyorView) continue;
        const std::string what = fmt::format("bus {}", info->ID);
        CheckOnCarPark(bus->collider, what, faults);
        engine::RaycastHit hit;
        // Two cases count as no road: the cast hits nothing, or it hits something that
        // GetBusMoveStage answers with Dont. The hit is only looked at after a successful cast.
        if (!bus->CastRoadAhead(BusMoveStage::Start, hit) ||
            room.GetBusMoveStage(bus->Heading(), hit.transform) == BusMoveStage::Dont) {
            const glm::vec3 p = bus->Trans->Position();
            faults.push_back(
                fmt::format("{} at ({:.2f}, {:.2f}) heading {:.1f} meets no road ahead", what, p.x,
                            p.z, bus->Heading()));
        }
    }
    for (const auto& [node, garage] : room.chekuTRDic)
        if (garage && garage->ItemGO)
            CheckOnCarPark(garage->ItemGO->GetComponent<engine::BoxCollider>(),
                           fmt::format("garage {}", garage->ItemGO->Name()), faults);
    // Counts the views in the order of the map, so the number in a message is no index into the
    // scene's barrier nodes.
    int barrier = 0;
    for (const auto& [node, view] : room.barrierViewDic)
        if (view) CheckOnCarPark(view->collider, fmt::format("barrier {}", barrier++), faults);
    return faults;
}

}  // namespace kerbside
