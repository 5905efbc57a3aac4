/*
 * Describes the lot as rectangles on the ground and builds a physics scene from them to see what
 * stands in a bus's way. The free functions give sizes, directions, overlap tests and the places
 * of roads and garages; LotScene makes box colliders of these once. A caller then switches buses
 * off as they leave and asks Cast again, which sorts the ray hits into buses, garages, barriers
 * and roads. Throughout, a box's length runs along its heading, a vec2 holds x and z, and bus ids
 * start at 1.
 */
#include "tools/leveldesigner/lot_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace kerbside::designer {

// Full size as width, then length. An ambulance shares the small bus's size, which is also the
// answer for any other type.
Footprint FootprintOf(BusType type) {
    switch (type) {
        case BusType::Medium:
            return {1.2f, 2.5f};
        case BusType::Large:
            return {1.3f, 3.3f};
        case BusType::Small:
        case BusType::Ambulance:
            break;
    }
    return {1.15f, 1.9f};
}

// The size of a bus waiting on the lot, which is smaller than the full size: a 2.5 long medium bus
// waits at 2 m. Garage exits use the full size instead.
Footprint LotFootprint(BusType type) {
    const Footprint f = FootprintOf(type);
    return {f.width * WAIT_SCALE, f.length * WAIT_SCALE};
}

// A bus drives along its negative x axis, so heading 0 points to (-1, 0, 0).
glm::vec3 TravelDirection(float rotationY) {
    return -(engine::QuatFromEuler(glm::vec3(0.f, rotationY, 0.f)) * glm::vec3(1.f, 0.f, 0.f));
}

glm::vec3 SideDirection(float rotationY) {
    return engine::QuatFromEuler(glm::vec3(0.f, rotationY, 0.f)) * glm::vec3(0.f, 0.f, 1.f);
}

glm::vec2 GroundPoint(const SerializableVector3& p) {
    return {p.x, p.z};
}

namespace {

struct Axes {
    glm::vec2 along, across;
};
// The turn is about the vertical axis alone, so both directions lie flat and dropping y leaves
// them at unit length.
Axes AxesOf(float rotationY) {
    glm::vec3 f = TravelDirection(rotationY), s = SideDirection(rotationY);
    return {{f.x, f.z}, {s.x, s.z}};
}

// Half the extent of the box when projected on `axis`.
float Reach(const GroundBox& b, const Axes& ax, const glm::vec2& axis, float grow) {
    return (b.size.length * 0.5f + grow) * std::abs(glm::dot(ax.along, axis)) +
           (b.size.width * 0.5f + grow) * std::abs(glm::dot(ax.across, axis));
}

}  // namespace

// Two rectangles are apart exactly when some side direction of either one separates them, so four
// axes settle it. Each box is grown by half the gap on every side. Two parallel boxes 1 wide with
// centres 1.01 apart pass with gap 0, but overlap with gap 0.02, as 0.51 + 0.51 is more than 1.01.
// Boxes exactly `gap` apart do not overlap.
bool Overlaps(const GroundBox& a, const GroundBox& b, float gap) {
    const Axes axA = AxesOf(a.rotationY), axB = AxesOf(b.rotationY);
    const glm::vec2 d = b.centre - a.centre;
    const float grow = gap * 0.5f;
    for (const glm::vec2& axis : {axA.along, axA.across, axB.along, axB.across}) {
        const float distance = std::abs(glm::dot(d, axis));
        if (distance >= Reach(a, axA, axis, grow) + Reach(b, axB, axis, grow)) return false;
    }
    return true;
}

// Measures the turned box along x and z: at 45° a box 2 long and 1 wide reaches about 1.06 each
// way. The small tolerance keeps a box flush with the border from failing on rounding.
bool InsideLot(const GroundBox& box) {
    const Axes ax = AxesOf(box.rotationY);
    const float rx = Reach(box, ax, {1.f, 0.f}, 0.f), rz = Reach(box, ax, {0.f, 1.f}, 0.f);
    return box.centre.x - rx >= LOT_MIN_X - 1e-4f && box.centre.x + rx <= LOT_MAX_X + 1e-4f &&
           box.centre.y - rz >= LOT_MIN_Z - 1e-4f && box.centre.y + rz <= LOT_MAX_Z + 1e-4f;
}

// An empty garage gives Small. Only a strictly longer bus replaces the current one, so an
// ambulance never takes the place of a small bus.
BusType LongestBus(const ChekuAttr& garage) {
    BusType longest = BusType::Small;
    for (const BusAttr& b : garage.BusList)
        if (FootprintOf(b.Type).length > FootprintOf(longest).length) longest = b.Type;
    return longest;
}

// At heading 0 the length lies along x, which is why sizeX goes in second, as the length.
GroundBox AxisBox(glm::vec2 centre, float sizeX, float sizeZ) {
    return {centre, 0.f, {sizeZ, sizeX}};
}

namespace {
// Garage i of the plain level object, where the level scene builds it.
glm::vec2 GarageNode(int index) {
    // Indices past the last place wrap round to the first, so two garages can share a place only
    // when there are more than GARAGE_PLACES.
    const glm::vec3 node = PlainGarage::POS[index % GARAGE_PLACES];
    return {node.x, node.z};
}
}  // namespace

