#pragma once
// GuideLevelBase: a tutorial script, an ordered list of steps (GuidePoint) over one sub-level's
// scene. The room view builds it with the sub-level (the factory of guide_levels.h) and drops it
// with the sub-level; while it lives the scene is in tutorial mode.
//
// How a script runs
// -----------------
// ShowGuide shows the lowest step not done yet: it finds where the step's target stands (a marker
// bus, the ambulance, the patient's countdown, the first bomb) and asks the interface to point at
// it (OpenHandGuide); the room view calls it when the level's intro ends and each time a bus has
// parked. ClickGuide takes a tap on a bus (or a spotlight that has finished, GuideClickAuto) and
// marks the first step not done that points at it, once the step's taps are complete; the hand
// goes when its own step is done. When every step is done ShowGuide ends the script: tutorial
// mode off, the hand gone, the script recorded as finished (GuideMgr), and the ambulance timer
// may start.
//
// A step whose target does not exist (an empty marker slot, a bus already gone, no ambulance, no
// bomb on this sub-level) is logged and counts as done, and the next step is shown at once: a
// script that waited for it would never end, and on an ambulance level the timer would never
// start.
#include <any>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/base/guide_point.h"
#include "game/level/scene/room_view.h"
#include "game/services/guide_mgr.h"

namespace kerbside {

class GuideLevelBase : public IGuideLevel {
public:
    GuideLevelBase(RoomView& roomView, GuideSingle id);
    // A step still on screen goes with its script (the sub-level was cleared under it).
    ~GuideLevelBase() override;
    GuideLevelBase(const GuideLevelBase&) = delete;
    GuideLevelBase& operator=(const GuideLevelBase&) = delete;

    void ShowGuide() override;
    bool CanClickGuide(const std::any& pos) const override;
    bool ClickGuide(const std::any& param, bool showNext) override;
    bool IsFinish() const override { return guideIDList.size() >= posList.size(); }

    // Where the step's target stands in the world; the ambulance, patient and bomb steps find
    // their node here and keep it as their Pos. False when the target does not exist.
    bool GetPointTR(GuidePoint& point, glm::vec3& position) const;
    // The step points at `param`: a prop step at its boxed prop kind, the others at their node.
    static bool CheckIsPoint(const GuidePoint& point, const std::any& param);
    bool IsDone(int index) const;
    // The step on screen, or nullptr.
    const GuidePoint* ShownPoint() const;

    GuideSingle guideSingleID;
    int guideID = -1;
    std::vector<int> guideIDList;
    RoomView& roomView;
    std::vector<GuidePoint> posList;

protected:
    // The level's tutorial marker `index` (LevelMono's GuideList), or nullptr.
    engine::Transform* Marker(int index) const;

private:
    void CloseShown();
    bool ended = false;
};

}  // namespace kerbside
