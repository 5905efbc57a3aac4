// Real frames of the city (kerbside --city): the first building of a fresh install mid-way, in
// its green under the sky with the reveal plane across it, the clock tower's top still scaffold
// and a few dancers out, and the same building finished by won hammers held in, its red roof on
// the tower, every dancer out and fireworks in the sky. Skipped
// where no GLES context can be made.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/glm.hpp>

#include "tests/integration/screenshot_support.h"

namespace kerbside::test {
namespace {

constexpr Region SKY{0.25f, 0.1f, 0.75f, 0.2f};          // above the landmark, under the top bar
constexpr Region BUILDING{0.1f, 0.3f, 0.9f, 0.78f};      // the landmark and its plaza
constexpr Region HIGH_SKY{0.f, 0.1f, 1.f, 0.25f};        // where the fireworks burst
constexpr Region TOWER_TOP{0.05f, 0.24f, 0.36f, 0.38f};  // the clock tower's roof
constexpr Region DANCERS{0.f, 0.62f, 1.f, 0.82f};        // the row of dancers before it

bool IsSky(const glm::vec3& c) {
    return c.b > 0.75f && c.b > c.r + 0.1f && c.g > 0.6f;
}

bool IsGrass(const glm::vec3& c) {
    return c.g > c.r * 1.15f && c.g > c.b * 1.3f && c.g > 0.45f;
}

// The station's red band and roof.
bool IsStationRed(const glm::vec3& c) {
    return c.r > 0.55f && c.g < 0.45f && c.b < 0.4f && c.r > c.g * 1.6f;
}

// The scaffold's steel and the pale shape of the building still to come.
bool IsSteel(const glm::vec3& c) {
    const float hi = std::max({c.r, c.g, c.b});
    return Saturation(c) < 0.15f && hi > 0.45f && hi < 0.8f;
}

// Grass seen through the reveal plane's pale glowing sheet: lighter than any lit grass.
bool IsUnderPlane(const glm::vec3& c) {
    return c.g > 0.9f && c.r > 0.5f && c.r < 0.8f && c.b > 0.5f && c.b < 0.7f;
}

// Fireworks in the sky: strongly coloured pixels that are not the sky's blue.
bool IsSpark(const glm::vec3& c) {
    return Saturation(c) > 0.5f && !(c.b > c.r && c.b > c.g);
}

TEST(CityScreenshot, TheFirstBuildingMidWayStandsInItsGreenWithThePlaneAcrossIt) {
    Shot shot = RunGame("city-midway", "--city", 60);
    REQUIRE_FRAME(shot);
    ASSERT_FALSE(shot.image.Empty()) << shot.log;
    EXPECT_GT(Count(shot.image, SKY, IsSky), Area(shot.image, SKY) * 3 / 4) << "no sky";
    EXPECT_GT(Count(shot.image, WHOLE, IsGrass), Area(shot.image, WHOLE) / 10) << "no green";
    EXPECT_GT(Count(shot.image, BUILDING, IsStationRed), 300) << "no bus station";
    EXPECT_GT(Count(shot.image, BUILDING, IsUnderPlane), 500) << "no reveal plane";
    // Above the plane the tower is still scaffold round the shape of its roof.
    EXPECT_LT(Count(shot.image, TOWER_TOP, IsStationRed), 30) << "the roof stands already";
    EXPECT_GT(Count(shot.image, TOWER_TOP, IsSteel), 150) << "no scaffold";
    EXPECT_EQ(shot.log.find("[error]"), std::string::npos) << shot.log;
}

TEST(CityScreenshot, TheFirstBuildingFinishedByHeldHammersCelebratesWithFireworks) {
    Shot mid = RunGame("city-midway-dancers", "--city", 60);
    REQUIRE_FRAME(mid);
    Shot done = RunGame("city-finished", "--city --hammers 70", 116);
    ASSERT_FALSE(done.image.Empty()) << done.log;
    EXPECT_GT(Count(done.image, BUILDING, IsStationRed), 300);
    EXPECT_GT(Count(done.image, TOWER_TOP, IsStationRed), 150) << "the tower has no roof";
    EXPECT_GT(Count(done.image, HIGH_SKY, IsSpark), 150) << "no fireworks";
    EXPECT_LT(Count(mid.image, HIGH_SKY, IsSpark), 20) << "fireworks before the building was done";
    // Seven dancers for four: more of their colours in the row before the building.
    auto dancerPixels = [](const Shot& s) {
        return Count(s.image, DANCERS, [](const glm::vec3& c) { return Saturation(c) > 0.55f; });
    };
    EXPECT_GT(dancerPixels(done), dancerPixels(mid));
    EXPECT_EQ(done.log.find("[error]"), std::string::npos) << done.log;
}

}  // namespace
}  // namespace kerbside::test