namespace {
// The road colliders of the room ("RoadPoint/0".."3"): centres and sizes along x and z.
// The top road is two strips, the second a thin one past the spots' entries.
constexpr glm::vec2 ROAD_CENTRE[ROAD_COUNT] = {
    {-8.f, -2.f}, {8.f, -2.f}, {0.f, -9.1f}, {4.f, 5.f}, {4.f, 5.65f}};
// Pairs with the centres above by index. Road 0, for one, covers x from -8.8 to -7.2 and z from
// -9.9 to 5.9, so it meets road 2 at the corner.
constexpr glm::vec2 ROAD_SIZE[ROAD_COUNT] = {
    {1.6f, 15.8f}, {1.6f, 15.8f}, {17.6f, 1.6f}, {32.f, 1.f}, {32.f, 0.2f}};
}  // namespace

// The index must be from 0 to ROAD_COUNT - 1; it is not checked.
GroundBox RoadBox(int index) {
    return AxisBox(ROAD_CENTRE[index], ROAD_SIZE[index].x, ROAD_SIZE[index].y);
}

GroundBox GarageBuilding(int index) {
    const PlainGarage::Ground body = PlainGarage::Body(index);
    return AxisBox(GarageNode(index) + body.centre, body.size.x, body.size.y);
}

glm::vec2 GarageExit(int index) {
    return GarageNode(index) + glm::vec2(0.f, PlainGarage::EXIT_Z);
}

// Sized for the longest bus in the garage at full scale, so the space kept free suits whichever of
// them stands at the exit.
GroundBox GarageExitBox(int index, const ChekuAttr& garage) {
    return {GarageExit(index), GARAGE_HEADING, FootprintOf(LongestBus(garage))};
}

// ---- The scene of colliders

LotScene::LotScene(const LevelMap& map) {
    root = engine::GameObject::Create("DesignerLot");
    for (const NumberedBus& nb : NumberBuses(map)) {
        // Slots are stored in the order NumberBuses returns, and the lookups below use id - 1, so
        // ids have to run from 1 without gaps. A slot keeps the attr pointer and not a copy, so
        // the bus data must outlive the scene.
        BusSlot slot;
        slot.attr = nb.attr;
        slot.place = nb.place;
        slot.garage = nb.cheku;
        const int index = nb.id - 1;
        if (nb.place == PlaceEnum::Normal) {
            const GroundBox box{GroundPoint(nb.attr->Pos), nb.attr->RotationY,
                                LotFootprint(nb.attr->Type)};
            slot.object = AddBox(box, BUS_HEIGHT, {Piece::Bus, index});
            slot.castFrom = glm::vec3(box.centre.x, 0.f, box.centre.y);
            slot.castHeading = box.rotationY;
        } else if (nb.place == PlaceEnum::Cheku) {
            const glm::vec2 exit = GarageExit(nb.cheku);
            slot.castFrom = glm::vec3(exit.x, 0.f, exit.y);
            slot.castHeading = GARAGE_HEADING;
        }
        buses.push_back(slot);
    }
    // Each garage: its building and its exit (where its buses wait) stand in the way of others.
    for (size_t g = 0; g < map.Cheku.size(); ++g) {
        // A garage without buses puts nothing in the way, but the others keep their own index.
        if (map.Cheku[g].BusList.empty()) continue;
        const int gi = static_cast<int>(g);
        AddBox(GarageBuilding(gi), PlainGarage::BODY_HEIGHT, {Piece::Garage, gi});
        AddBox(GarageExitBox(gi, map.Cheku[g]), BUS_HEIGHT, {Piece::Garage, gi});
    }
    // With belt buses the back road is left out, so rays heading that way find no road there.
    for (int r = 0; r < ROAD_COUNT; ++r)
        if (r != BACK_ROAD || map.Conveyor.empty()) AddBox(RoadBox(r), 1.2f, {Piece::Road, r});
    for (size_t i = 0; i < map.Barrier.size(); ++i) {
        const BarrierAttr& b = map.Barrier[i];
        barriers.push_back(AddBox({GroundPoint(b.Pos), b.RotationY, BARRIER_FOOTPRINT}, 1.f,
                                  {Piece::Barrier, static_cast<int>(i)}));
    }
}

LotScene::~LotScene() {
    if (root) engine::GameObject::DestroyImmediate(root);
}

// The node stands on the ground and the collider is raised by half its height, so the box fills
// the space from 0 to `height`. The entry in `pieces` is what lets CastFrom tell what a ray has
// hit.
engine::GameObject* LotScene::AddBox(const GroundBox& box, float height, Piece piece) {
    engine::GameObject* go = engine::GameObject::Create("Piece", &root->transform());
    go->transform().SetPosition(glm::vec3(box.centre.x, 0.f, box.centre.y));
    go->transform().SetEulerAngles(glm::vec3(0.f, box.rotationY, 0.f));
    // Length runs along the node's x (the way a bus drives), width along its z.
    auto* collider = go->AddComponent<engine::BoxCollider>(
        glm::vec3(0.f, height * 0.5f, 0.f), glm::vec3(box.size.length, height, box.size.width));
    pieces[collider] = piece;
    return go;
}

