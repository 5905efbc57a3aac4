#pragma once
// Makes one sub-level from parameters: garages at the lot's sides, buses packed on the lot with
// headings in quarter (or eighth) turns and no overlap, then every bus that no order of departures
// would ever free is turned round or taken away, so no state of the lot is a dead end. Colours are
// shared out so each colour has about as many seats; hidden buses, barriers, belt buses and
// ambulances are added as asked; the clearing waves give the colour stages.
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "game/data/level_color.h"
#include "game/data/level_map.h"
#include "tools/leveldesigner/layout_rounds.h"

namespace kerbside::designer {

struct GenParams {
    int level = 1;
    int sub = 1;
    int small = 4;  // lot buses of 4, 6 and 10 seats
    int medium = 2;
    int large = 0;
    int colours = 3;  // distinct passenger colours (1 to 11; colour 0 is kept for the hidden look)
    float hiddenShare = 0.f;  // share of the buses of wave 2 and later shown hidden
    int garages = 0;
    int garageBuses = 3;  // buses in each garage
    int conveyorBuses = 0;
    int barriers = 0;
    int ambulances = 0;
    bool diagonal = false;      // 45° headings as well
    int guideBombs = 0;         // buses carrying a tutorial bomb
    bool barrierGuide = false;  // the bus behind the first barrier is tutorial marker 0
    float packing = 0.6f;       // 0: buses scattered; 1: each one packed against the others
};

struct Candidate {
    LevelMap map;
    LevelColor color;
    RoundsResult rounds;
};

// Nothing when the lot could not take enough of the buses asked for.
std::optional<Candidate> Generate(const GenParams& params, std::mt19937& rng);

// Level 1: the four tutorial buses (4, 6, 6 and 10 seats, markers 0 to 3), all free, whose
// passengers arrive in marker order.
Candidate TutorialLevelOne();

// A one-line description of the mechanics of a layout ("hidden 3, garage 1, barrier 2").
std::string MechanicsOf(const LevelMap& map);

}  // namespace kerbside::designer
