// The passenger queue of the room view: the drawn part of the queue (at most LIST_MAX figures),
// boarding steps, VIP boarding, the sort shuffle and the emoji rounds.
//
// Queue geometry, from the three anchors under "PeopleCreatePoint": [0] where new passengers
// appear, [1] the corner, [2] the head (slot 0). Slots 0..HORIZ_NUM run from the head towards
// +x, PEOPLE_SPACE apart (slot HORIZ_NUM is the corner); later slots run from the corner
// towards +z. A passenger on the vertical part turns at the corner on its way down the line.
//
// One boarding step sends at most the head to its bus and moves everyone behind it up one slot;
// the passenger who arrives in slot 0 with a bus already given asks for the next step when its
// walk ends, and the model asks for one whenever a bus has parked.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/transform.h"
#include "game/base/co_delegator.h"
#include "game/base/object_pool.h"
#include "game/base/send.h"
#include "game/base/tool_mgr.h"
#include "game/level/model/bus_info.h"
#include "game/level/model/park_info.h"
#include "game/level/model/people_info.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/emoji_view.h"
#include "game/level/scene/park_view.h"
#include "game/level/scene/people_view.h"
#include "game/level/scene/room_view.h"

namespace kerbside {

namespace {

constexpr int SPAWN_POINT = 0;
constexpr int CORNER_POINT = 1;
// The highest anchor index, so the test "size() <= HEAD_POINT" used below means that at least one
// of the three anchors is missing.
constexpr int HEAD_POINT = 2;
// Slot heights compare with a little slack: a walk ends on its point, but floats are floats.
constexpr float ON_LINE_SLACK = 1e-3f;

// The time a figure needs to walk one queue spacing, times its place among the newcomers. They
// start from the same point, so order 0 leaves at once and order 3 leaves after three spacings'
// walking time, which keeps them one spacing apart.
float StreamDelay(int order) {
    return static_cast<float>(order) * RoomView::PEOPLE_SPACE / PeopleView::SPEED;
}

// Runs until it is stopped and holds a raw room pointer, so the room must outlive it.
engine::Routine QueueEmojiRounds(RoomView* room) {
    ToolMgr& tool = ToolMgr::Instance();
    while (true) {
        // Waiting comes first in the loop, so every "continue" below still passes through a pause
        // and the loop can't spin.
        co_await engine::WaitSeconds{RoomView::EMOJI_TIME};
        // Skips about half of the rounds. The empty test also keeps the random index below from
        // being drawn from an empty range.
        if (tool.CosmeticRange(0, 100) < 50 || room->peopleCopyList.empty()) continue;
        const int count = tool.CosmeticRangeWithMax(1, 2);
        // Limits the pick to the front of the queue, where passengers have figures; those past
        // LIST_MAX are normally not drawn yet.
        const int drawn =
            std::min(static_cast<int>(room->peopleCopyList.size()), RoomView::LIST_MAX);
        // Each pick is independent, so with a count of two the same passenger can be chosen twice.
        for (int i = 0; i < count; ++i) {
            PeopleInfo* info =
                room->peopleCopyList[static_cast<size_t>(tool.CosmeticRange(0, drawn))];
            PeopleView* view = room->peopleViewDic.Get(info);
            if (!view) continue;
            const glm::vec3 p = view->Trans->Position();
            room->ShowEmoji(tool.CosmeticRange(0, 2) == 0 ? EmojiType::Think : EmojiType::Angry,
                            {p.x, 2.5f, p.z});
        }
    }
}

engine::Routine ParkEmojiRounds(RoomView* room) {
    ToolMgr& tool = ToolMgr::Instance();
    while (true) {
        co_await engine::WaitSeconds{RoomView::EMOJI_TIME};
        for (auto& [park, view] : room->parkViewDic) {
            if (!park || !park->BusInfo || park->BusInfo->seatNum <= 0 || !view || !view->Trans)
                continue;
            // A roll of 70 or more goes on, so about three in ten of the eligible spots show an
            // emoji in a round.
            if (tool.CosmeticRange(0, 100) < 70) continue;
            // High above the front half of the parked bus, where the camera sees it over the bus.
            const glm::vec3 at = view->Trans->Position();
            // TempEmoji is borrowed, since emojiList owns the view, and it becomes null when
            // ShowEmoji can't get a prefab.
            view->TempEmoji = room->ShowEmoji(
                tool.CosmeticRange(0, 2) == 0 ? EmojiType::Happy2 : EmojiType::Laugh2,
                {at.x + 0.3f, 4.f, at.z - 2.4f});
        }
    }
}

}  // namespace

// Copies the whole model queue but draws just its first LIST_MAX passengers; the rest get figures
// from MoveOnIndex as they move up. The copy is appended to, so peopleCopyList has to be empty
// beforehand. Without the three anchors nothing is copied.
void RoomView::InitPeople() {
    peoplePointList.clear();
    if (Trans)
        if (engine::Transform* points = Trans->Find("Mgr/CreatePointController/PeopleCreatePoint"))
            for (engine::Transform* child : points->Children()) peoplePointList.push_back(child);
    if (peoplePointList.size() <= HEAD_POINT) {
        engine::Log::Error(
            "RoomView: the room has fewer than three queue anchors under PeopleCreatePoint");
        return;
    }
    if (!RoomInfo) return;
    int k = 0;
    for (PeopleInfo* info : RoomInfo->PeopleList) {
        peopleCopyList.push_back(info);
        if (k < LIST_MAX) {
            PeopleView* view = CreatePeopleView(info);
            if (view) {
                view->Index = k;
                view->DOPath(PeoplePathCreate(k, view), StreamDelay(k), nullptr);
            }
        }
        ++k;
    }
}

// Takes the figure that has waited longest in peopleWaitList, where BusCompleteView puts finished
// ones, before asking the pool for a new one. peopleViewStore owns the figures, while the
// dictionary and the wait list hold raw pointers. Returns null when the anchors or the prefab are
// missing.
PeopleView* RoomView::CreatePeopleView(PeopleInfo* info) {
    if (peoplePointList.size() <= HEAD_POINT) return nullptr;
    PeopleView* view = nullptr;
    if (!peopleWaitList.empty()) {
        view = peopleWaitList.front();
        peopleWaitList.erase(peopleWaitList.begin());
    } else {
        engine::GameObject* object = ObjectPool::Instance().Get("People", "man");
        if (!object) return nullptr;
        peopleViewStore.push_back(std::make_unique<PeopleView>(object));
        view = peopleViewStore.back().get();
    }
    peopleViewDic.Set(info, view);
    view->SetData(info, peoplePointList[SPAWN_POINT]->Position(), this);
    return view;
}

// Builds the walk from where the figure stands now to its slot. The anchors must exist, as they
// are indexed without a test.
std::vector<glm::vec3> RoomView::PeoplePathCreate(int slot, PeopleView* view) {
    const glm::vec3 head = peoplePointList[HEAD_POINT]->Position();
    const glm::vec3 corner = peoplePointList[CORNER_POINT]->Position();
    const glm::vec3 at = view->Trans->Position();
    const glm::vec3 onLine = head + glm::vec3(PEOPLE_SPACE * static_cast<float>(slot), 0.f, 0.f);
    std::vector<glm::vec3> points;
    points.reserve(3);  // one allocation for the whole walk
    points.push_back(at);
    // Already on the horizontal part, so the walk is one straight leg along it.
    if (at.z <= head.z + ON_LINE_SLACK) {
        points.push_back(onLine);
    } else if (slot <= HORIZ_NUM) {
        // Still on the vertical part but bound for the horizontal one: without the corner point
        // the figure would cut diagonally across the bend.
        points.push_back(corner);
        points.push_back(onLine);
    } else {
        // The slot is on the vertical part as well, so the walk doesn't bend. Slot HORIZ_NUM + 2,
        // for example, lies two spacings past the corner in +z.
        points.push_back(corner +
                         glm::vec3(0.f, 0.f, PEOPLE_SPACE * static_cast<float>(slot - HORIZ_NUM)));
    }
    return points;
}

// Returns 1 if it had to create a figure and 0 otherwise. Callers add this to newIndex, so
// existing figures start at once, while the first newcomer of a step has delay 0 and the second
// waits for one spacing.
int RoomView::MoveOnIndex(int slot, PeopleInfo* info, int newIndex) {
    if (PeopleView* view = peopleViewDic.Get(info)) {
        view->Index = slot;
        view->DOPath(PeoplePathCreate(slot, view), 0.f, nullptr);
        return 0;
    }
    PeopleView* view = CreatePeopleView(info);
    if (!view) return 0;
    view->Index = slot;
    view->DOPath(PeoplePathCreate(slot, view), StreamDelay(newIndex), nullptr);
    return 1;
}

// An empty result means the passenger can't board now: the figure, the bus view, an anchor or the
// seat is missing. Callers must test for it before calling GetOnBus.
std::vector<glm::vec3> RoomView::GetOnBusPath(PeopleInfo* info) {
    PeopleView* view = peopleViewDic.Get(info);
    BusInfo* bus = info ? info->InBusInfo : nullptr;
    BusView* busView = bus ? GetBusView(bus) : nullptr;
    if (!view || !busView || peoplePointList.size() <= HEAD_POINT) return {};
    ParkView* park = bus->ParkInfo ? GetParkView(bus->ParkInfo) : nullptr;
    // Falls back on the spot the bus view is heading for when the model's bus has no spot, or that
    // spot has no view.
    if (!park) park = busView->TargetPark;
    // A passenger who is not in PeopleSeatDic ends up with seat 0.
    int seatNo = 0;
    for (const auto& [p, seat] : bus->PeopleSeatDic)
        if (p == info) seatNo = seat;
    const glm::vec3 seat = busView->GetSeatPoint(seatNo);
    // A non-finite x is how a seat that doesn't exist is recognised; letting it through would put
    // a non-finite point into the walk.
    if (!std::isfinite(seat.x)) {
        engine::Log::ErrorF("RoomView: bus {} has no seat {}", bus->ID, seatNo);
        return {};
    }
    const glm::vec3 head = peoplePointList[HEAD_POINT]->Position();
    const glm::vec3 at = view->Trans->Position();
    std::vector<glm::vec3> points;
    points.reserve(6);  // one allocation for the whole walk
    points.push_back(at);
    // A figure that has already turned the corner must not be sent back to it.
    if (at.z > head.z + ON_LINE_SLACK) points.push_back(peoplePointList[CORNER_POINT]->Position());
    points.push_back(head);
    // Steps two units out of the line in -z before heading for the bus, so the figure doesn't turn
    // off inside the queue.
    points.push_back(head - glm::vec3(0.f, 0.f, 2.f));
    if (park && park->PointStart) {
        const glm::vec3 start = park->PointStart->Position();
        // Takes x from the seat and the rest from the spot's start point, so the last leg runs at
        // constant x. With a seat at (3, 1, -5) and a start at (2, 0, -2), the figure passes (3,
        // 0, -2) first.
        points.push_back({seat.x, start.y, start.z});
    }
    points.push_back(seat);
    return points;
}

void RoomView::GetOnTheBusViewNew() {
    int newIndex = 0;
    bool sent = false;
    // One more than LIST_MAX, because the head leaves: entries 1 to LIST_MAX move to slots 0 to
    // LIST_MAX - 1, and the last of them is normally the newly drawn one.
    const size_t last = std::min(peopleCopyList.size(), static_cast<size_t>(LIST_MAX) + 1);
    for (size_t i = 0; i < last; ++i) {
        PeopleInfo* info = peopleCopyList[i];
        if (i == 0) {
            PeopleView* view = peopleViewDic.Get(info);
            BusView* bus = info->InBusInfo ? GetBusView(info->InBusInfo) : nullptr;
            // If the head can't board, the break ends the whole step and nobody moves up. This
            // happens when it has no bus, the bus is not in its spot yet, or the figure is still
            // walking.
            if (!bus || !bus->CheckInPark() || (view && view->IsMoving)) break;
            if (!view) view = CreatePeopleView(info);
            std::vector<glm::vec3> path = view ? GetOnBusPath(info) : std::vector<glm::vec3>{};
            if (path.empty()) break;
            // PeopleMoveOrder is lowered again by the callback; PeopleMoving is raised along with
            // it, but the callback leaves it alone.
            view->GetOnBus(std::move(path), 0.f, [this] { PeopleMoveOrder -= 1; });
            sent = true;
            PeopleMoveOrder += 1;
            PeopleMoving += 1;
        } else {
            newIndex += MoveOnIndex(static_cast<int>(i) - 1, info, newIndex);
        }
    }
    // Removed after the loop, because "i - 1" is the right slot just as long as the head still
    // occupies entry 0.
    if (sent) peopleCopyList.erase(peopleCopyList.begin());
    // A step that sends somebody raises PeopleMoving, so the end of the game is normally not
    // checked while passengers are on their way.
    if (PeopleMoving <= 0) Send::SendMsg(SendType::CheckGameOver);
    // CoEmojiPark restarts the coroutine, and so its wait. Calling it on each boarding step could
    // keep postponing the emojis, hence the test for one already running.
    if (!coEmojiPark.Valid() || !CoDelegator::IsRunning(coEmojiPark)) CoEmojiPark();
}

// Looks through the whole queue, since passengers of a VIP bus can stand anywhere in it, even
// beyond the drawn part. Several can leave in one call, unlike the ordinary step, which sends at
// most the head.
void RoomView::GetOnVipBusViewNew() {
    int index = 0;
    int newIndex = 0;
    std::vector<PeopleInfo*> sent;
    for (PeopleInfo* info : peopleCopyList) {
        BusInfo* bus = info->InBusInfo;
        const bool toVip = bus && bus->ParkInfo && bus->ParkInfo->Type == ParkType::VIP;
        if (!toVip) {
            // index counts the ordinary passengers, not list positions, so the gaps close: with A,
            // V, B and V boarding, A gets slot 0 and B slot 1. Past LIST_MAX the loop goes on,
            // because a VIP passenger may still follow.
            if (index >= LIST_MAX) continue;
            newIndex += MoveOnIndex(index, info, newIndex);
            ++index;
            continue;
        }
        BusView* busView = GetBusView(bus);
        // A passenger of a VIP bus that is still in the air stays where it is for now.
        if (!busView || !busView->CheckInPark()) continue;
        PeopleView* view = peopleViewDic.Get(info);
        float delay = 0.f;
        if (view) {
            // Still walking, so it stays in the list and can be sent by a later call.
            if (view->IsMoving) continue;
        } else {
            view = CreatePeopleView(info);
            if (!view) continue;
            // Shares newIndex with the queue's own newcomers, because both kinds start from the
            // same spawn point and would otherwise overlap.
            delay = StreamDelay(newIndex);
            ++newIndex;
        }
        std::vector<glm::vec3> path = GetOnBusPath(info);
        if (path.empty()) continue;
        view->GetOnBus(std::move(path), delay, [this] { PeopleMoveOrder -= 1; });
        sent.push_back(info);
        PeopleMoveOrder += 1;
        PeopleMoving += 1;
    }
    // Removed in one go after the loop; erasing inside it would invalidate the iterator of the
    // range-for.
    std::erase_if(peopleCopyList, [&sent](PeopleInfo* p) {
        return std::find(sent.begin(), sent.end(), p) != sent.end();
    });
}

void RoomView::BusCompleteView(BusInfo* busInfo, const std::vector<PeopleInfo*>& people) {
    // Lets BusLeave pick the next full bus, as it returns at once while the state is InUse. It is
    // reset even if the bus has no view, so departures can't stall on that.
    BusLeaveState = ItemState::CanUse;
    if (BusView* bus = GetBusView(busInfo)) bus->Complete();
    for (PeopleInfo* info : people) {
        PeopleView* view = peopleViewDic.Get(info);
        if (!view) continue;
        view->Complete();
        // The passenger's entry goes before the figure joins the wait list; otherwise a reused
        // figure would be found under two passengers.
        peopleViewDic.Remove(info);
        peopleWaitList.push_back(view);
    }
}

// Just the first waiting figure gets true, so one of them can act for the group.
void RoomView::UseSortView() {
    bool first = true;
    for (auto& [info, view] : peopleViewDic) {
        if (view->Stage != PeopleStage::Wait) continue;
        view->UseSortView(first);
        first = false;
    }
    // first is still true when no figure was waiting; SortEnd is then sent from here, as there is
    // no animation to wait for.
    if (first) Send::SendMsg(SendType::SortEnd);
}

void RoomView::CoEmoji() {
    // Stopping the previous coroutine keeps this room to one queue emoji loop, however often this
    // is called.
    if (coEmoji.Valid()) CoDelegator::StopCoroutine(coEmoji);
    coEmoji = CoDelegator::StartCoroutine(QueueEmojiRounds(this), "RoomEmoji");
}

void RoomView::CoEmojiPark() {
    if (coEmojiPark.Valid()) CoDelegator::StopCoroutine(coEmojiPark);
    coEmojiPark = CoDelegator::StartCoroutine(ParkEmojiRounds(this), "RoomEmojiPark");
}

// Reuses an idle emoji of the same type and adds a new one when there is none, so emojiList grows
// to the largest number shown at once. The list keeps ownership; the result is null if the pool
// has no object for the type.
EmojiView* RoomView::ShowEmoji(EmojiType type, const glm::vec3& point) {
    EmojiView* emoji = nullptr;
    for (auto& e : emojiList)
        if (e->Type == type && e->State == ItemState::CanUse) {
            emoji = e.get();
            break;
        }
    if (!emoji) {
        engine::GameObject* object =
            ObjectPool::Instance().Get("Particle", std::string("Emoji_") + EmojiTypeName(type));
        if (!object) return nullptr;
        emojiList.push_back(std::make_unique<EmojiView>(object, type));
        emoji = emojiList.back().get();
    }
    emoji->UseShow(point);
    return emoji;
}

// Gives null for a passenger without a figure, such as one too far back in the queue to be drawn.
engine::Transform* RoomView::GetGuidePoint(PeopleInfo* info) const {
    PeopleView* view = peopleViewDic.Get(info);
    return view ? view->Trans : nullptr;
}

}  // namespace kerbside
