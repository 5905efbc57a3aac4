#pragma once
// How each building of the city looks: its landmark, the size the progress bar and the scaffold
// follow, and the world round it in the look of the building's own level room (the car park's
// green, the park, the seaside, the old town in autumn, the winter village, the desert town,
// downtown, the blossom garden). Buildings past the list take the looks again from the top, as
// their rooms do. The meshes (city_content.cpp) and the scene templates (tools/citygen) both read
// this one table, so the bar always ends at the landmark's top.
//
// Every building scene stands at CITY_ORIGIN, far from the level's lot, so neither camera ever
// sees the other's world.
#include <glm/glm.hpp>

namespace kerbside::city {

inline constexpr glm::vec3 CITY_ORIGIN{0.f, 0.f, 600.f};

struct BuildingLook {
    const char* landmark;  // a few words, for logs and the template tool
    float height;          // the landmark's top: where the progress bar ends
    float halfWidth;       // its footprint (x, z) for the reveal plane and the scaffold
    float halfDepth;
    const char* land;   // the ground round the plaza
    const char* plaza;  // paving under and in front of the landmark
    const char* hills;  // the low hills far behind
    const char* sky;
};

// The look of building `id` (1, 2, ...).
const BuildingLook& LookOf(int id);
// Which landmark building `id` shows: 1..LookCount().
int LandmarkOf(int id);
int LookCount();

}  // namespace kerbside::city
