#pragma once
// The eight landmarks of the city, finished, built by code (landmark numbers as in city_looks.h),
// and the blocks each one's scaffold is raised round. Internal to game/city.
#include <vector>

#include "engine/render/mesh.h"

namespace kerbside::city {

// A block of a landmark: its footprint centre and half sizes on the ground, and its top.
struct Block {
    float x, z;
    float halfX, halfZ;
    float top;
};

// The finished landmark standing on y = 0, its front towards -z.
engine::Mesh BuildLandmark(int landmark);
// The blocks its scaffold stands round.
std::vector<Block> LandmarkBlocks(int landmark);

// The two halves of the list (city_landmarks_town.cpp: 1, 2, 4, 7; city_landmarks_far.cpp:
// 3, 5, 6, 8).
engine::Mesh BusStation();
engine::Mesh Glasshouse();
engine::Mesh TownHall();
engine::Mesh GlassTower();
engine::Mesh Lighthouse();
engine::Mesh WinterLodge();
engine::Mesh DesertPalace();
engine::Mesh Pagoda();

}  // namespace kerbside::city
