// Real frames of real levels: the game runs in an offscreen window on a level (and with the bot
// playing it), writes its last frame, and the picture is checked for what a player must see
// whatever the animation phase: the ground round the lot, the dark lot itself, the buses of the
// level in their own colours where they stand, and in mid-play the buses gone from the lot to the
// spots. Skipped where no GLES context can be made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/core/image.h"
#include "engine/ui/soft_compositor.h"
#include "game/level/scene/scene_content.h"
#include "tests/support/log_lines.h"

namespace {

namespace fs = std::filesystem;

// Small frames keep each run to a few seconds on a software GL.
constexpr int WIDTH = 270, HEIGHT = 480;

struct Shot {
    engine::Image image;
    std::string log;
    bool ran = false;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the game for `frames` frames of 0.05 s and reads its last frame.
Shot RunGame(const std::string& name, const std::string& args, int frames) {
    Shot shot;
    const fs::path dir =
        fs::temp_directory_path() / fmt::format("kerbside-shot-{}-{}", name, getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path png = dir / "frame.png", log = dir / "log.txt";
    const std::string command = fmt::format(
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120 '{}' {} --window {}x{} "
        "--frames {} "
        "--fixed-dt 0.05 --seed 7 --data-dir '{}' --screenshot '{}' > '{}' 2>&1",
        KERBSIDE_BINARY, args, WIDTH, HEIGHT, frames, (dir / "data").string(), png.string(),
        log.string());
    shot.ran = std::system(command.c_str()) != -1;
    shot.log = ReadFile(log);
    if (fs::exists(png)) engine::LoadPng(png.string(), shot.image);
    // Kept for a look when the test fails.
    std::error_code ignored;
    fs::copy_file(png, fs::temp_directory_path() / fmt::format("kerbside-{}.png", name),
                  fs::copy_options::overwrite_existing, ignored);
    return shot;
}

// Skips where no window can be made; otherwise the run's log must hold no warning or error.
#define REQUIRE_FRAME(shot)                                                                   \
    if ((shot).image.Empty() && (shot).log.find("running headless") != std::string::npos)     \
        GTEST_SKIP() << "no game window on this machine";                                     \
    EXPECT_EQ(kerbside::test::UnexpectedLogLines((shot).log, {}), std::vector<std::string>{}) \
        << (shot).log

glm::vec3 PixelAt(const engine::Image& image, int x, int y) {
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                      static_cast<size_t>(x)) *
                                     4];
    return glm::vec3(p[0], p[1], p[2]) / 255.f;
}

// A part of the frame in shares of its width and height.
struct Region {
    float x0, y0, x1, y1;
};
constexpr Region LOT{0.2f, 0.48f, 0.8f, 0.75f};      // the middle of the lot, clear of the HUD
constexpr Region SPOTS{0.12f, 0.33f, 0.88f, 0.44f};  // the row of spots above the lot
constexpr Region WHOLE{0.f, 0.f, 1.f, 1.f};

template <typename F>
int Count(const engine::Image& image, const Region& r, F&& test) {
    int n = 0;
    for (int y = static_cast<int>(r.y0 * static_cast<float>(image.height));
         y < static_cast<int>(r.y1 * static_cast<float>(image.height)); ++y)
        for (int x = static_cast<int>(r.x0 * static_cast<float>(image.width));
             x < static_cast<int>(r.x1 * static_cast<float>(image.width)); ++x)
            if (test(PixelAt(image, x, y))) ++n;
    return n;
}

int Area(const engine::Image& image, const Region& r) {
    return Count(image, r, [](const glm::vec3&) { return true; });
}

float Saturation(const glm::vec3& c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi > 0.f ? (hi - lo) / hi : 0.f;
}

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
    ASSERT_EQ(shot.image.width, WIDTH);
    ASSERT_EQ(shot.image.height, HEIGHT);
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
    Shot shot = RunGame("level6-start", "--level 6", 60);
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
