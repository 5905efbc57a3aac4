#include "game/level/scene/guide_level_base.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/base/message_payloads.h"
#include "game/base/send.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/level_mono.h"

namespace kerbside {

GuideLevelBase::GuideLevelBase(RoomView& room, GuideSingle id) : guideSingleID(id), roomView(room) {
    roomView.ChangeIsGuide(true);
    guideID = -1;
}

GuideLevelBase::~GuideLevelBase() {
    CloseShown();
}

engine::Transform* GuideLevelBase::Marker(int index) const {
    const LevelMono* mono = roomView.LevelMono;
    if (!mono || index < 0 || index >= static_cast<int>(mono->GuideList.size())) return nullptr;
    return mono->GuideList[static_cast<size_t>(index)];
}

bool GuideLevelBase::IsDone(int index) const {
    return std::find(guideIDList.begin(), guideIDList.end(), index) != guideIDList.end();
}

const GuidePoint* GuideLevelBase::ShownPoint() const {
    if (guideID < 0 || guideID >= static_cast<int>(posList.size())) return nullptr;
    return &posList[static_cast<size_t>(guideID)];
}

void GuideLevelBase::CloseShown() {
    if (guideID < 0) return;
    guideID = -1;
    GuideMgr::Instance().GuideUse = false;
    Send::SendMsg(SendType::CloseGuide);
}

void GuideLevelBase::ShowGuide() {
    // A game without an interface (the designer, the benchmarks) shows no step: the script is
    // over at once, as if it had been played.
    if (Send::HandlerCount(SendType::OpenHandGuide) == 0)
        for (int i = 0; i < static_cast<int>(posList.size()); ++i)
            if (!IsDone(i)) guideIDList.push_back(i);
    while (!IsFinish()) {
        int next = 0;
        while (IsDone(next)) ++next;
        GuidePoint& point = posList[static_cast<size_t>(next)];
        glm::vec3 position(0.f);
        if (!GetPointTR(point, position)) {
            // Nothing to point at: the step cannot be taken, so it counts as taken.
            engine::Log::WarningF(
                "GuideLevel {}: step {} has no target on level {} (it counts as done)",
                static_cast<int>(guideSingleID), next, roomView.Level);
            if (guideID == next) CloseShown();
            guideIDList.push_back(next);
            continue;
        }
        // The step on screen already (a bus parked while it shows): a spotlight keeps running.
        if (guideID == next) return;
        guideID = next;
        GuideMgr::Instance().GuideUse = true;
        Send::SendMsg(SendType::OpenHandGuide, Args(GuideHand{point, position}));
        return;
    }
    roomView.ChangeIsGuide(false);
    CloseShown();
    if (ended) return;
    ended = true;
    GuideMgr::Instance().UpgradeSingle(static_cast<int>(guideSingleID));
    // The tutorial is over: an ambulance level's timer may start now.
    roomView.CheckAmbulanceStart();
}

bool GuideLevelBase::GetPointTR(GuidePoint& point, glm::vec3& position) const {
    switch (point.Type) {
        case GuidePointEnum::Prop:
            // The interface knows where the prop's button is.
            return true;
        case GuidePointEnum::Ambulance:
            point.Pos = roomView.GetAmbulancePos();
            break;
        case GuidePointEnum::Patient:
            point.Pos = roomView.GePatientPos();
            break;
        case GuidePointEnum::Bomb:
            point.Pos = roomView.GeBombPos();
            break;
        case GuidePointEnum::Bus:
            // A marker bus that no longer waits on the lot (lifted away by the helicopter, say)
            // is no target any more.
            if (const BusView* bus = roomView.GetBusView(point.Pos);
                bus && bus->Status != BusStatus::Wait)
                return false;
            break;
    }
    if (!point.Pos || !point.Pos->gameObject().ActiveInHierarchy()) return false;
    position = point.Pos->Position();
    return true;
}

bool GuideLevelBase::CheckIsPoint(const GuidePoint& point, const std::any& param) {
    if (point.Type == GuidePointEnum::Prop) {
        if (const int* v = std::any_cast<int>(&param))
            return *v == static_cast<int>(point.PropType);
        if (const auto* v = std::any_cast<PropTypeEnum>(&param)) return *v == point.PropType;
        return false;
    }
    const auto* node = std::any_cast<engine::Transform*>(&param);
    return node && *node && *node == point.Pos;
}

bool GuideLevelBase::CanClickGuide(const std::any& pos) const {
    const GuidePoint* shown = ShownPoint();
    return shown && CheckIsPoint(*shown, pos);
}

bool GuideLevelBase::ClickGuide(const std::any& param, bool showNext) {
    for (size_t i = 0; i < posList.size(); ++i) {
        const int index = static_cast<int>(i);
        if (IsDone(index) || !CheckIsPoint(posList[i], param) || !posList[i].ClickFinish())
            continue;
        guideIDList.push_back(index);
        if (index == guideID) CloseShown();
        if (showNext) ShowGuide();
        return true;
    }
    return false;
}

}  // namespace kerbside
