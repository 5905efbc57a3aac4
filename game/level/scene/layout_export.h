#pragma once
// The layout export of the level designer: it walks a sub-level built in the scene (buses,
// conveyor and garage buses, barriers), plays out which buses can leave in which order, and
// gives the two level files normal play reads: the layout (positions, colours, sizes, hidden
// flags, tutorial markers, clearing waves) and the colour stages of the passenger queue.
//
// Waves: in wave 0 every waiting lot or garage bus whose way out is free leaves; then wave 1
// with what those uncovered, and so on. A wave that frees nothing is a dead end. The buses left
// at the end (the conveyor's, or those behind a dead end) form one last wave. Each wave adds one
// colour stage: its colours in the order met, with the seats of each colour.
//
// The export uses the scene up: every freed bus is hidden and the barriers are hidden so that
// they do not block the play-out. Build the sub-level again to play it.
#include <string>
#include <vector>

#include "game/data/level_color.h"
#include "game/data/level_map.h"

namespace kerbside {

class RoomView;

struct LayoutExport {
    LevelMap map;
    LevelColor color;
    int rounds = 0;        // waves played out, the last (left-over) wave not counted
    bool deadEnd = false;  // a wave freed nothing while lot buses remained
};

// Exports the room view's current sub-level under the given level and sub-level numbers.
LayoutExport ExportLevelLayout(RoomView& room, int level, int subLevel);

// Writes "LevelMap_{level}_{sub}.txt" and "LevelColor_{level}_{sub}.txt" into `folder` (created
// when missing). False, with a logged error, when a file cannot be written.
bool WriteLevelLayout(const LayoutExport& layout, const std::string& folder);

}  // namespace kerbside
