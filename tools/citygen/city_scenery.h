#pragma once
// citygen: the decorations round each landmark, from the rooms' own pieces (trees of each season,
// lamps, benches, houses, towers, huts, palms, cacti...), placed round the plaza and behind the
// landmark and kept off the middle of the front, where the dancers stand and the hammers fly.
#include <nlohmann/json.hpp>

namespace citygen {

// The "Scenery" node's children for landmark 1..8.
nlohmann::ordered_json SceneryOf(int landmark);
// Flowers and trees round the piggy bank.
nlohmann::ordered_json PigScenery();

}  // namespace citygen
