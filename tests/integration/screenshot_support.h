#pragma once
// Real frames of the real game for the picture tests: the binary runs in an offscreen window for
// some frames of 0.05 s and writes its last frame, which the test reads back and checks by the
// colours of regions of it. Each picture is kept in the temporary folder as kerbside-NAME.png
// for a look when a test fails.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/image.h"
#include "tests/support/log_lines.h"

namespace kerbside::test {

// Small frames keep each run to a few seconds on a software GL.
constexpr int SHOT_WIDTH = 270, SHOT_HEIGHT = 480;

struct Shot {
    engine::Image image;
    std::string log;
    bool ran = false;
};

// Runs the game with `args` for `frames` frames in a fresh data folder and reads its last frame.
Shot RunGame(const std::string& name, const std::string& args, int frames);

// No window could be opened on this machine (the game fell back to headless): nothing to check.
// Otherwise the run's log must hold no warning or error.
#define REQUIRE_FRAME(shot)                                                                   \
    if ((shot).image.Empty() && (shot).log.find("running headless") != std::string::npos)     \
        GTEST_SKIP() << "no game window on this machine";                                     \
    EXPECT_EQ(kerbside::test::UnexpectedLogLines((shot).log, {}), std::vector<std::string>{}) \
        << (shot).log

glm::vec3 PixelAt(const engine::Image& image, int x, int y);

// A part of the frame in shares of its width and height, from the top left.
struct Region {
    float x0, y0, x1, y1;
};
constexpr Region WHOLE{0.f, 0.f, 1.f, 1.f};

// Pixels of the region for which `test` holds.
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

int Area(const engine::Image& image, const Region& r);
float Saturation(const glm::vec3& c);

}  // namespace kerbside::test
