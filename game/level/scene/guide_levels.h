#pragma once
// The tutorial scripts and the levels they run on. The class names keep the numbers of the levels
// the scripts were first written for; the levels they run on are those of MakeGuideLevel:
//   level 1            GuideLevel1   four taps on the marker buses, with what each size carries
//   level 3            GuideLevel3   no steps (it is finished the first time it is shown)
//   level 12, stage 1  GuideLevel61  spotlights on the ambulance and on its patient's countdown
//   level 14, stage 1  GuideLevel63  five taps on the marker bus that must break its barrier
//   level 15, stage 1  GuideLevel31  a spotlight on the first bomb, when the stage drew one
// (The buses that carry the bomb tutorial's own bombs stand at level 31, stage 1; see RoomInfo.)
// Each runs every time its stage is built, finished before or not.
#include <memory>

#include "game/level/scene/guide_level_base.h"

namespace kerbside {

class GuideLevel1 : public GuideLevelBase {
public:
    explicit GuideLevel1(RoomView& room);
};

class GuideLevel3 : public GuideLevelBase {
public:
    explicit GuideLevel3(RoomView& room) : GuideLevelBase(room, GuideSingle::Level_3) {}
};

class GuideLevel61 : public GuideLevelBase {
public:
    explicit GuideLevel61(RoomView& room);
};

class GuideLevel63 : public GuideLevelBase {
public:
    explicit GuideLevel63(RoomView& room);
};

class GuideLevel31 : public GuideLevelBase {
public:
    explicit GuideLevel31(RoomView& room);
};

// The script of a level's stage, or none.
std::unique_ptr<IGuideLevel> MakeGuideLevel(RoomView& room, int level, int subLv);

// Installs MakeGuideLevel as the room views' tutorial factory.
void RegisterGuideLevels();

}  // namespace kerbside
