#pragma once
// Every layout of the endless pool built in the real level scene at each turn its endless passes
// play it at (a quarter turn per pass; belt layouts only unturned), and checked against the car
// park with the game's own check (CheckLotOnCarPark): on the paving, clear of roads and spots,
// and every bus with a road ahead.
#include <string>
#include <vector>

namespace kerbside::designer {

struct TurnCheck {
    int built = 0;                    // turned lots built and checked
    std::vector<std::string> faults;  // "L-S at D°: what is wrong"
};

// The pool is levels 45 to `lastLevel` - 1, sub-levels 1 to 3, of the resources folder `res`.
TurnCheck CheckEndlessTurns(const std::string& res, int lastLevel);

}  // namespace kerbside::designer
