#pragma once
// The bus bodies, built by code and registered by name in the mesh registry:
//   "Bus1_4", "Bus1_6", "Bus1_10"            closed buses (rounded body, windows, wheels, roof)
//   "Bus1_4_open", ...                       the same with the roof off, seats seen from above
//   "Ambulance", "AmbulanceDoor"             the white ambulance with its red cross and roof light
//   "BusArrow", "BusQuestion", "BusShadow"   roof arrow, the "?" sign, the soft shadow under a bus
// and the plain materials the bus templates use ("Material/Bus/Plain", "Material/Bus/Sign",
// "Material/Bus/Shadow").
//
// Every bus drives along its own -x: the front (windscreen, headlights) is at -x, the length lies
// along x and the width along z, the wheels stand on y = 0.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"
#include "game/base/game_enums.h"

namespace kerbside {

struct BusDimensions {
    float length = 1.9f;  // along x
    float width = 1.1f;   // along z
    float height = 1.0f;  // along y
};

// The footprint of a bus of that type (the collider of its template has this size).
BusDimensions BusSize(BusType type);
// Where the seats of the open bus lie (bus frame), numbered 1.. in this order: row by row from
// the front, the -z seat before the +z seat.
std::vector<glm::vec3> BusSeatPositions(BusType type);

// "Bus1_4", "Bus1_4_open", ...: the name a bus kind's mesh is registered under.
std::string BusMeshName(BusType type, bool open);
engine::Mesh BuildBusMesh(BusType type, bool open);
engine::Mesh BuildAmbulanceMesh();

// Registers every mesh and material above (once at start-up; again is harmless).
void RegisterBusMeshes();

}  // namespace kerbside
