/*
 * Runs the game through the shell in an offscreen window and returns its screenshot and log, then
 * offers the pixel measures the picture checks are built on. RunGame fills a Shot, and the tests
 * pass its image to the colour and area helpers.
 */
#include "tests/integration/screenshot_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/ui/soft_compositor.h"

namespace kerbside::test {

namespace {
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

Shot RunGame(const std::string& name, const std::string& args, int frames) {
    Shot shot;
    // The process id keeps test processes running at once apart, and clearing the folder makes
    // each run start without a save.
    const fs::path dir =
        fs::temp_directory_path() / fmt::format("kerbside-shot-{}-{}", name, getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path png = dir / "frame.png", log = dir / "log.txt";
    const std::string command = fmt::format(
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120 '{}' {} --window {}x{} "
        "--frames {} "
        "--fixed-dt 0.05 --seed 7 --data-dir '{}' --screenshot '{}' > '{}' 2>&1",
        KERBSIDE_BINARY, args, SHOT_WIDTH, SHOT_HEIGHT, frames, (dir / "data").string(),
        png.string(), log.string());
    // Only a failure to launch gives -1; a crash or timeout still counts as ran and shows in the
    // log or as an empty image.
    shot.ran = std::system(command.c_str()) != -1;
    shot.log = ReadFile(log);
    if (fs::exists(png)) engine::LoadPng(png.string(), shot.image);
    // Kept for a look when the test fails.
    std::error_code ignored;
    fs::copy_file(png, fs::temp_directory_path() / fmt::format("kerbside-{}.png", name),
                  fs::copy_options::overwrite_existing, ignored);
    return shot;
}

// Rows of four bytes per pixel, alpha ignored; x and y must lie inside the image.
glm::vec3 PixelAt(const engine::Image& image, int x, int y) {
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                      static_cast<size_t>(x)) *
                                     4];
    return glm::vec3(p[0], p[1], p[2]) / 255.f;
}

int Area(const engine::Image& image, const Region& r) {
    return Count(image, r, [](const glm::vec3&) { return true; });
}

// Shade does not change it: (0.8, 0.4, 0.2) and (0.4, 0.2, 0.1) both give 0.75. Black gives 0
// instead of dividing by zero.
float Saturation(const glm::vec3& c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi > 0.f ? (hi - lo) / hi : 0.f;
}

}  // namespace kerbside::test
