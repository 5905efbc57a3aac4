// Real frames of real levels: the game runs in an offscreen window on a level (and with the bot
// playing it), writes its last frame, and the picture is checked for what a player must see
// whatever the animation phase: the ground round the lot, the dark lot itself, the buses of the
// level in their own colours where they stand, and in mid-play the buses gone from the lot to the
// spots. Skipped where no GLES context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include <glm/glm.hpp>

#include "game/level/scene/scene_content.h"
#include "tests/integration/screenshot_support.h"

namespace kerbside::test {
namespace {

constexpr Region LOT{0.2f, 0.48f, 0.8f, 0.75f};      // the middle of the lot, clear of the HUD
constexpr Region SPOTS{0.12f, 0.33f, 0.88f, 0.44f};  // the row of spots above the lot

bool IsAsphalt(const glm::vec3& c) {
    return std::max({c.r, c.g, c.b}) < 0.45f && Saturation(c) < 0.3f;
}

bool IsGrass(const glm::vec3& c) {
    return c.g > c.r * 1.15f && c.g > c.b * 1.3f && c.g > 0.45f;
}

// The bus colour (1..11) a pixel shows, or -1. Light and shade scale a body's colour, so pixels
// are compared with the colours scaled to their brightest channel.
glm::vec3 Chroma(const glm::vec3& c) {
    return c / std::max({c.r, c.g, c.b, 1e-3f});
}

int BusColorOf(const glm::vec3& c) {
    if (Saturation(c) < 0.45f || std::max({c.r, c.g, c.b}) < 0.25f) return -1;
    const glm::vec3 chroma = Chroma(c);
    int best = -1;
    float bestDistance = 0.012f;
    for (int i = 1; i <= 11; ++i) {
        const glm::vec3 d = Chroma(glm::vec3(kerbside::SceneColor(i))) - chroma;
        if (float dist = glm::dot(d, d); dist < bestDistance) {
            bestDistance = dist;
            best = i;
        }
    }
    return best;
}

// Colours with at least `minimum` pixels in the region.
std::set<int> BusColorsIn(const engine::Image& image, const Region& r, int minimum) {
    std::array<int, 12> counts{};
    Count(image, r, [&](const glm::vec3& c) {
        if (int k = BusColorOf(c); k > 0) counts[static_cast<size_t>(k)]++;
        return false;
    });
    std::set<int> out;
    for (int i = 1; i <= 11; ++i)
        if (counts[static_cast<size_t>(i)] >= minimum) out.insert(i);
    return out;
}

int BusPixelsIn(const engine::Image& image, const Region& r) {
    return Count(image, r, [](const glm::vec3& c) { return BusColorOf(c) > 0; });
}

// Level 1 is the first tutorial: a red, a blue, a green and a yellow bus side by side.
const std::set<int> LEVEL_1_COLORS = {1, 2, 3, 4};

TEST(LevelScreenshot, LevelOneAtStartShowsTheLotItsGroundAndItsFourBuses) {
    Shot shot = RunGame("level1-start", "--level 1", 60);
    REQUIRE_FRAME(shot);
    ASSERT_FALSE(shot.image.Empty()) << shot.log;
    ASSERT_EQ(shot.image.width, SHOT_WIDTH);
    ASSERT_EQ(shot.image.height, SHOT_HEIGHT);
    EXPECT_GT(Count(shot.image, WHOLE, IsGrass), Area(shot.image, WHOLE) / 10)
        << "no ground round the lot";
    EXPECT_GT(Count(shot.image, LOT, IsAsphalt), Area(shot.image, LOT) / 2)
        << "the lot is not in the middle of the frame";
    EXPECT_EQ(BusColorsIn(shot.image, LOT, 40), LEVEL_1_COLORS);
}

TEST(LevelScreenshot, LevelOneInMidPlayHasItsBusesInTheSpotsAndTheLotEmpty) {
    Shot start = RunGame("level1-bot-start", "--bot --levels 1-1", 40);
    REQUIRE_FRAME(start);
    Shot mid = RunGame("level1-bot-mid", "--bot --levels 1-1", 140);
    EXPECT_EQ(kerbside::test::UnexpectedLogLines(mid.log, {}), std::vector<std::string>{})
        << mid.log;
    ASSERT_FALSE(start.image.Empty()) << start.log;
    ASSERT_FALSE(mid.image.Empty()) << mid.log;
    // Before the first tap the buses stand in the lot; by now the bot (playing its careful first
    // try, one bus at a time) has sent most of them off and they board in the spots.
    EXPECT_EQ(BusColorsIn(start.image, LOT, 40), LEVEL_1_COLORS);
    EXPECT_LT(BusPixelsIn(mid.image, LOT), BusPixelsIn(start.image, LOT) / 4);
    EXPECT_GE(BusColorsIn(mid.image, SPOTS, 30).size(), 2u)
        << "the buses are not boarding in the spots";
    EXPECT_GT(Count(mid.image, LOT, IsAsphalt), Area(mid.image, LOT) * 3 / 4);
}

TEST(LevelScreenshot, TheGarageLevelShowsItsManyColours) {
    // The bot closes the garage's introduction as a player does, and has just begun.
    Shot shot = RunGame("level6-start", "--bot --levels 6-6", 80);
    REQUIRE_FRAME(shot);
    ASSERT_FALSE(shot.image.Empty()) << shot.log;
    EXPECT_GE(BusColorsIn(shot.image, LOT, 40).size(), 5u);
    EXPECT_GT(Count(shot.image, WHOLE, IsGrass), Area(shot.image, WHOLE) / 10);
}

TEST(LevelScreenshot, LevelOneShowsTheTutorialsCaptionOverTheLotAndLevelTwoDoesNot) {
    // Once the intro has flown into the bar the tutorial's caption stands below the lot.
    Shot first = RunGame("level1-tutorial", "--level 1", 80);
    REQUIRE_FRAME(first);
    Shot second = RunGame("level2-start", "--level 2", 80);
    ASSERT_FALSE(first.image.Empty()) << first.log;
    ASSERT_FALSE(second.image.Empty()) << second.log;
    constexpr Region CAPTION{0.15f, 0.735f, 0.85f, 0.785f};
    auto white = [](const glm::vec3& c) { return std::min({c.r, c.g, c.b}) > 0.92f; };
    EXPECT_GT(Count(first.image, CAPTION, white), Area(first.image, CAPTION) / 2)
        << "no caption under the lot";
    EXPECT_LT(Count(second.image, CAPTION, white), Area(second.image, CAPTION) / 8);
}

}  // namespace
}  // namespace kerbside::test
