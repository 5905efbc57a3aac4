#pragma once
// The difficulty curve: what each level asks of the generator and how often a good player should
// win it without props. Difficulty climbs with the level in waves: every fifth level is a hard
// one, the level after it a breather. Mechanics arrive where the tutorials and rules put them:
// level 1's four tutorial buses, a garage at level 6, the first belt at 9, hidden buses from 8,
// the ambulance tutorial at 12:1, the barrier tutorial at 14:1, bombs (placed by the game) from
// 15, the bomb tutorial buses at 31:1; levels from 45 feed the endless pool and have three
// sub-levels each.
#include <vector>

#include "tools/leveldesigner/generator.h"

namespace kerbside::designer {

struct LevelPlan {
    int level = 1;
    int subs = 1;
    std::vector<GenParams> sub;  // one per sub-level
    double target = 0.9;         // least share of one-go wins of the whole level
    bool hard = false;
    bool breather = false;
    // The least share of wins each sub-level needs so that the level meets its target.
    double SubTarget() const;
};

LevelPlan PlanLevel(int level, int lastLevel);

// Makes a plan easier by one step (fewer colours, then fewer buses); false when it cannot.
bool Ease(GenParams& params);
// The other way: one more colour, then one more bus; false when the lot is as full as it gets.
bool Harden(GenParams& params);

}  // namespace kerbside::designer
