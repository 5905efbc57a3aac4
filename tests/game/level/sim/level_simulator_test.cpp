// The level simulator lives in tests/support; this unit compiles it into the game tests.
#include "game/level/sim/level_simulator.cpp"
