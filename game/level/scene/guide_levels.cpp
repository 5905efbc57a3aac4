/*
 * Fills each tutorial's step list and chooses the tutorial for a stage. A constructor appends its
 * steps to posList, so the order of the emplace_back calls is the order of the steps in the list;
 * a step names a target kind, a gesture, at times a marker index, and a text. RegisterGuideLevels
 * hands MakeGuideLevel to RoomView as a plain function pointer.
 */
#include "game/level/scene/guide_levels.h"

namespace kerbside {

GuideLevel1::GuideLevel1(RoomView& room) : GuideLevelBase(room, GuideSingle::Level_1) {
    posList.emplace_back(GuidePointEnum::Bus, GuideTypeEnum::Click, Marker(0),
                         "Cars can only travel in the direction of the arrow.");
    posList.emplace_back(GuidePointEnum::Bus, GuideTypeEnum::Click, Marker(1),
                         "Minibuses can carry 6 people of the same color.");
    posList.emplace_back(GuidePointEnum::Bus, GuideTypeEnum::Click, Marker(2), "");
    posList.emplace_back(GuidePointEnum::Bus, GuideTypeEnum::Click, Marker(3),
                         "Buses can carry 10 people of the same color.");
}

GuideLevel61::GuideLevel61(RoomView& room) : GuideLevelBase(room, GuideSingle::Level_61) {
    posList.emplace_back(GuidePointEnum::Ambulance, GuideTypeEnum::Focus,
                         "Move the ambulance, save the injured.");
    posList.emplace_back(GuidePointEnum::Patient, GuideTypeEnum::Focus,
                         "He needs help! Life is counting down!");
}

GuideLevel63::GuideLevel63(RoomView& room) : GuideLevelBase(room, GuideSingle::Level_63) {
    posList.emplace_back(GuidePointEnum::Bus, GuideTypeEnum::MoreClick, Marker(0),
                         "Hurry! Break obstacles, drive out!");
}

GuideLevel31::GuideLevel31(RoomView& room) : GuideLevelBase(room, GuideSingle::Level_31) {
    posList.emplace_back(GuidePointEnum::Bomb, GuideTypeEnum::Focus, "Watch out for bombs!");
}

std::unique_ptr<IGuideLevel> MakeGuideLevel(RoomView& room, int level, int subLv) {
    if (level == 1) return std::make_unique<GuideLevel1>(room);
    if (level == 3) return std::make_unique<GuideLevel3>(room);
    // Levels 1 and 3 are matched above whatever the stage, so (3, 2) still gets its script, while
    // (12, 2) ends here with null. The levels below have a script on stage 1 only.
    if (subLv != 1) return nullptr;
    if (level == 12) return std::make_unique<GuideLevel61>(room);
    if (level == 14) return std::make_unique<GuideLevel63>(room);
    if (level == 15) return std::make_unique<GuideLevel31>(room);
    return nullptr;
}

void RegisterGuideLevels() {
    RoomView::SetGuideFactory(&MakeGuideLevel);
}

}  // namespace kerbside
