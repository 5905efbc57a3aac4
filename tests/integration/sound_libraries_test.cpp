// SDL_mixer and the decoders only it needs are no part of the game's start: a headless run never
// loads them, and a game with a window loads them once, when its sound device opens. The dynamic
// loader's own account (LD_DEBUG=files) says which libraries a run brought in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fmt/format.h>

namespace {

namespace fs = std::filesystem;

// The loader's lines of one run of the game.
std::string LoaderLines(const std::string& name, const std::string& env, const std::string& args) {
    const fs::path dir =
        fs::temp_directory_path() / fmt::format("kerbside-libs-{}-{}", name, getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path log = dir / "loader.txt";
    const std::string command = fmt::format(
        "{} LD_DEBUG=files timeout 60 '{}' {} --frames 3 --fixed-dt 0.02 --seed 1 "
        "--data-dir '{}' > '{}' 2>&1",
        env, KERBSIDE_BINARY, args, (dir / "data").string(), log.string());
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    fs::remove_all(dir);
    return text;
}

bool Loaded(const std::string& lines, const std::string& library) {
    return lines.find("file=" + library) != std::string::npos;
}

TEST(SoundLibraries, AHeadlessRunNeverLoadsTheMixer) {
    const std::string lines = LoaderLines("headless", "", "--headless");
    ASSERT_TRUE(Loaded(lines, "libSDL2-2.0.so.0")) << "the loader's account is there";
    EXPECT_FALSE(Loaded(lines, "libSDL2_mixer")) << lines;
    EXPECT_FALSE(Loaded(lines, "libfluidsynth"));
}

TEST(SoundLibraries, AWindowLoadsTheMixerWithItsSoundDevice) {
    const std::string lines = LoaderLines(
        "window", "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy", "--window 270x480");
    if (lines.find("running headless") != std::string::npos) GTEST_SKIP() << "no game window";
    EXPECT_TRUE(Loaded(lines, "libSDL2_mixer"));
    // Loaded after start-up: the libraries the binary needs come first, the mixer later.
    EXPECT_LT(lines.find("file=libSDL2_ttf"), lines.find("file=libSDL2_mixer"));
}

}  // namespace
