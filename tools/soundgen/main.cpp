// soundgen <folder>: writes every game sound as a 16-bit mono WAV into the folder and prints
// each one's length and peak level.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "tools/soundgen/sounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int failures = 0;
    for (const soundgen::SoundRecipe& recipe : soundgen::GameSounds()) {
        soundgen::Buffer buffer = soundgen::Render(recipe);
        const std::string path = (folder / (recipe.name + ".wav")).string();
        if (!soundgen::WriteWav(path, buffer)) {
            engine::Log::ErrorF("soundgen: could not write {}", path);
            failures++;
            continue;
        }
        std::printf("%-16s %6.3f s  %5d Hz  peak %6.2f dBFS  rms %6.2f dBFS\n", recipe.name.c_str(),
                    soundgen::Seconds(buffer), buffer.rate, soundgen::PeakDb(buffer),
                    soundgen::RmsDb(buffer));
    }
    return failures == 0 ? 0 : 1;
}
