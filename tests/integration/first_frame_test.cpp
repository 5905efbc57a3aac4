// The first frame of a start is the splash, which hides the whole screen: the scene behind it is
// not drawn, so that frame builds only the interface's shader programs. The game keeps every
// program it linked in the data folder's shaders/, which says what a run built.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>

namespace {

namespace fs = std::filesystem;

// The names of the programs a windowed run of `frames` frames kept ("overlay", "lit", ...).
std::string KeptPrograms(int frames) {
    const fs::path dir =
        fs::temp_directory_path() / fmt::format("kerbside-first-frame-{}-{}", frames, getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string command = fmt::format(
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 60 '{}' --window 270x480 "
        "--frames {} --fixed-dt 0.02 --seed 1 --data-dir '{}' > '{}' 2>&1",
        KERBSIDE_BINARY, frames, (dir / "data").string(), (dir / "log.txt").string());
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir / "data" / "shaders", ec))
        names += entry.path().filename().string() + " ";
    fs::remove_all(dir);
    return names;
}

TEST(FirstFrame, TheSplashFrameBuildsNoneOfTheScenesPrograms) {
    const std::string first = KeptPrograms(1);
    if (first.empty()) GTEST_SKIP() << "no game window or no program binaries on this driver";
    EXPECT_NE(first.find("overlay-"), std::string::npos) << first;
    EXPECT_EQ(first.find("lit-"), std::string::npos) << first;
    EXPECT_EQ(first.find("shadow-"), std::string::npos) << first;
    // Once the splash has gone the city is drawn behind the home screen.
    const std::string later = KeptPrograms(150);
    EXPECT_NE(later.find("lit-"), std::string::npos) << later;
}

}  // namespace
