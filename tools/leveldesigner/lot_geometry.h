#pragma once
// The lot as the designer sees it: bus footprints, headings, overlap of oriented boxes, and a
// headless scene of box colliders in which a bus's way out is decided by the same three ray casts
// the game makes when a bus is tapped (engine::Physics), so the designer and the game agree on
// which bus can leave.
//
// Geometry (shared with the level scene): +y up; a bus drives along its node's -x axis, so a
// heading of h degrees drives towards (-cos h, 0, sin h): 0 left, 90 up the lot (+z), 180 right.
// Its length lies along that axis, its width along the node's z. Buses stand in x in [-6, 6],
// z in [-7, 4]. A bus's three rays start at its centre, 0.45 up, one on the centre line and one
// 0.45 to each side, and a ray never reports the collider it starts in (the bus's own).
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "game/data/level_map.h"
#include "game/level/scene/plain_garage.h"

namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine

namespace kerbside::designer {

constexpr float LOT_MIN_X = -6.f;
constexpr float LOT_MAX_X = 6.f;
constexpr float LOT_MIN_Z = -7.f;
constexpr float LOT_MAX_Z = 4.f;
constexpr float RAY_SIDE = 0.45f;   // offset of the side rays and of every ray above the ground
constexpr float RAY_LENGTH = 25.f;  // reaches past the roads from anywhere on the lot
constexpr float BUS_HEIGHT = 1.2f;
constexpr float BELT_Z = -9.1f;  // the belt of conveyor levels, below the lot

// Width (across) and length (along the way it drives) of a bus of this type, as its collider.
struct Footprint {
    float width = 1.1f;
    float length = 1.9f;
};
Footprint FootprintOf(BusType type);
// A bus waiting on the lot is drawn, and collides, at this scale (it grows to full size on its
// way to a spot); a garage's bus waits at full size.
constexpr float WAIT_SCALE = 0.8f;
Footprint LotFootprint(BusType type);
// A barrier: a low fence 2.2 long on its node's x axis, 0.4 deep.
constexpr Footprint BARRIER_FOOTPRINT{0.4f, 2.2f};

// The direction a node with this heading faces (and a bus drives), on the ground.
glm::vec3 TravelDirection(float rotationY);
// Across the node, to its right.
glm::vec3 SideDirection(float rotationY);

// A rectangle on the ground: centre (x, z), heading, and its footprint.
struct GroundBox {
    glm::vec2 centre{0.f};
    float rotationY = 0.f;
    Footprint size;
};
// Do the two boxes, each grown by `gap` / 2 on every side, overlap?
bool Overlaps(const GroundBox& a, const GroundBox& b, float gap);
bool InsideLot(const GroundBox& box);
// A box by its extents along x and z.
GroundBox AxisBox(glm::vec2 centre, float sizeX, float sizeZ);

// Garages stand where the level scene's plain level object puts garage i (the four corners of
// the lot, used in that order; PlainGarage); each releases its buses at its exit, heading up the
// lot. The building covers the ground cut to the car park.
constexpr int GARAGE_PLACES = PlainGarage::PLACES;
constexpr float GARAGE_HEADING = 90.f;
GroundBox GarageBuilding(int index);
glm::vec2 GarageExit(int index);
BusType LongestBus(const ChekuAttr& garage);
// The ground a garage's waiting bus covers (as long as its longest bus).
GroundBox GarageExitBox(int index, const ChekuAttr& garage);

// What the rays of one bus meet, nearest or not: the buses (by id), barriers (by index in the
// layout's list), whether a garage stands in the way, and whether the way ends on a road.
//
// Two questions are asked of them. A tap (the game's exit check) casts all three rays: the bus
// may go once none meets a bus, garage or barrier, and it can only drive on when its centre ray
// ends on a road. The layout export (and the sort prop) casts only the two side rays and wants
// one of them to end on a road. The side rays lie 0.9 apart, wider than a small waiting bus, so
// the two questions can differ; the waves written into a layout follow the export's answer.
struct WayOut {
    std::vector<int> buses;      // met by any of the three rays
    std::vector<int> sideBuses;  // met by the two side rays
    std::vector<int> barriers;
    bool garage = false;
    bool sideGarage = false;
    bool roadAhead = false;      // the centre ray ends on a road
    bool sideRoadAhead = false;  // a side ray ends on a road
    // The tap's answer with every barrier down.
    bool FreeToDrive() const { return buses.empty() && !garage && roadAhead; }
    // The export's answer.
    bool FreeForExport() const { return sideBuses.empty() && !sideGarage && sideRoadAhead; }
};

// The roads that ring the lot in the room (left, right, back, top and its outer strip); the back
// one is off in belt levels, where the belt runs instead.
GroundBox RoadBox(int index);
constexpr int ROAD_COUNT = 5;
constexpr int BACK_ROAD = 2;

// A sub-level's pieces as colliders in the engine's scene. Buses keep the ids the game gives them
// (lot, then conveyor, then each garage in order, from 1). Garage buses have no collider of their
// own: a garage's shed and exit block the other buses, and each garage bus casts from the exit.
// Conveyor buses drive up the lot from the belt below it (+z), through any clear column.
class LotScene {
public:
    explicit LotScene(const LevelMap& map);
    ~LotScene();
    LotScene(const LotScene&) = delete;
    LotScene& operator=(const LotScene&) = delete;

    int BusCount() const { return static_cast<int>(buses.size()); }
    PlaceEnum PlaceOf(int busId) const;
    int GarageOf(int busId) const;
    const BusAttr& AttrOf(int busId) const;

    // Everything the three rays of the bus meet with the current pieces present.
    WayOut Cast(int busId) const;
    // A belt bus can drive up once one column of the lot is clear of buses and barriers.
    bool BeltColumnFree() const;

    // Pieces leave (a bus drove off, a barrier shattered) and may come back for a new run.
    void SetBusPresent(int busId, bool present);
    void SetBarrierPresent(int index, bool present);
    void ResetPresence();

private:
    struct Piece {
        enum Kind { Bus, Barrier, Garage, Road } kind;
        int index;
    };
    struct BusSlot {
        const BusAttr* attr = nullptr;
        PlaceEnum place = PlaceEnum::Normal;
        int garage = -1;
        engine::GameObject* object = nullptr;  // lot buses only
        glm::vec3 castFrom{0.f};
        float castHeading = 0.f;
    };
    engine::GameObject* AddBox(const GroundBox& box, float height, Piece piece);
    WayOut CastFrom(const glm::vec3& position, float rotationY,
                    const engine::BoxCollider* own) const;

    engine::GameObject* root = nullptr;
    std::vector<BusSlot> buses;  // index = id - 1
    std::vector<engine::GameObject*> barriers;
    std::map<const engine::BoxCollider*, Piece> pieces;
};

// The (x, z) of a layout position.
glm::vec2 GroundPoint(const SerializableVector3& p);

}  // namespace kerbside::designer
