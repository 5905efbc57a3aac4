#pragma once
// The game's sounds, each a recipe for the synthesiser. The names are the clip names the game
// plays from "Sound/".
#include <string>
#include <vector>

#include "tools/soundgen/synth.h"

namespace soundgen {

struct SoundRecipe {
    std::string name;
    Buffer (*make)(Rng& rng);
};

const std::vector<SoundRecipe>& GameSounds();

// Renders one sound the way it is shipped: faded at both ends and peaking at -6 dBFS.
Buffer Render(const SoundRecipe& recipe);

}  // namespace soundgen
