// The scene double lives in tests/support; this unit compiles it into the game tests.
#include "tests/support/scene_double.cpp"