// Here and in the other lookups by id, at() throws for an id out of range; 0 wraps to a huge index
// and throws as well.
PlaceEnum LotScene::PlaceOf(int busId) const {
    return buses.at(static_cast<size_t>(busId - 1)).place;
}
int LotScene::GarageOf(int busId) const {
    return buses.at(static_cast<size_t>(busId - 1)).garage;
}
const BusAttr& LotScene::AttrOf(int busId) const {
    return *buses.at(static_cast<size_t>(busId - 1)).attr;
}

WayOut LotScene::CastFrom(const glm::vec3& position, float rotationY,
                          const engine::BoxCollider* own) const {
    WayOut out;
    const glm::vec3 dir = TravelDirection(rotationY), side = SideDirection(rotationY);
    // RAY_SIDE serves twice, as the height of the rays and as the sideways offset of the outer
    // two.
    const glm::vec3 up(0.f, RAY_SIDE, 0.f);
    auto addOnce = [](std::vector<int>& list, int v) {
        if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
    };
    std::vector<engine::RaycastHit> hits;
    for (float offset : {RAY_SIDE, -RAY_SIDE, 0.f}) {
        const bool sideRay = offset != 0.f;
        engine::Physics::RaycastAll(position + side * offset + up, dir, hits, RAY_LENGTH);
        // The loop needs the hits nearest first. `first` starts afresh for each ray and stays true
        // until a bus or garage is met: a side ray that meets a barrier and then the road sets
        // sideRoadAhead, one that meets a bus before the road does not.
        bool first = true;
        for (const engine::RaycastHit& h : hits) {
            // The rays start at the bus's centre, inside its own collider, which must not count as
            // an obstacle.
            if (h.collider == own) continue;
            auto it = pieces.find(h.collider);
            if (it == pieces.end()) continue;
            const Piece& p = it->second;
            if (p.kind == Piece::Road) {
                // Nothing beyond the road that rings the lot counts.
                if (sideRay && first) out.sideRoadAhead = true;
                // Set even when buses stand before the road, so it does not mean the way is clear;
                // the bus list and the garage flag tell that.
                if (!sideRay) out.roadAhead = true;
                break;
            }
            if (p.kind == Piece::Bus) {
                addOnce(out.buses, p.index + 1);
                if (sideRay) addOnce(out.sideBuses, p.index + 1);
            } else if (p.kind == Piece::Barrier) {
                addOnce(out.barriers, p.index);
                continue;  // the export hides barriers: they are not a side ray's first hit
            } else {
                out.garage = true;
                if (sideRay) out.sideGarage = true;
            }
            first = false;
        }
    }
    std::sort(out.buses.begin(), out.buses.end());
    std::sort(out.sideBuses.begin(), out.sideBuses.end());
    return out;
}

// Looks only at what stands in the way now. Whether a garage bus is next in line at its exit is
// left to the caller, as in ComputeRounds.
WayOut LotScene::Cast(int busId) const {
    const BusSlot& slot = buses.at(static_cast<size_t>(busId - 1));
    if (slot.place == PlaceEnum::Conveyor) {
        WayOut out;
        // A belt bus has no place on the lot to cast from, so its result is made up: the road
        // always counts as reached, and the garage flags stand for a blocked belt.
        out.roadAhead = out.sideRoadAhead = true;
        if (!BeltColumnFree())
            out.garage = out.sideGarage = true;  // nothing can come up from the belt yet
        return out;
    }
    const engine::BoxCollider* own =
        slot.object ? slot.object->GetComponent<engine::BoxCollider>() : nullptr;
    // A garage bus casts from its garage's exit; the exit box holds the ray origins, so it is
    // never reported, while every other garage still blocks.
    return CastFrom(slot.castFrom, slot.castHeading, own);
}

bool LotScene::BeltColumnFree() const {
    // A belt bus drives straight up the lot from the belt below it (where the back road runs).
    for (float x = LOT_MIN_X + 0.7f; x <= LOT_MAX_X - 0.7f; x += 0.25f) {
        WayOut w = CastFrom(glm::vec3(x, 0.f, BELT_Z), GARAGE_HEADING, nullptr);
        if (w.FreeToDrive() && w.barriers.empty()) return true;
    }
    return false;
}

// Does nothing for garage and belt buses, which have no object. A garage's building and exit box
// thus go on blocking after its last bus has left.
void LotScene::SetBusPresent(int busId, bool present) {
    BusSlot& slot = buses.at(static_cast<size_t>(busId - 1));
    if (slot.object) slot.object->SetActive(present);
}

void LotScene::SetBarrierPresent(int index, bool present) {
    barriers.at(static_cast<size_t>(index))->SetActive(present);
}

// Garages and roads are never switched off, so buses and barriers are all there is to restore.
void LotScene::ResetPresence() {
    for (BusSlot& slot : buses)
        if (slot.object) slot.object->SetActive(true);
    for (engine::GameObject* b : barriers) b->SetActive(true);
}

}  // namespace kerbside::designer
