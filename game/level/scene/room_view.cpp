/*
 * Runs one room of the scene: it binds a level's data to the room's nodes, builds the views for
 * buses, people, bombs, barriers and parks, and answers lookups on them. SetData starts a level
 * through Init, ClearData strips it so the same room can take another, and Close ends the room.
 * Views are found through dictionaries keyed by their data object or transform, holding plain
 * pointers. At clearing, buses and barriers that came with the level object are dropped, while
 * pooled views move to wait lists for reuse.
 */
#include "game/level/scene/room_view.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/base/co_delegator.h"
#include "game/base/send.h"
#include "game/base/tool_mgr.h"
#include "game/level/scene/barrier_view.h"
#include "game/level/scene/bomb_view.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/cheku_view.h"
#include "game/level/scene/conveyor_view.h"
#include "game/level/scene/copter_view.h"
#include "game/level/scene/emoji_view.h"
#include "game/level/scene/level_mono.h"
#include "game/level/scene/park_view.h"
#include "game/level/scene/patient_view.h"
#include "game/level/scene/people_view.h"
#include "game/level/scene/rich_man_view.h"
#include "game/level/scene/scene_content.h"

namespace kerbside {

namespace {
// A function-local static is built on first use, so a factory can be set during start-up in
// whatever order. One factory serves all rooms.
RoomView::GuideFactory& GuideFactorySlot() {
    static RoomView::GuideFactory factory;
    return factory;
}

// The action is taken by value so that the coroutine frame owns it; a reference could dangle once
// the caller returns during the one-frame wait.
engine::Routine CallNextFrame(std::function<void()> action) {
    co_await engine::WaitFrame{};
    action();
}
}  // namespace

// A new factory takes effect at a room's next InitGuide; guides already made stay as they are.
void RoomView::SetGuideFactory(GuideFactory factory) {
    GuideFactorySlot() = std::move(factory);
}

// Drops the old guide first, so without a factory the room ends up with none. Without room data
// the sub-level falls back to 1.
void RoomView::InitGuide() {
    Guide.reset();
    const int subLv = RoomInfo ? RoomInfo->SubLv : 1;
    if (GuideFactorySlot()) Guide = GuideFactorySlot()(*this, Level, subLv);
}

// Looks up the template's fixed nodes once. The object must not be null, as its transform is taken
// at once. Missing nodes stay null, which is why later code tests them before use.
RoomView::RoomView(engine::GameObject* object, int id)
    : ItemGO(object), Trans(&object->transform()), ID(id) {
    rootTR = FindRoomNode("Root");
    copterTR = FindRoomNode("copter");
    // Rooms that reuse another building's template keep that building's background names.
    BGModelTR = FindRoomNode(fmt::format("Root/BJ_{:02d}_1", id), false);
    // Id 7 first tries "Root/BJ_07_1" without logging; a missing node is reported only if this
    // fallback fails too.
    if (!BGModelTR) BGModelTR = FindRoomNode("Root/BJ_01_1");
    bandageBGTR = FindRoomNode(fmt::format("Root/BJ_{0:02d}/BJ_{0:02d}/bandage_BJ", id), false);
    if (!bandageBGTR) bandageBGTR = FindRoomNode("Root/BJ_01/BJ_01/bandage_BJ");
    trailingTR = FindRoomNode("Root/FX/FireFliesBlue", false);
    patientTR = FindRoomNode("Mgr/CreatePointController/Patient");
    if (engine::Transform* label = FindRoomNode("Mgr/CreatePointController/Patient/txtCountdown")) {
        txtCountdown = label->gameObject().GetComponent<engine::Text>();
        // Adding the component here means txtCountdown is missing only when its node is.
        if (!txtCountdown) txtCountdown = label->gameObject().AddComponent<engine::Text>();
    }
    if (engine::Transform* bj =
            FindRoomNode("Mgr/CreatePointController/Patient/txtCountdown/BJ", false))
        bgCountdown = bj->gameObject().GetComponent<engine::MeshRenderer>();
    backRoadBG = FindRoomNode("Mgr/CreatePointController/RoadPoint/2");
    busPointTR = FindRoomNode("Mgr/CreatePointController/BusPoint");
    if (engine::Transform* rich = FindRoomNode("Mgr/RichMan")) {
        richManStore = std::make_unique<RichManView>(&rich->gameObject());
        richManView = richManStore.get();
    }
}

// Defaulted here, where the view headers are included, because owning pointers need the complete
// types to delete them.
RoomView::~RoomView() = default;

// The required flag affects only the log entry; a missing node gives null either way.
engine::Transform* RoomView::FindRoomNode(const std::string& path, bool required) const {
    engine::Transform* node = Trans ? Trans->Find(path) : nullptr;
    if (!node && required)
        engine::Log::ErrorF("RoomView: room {} has no node {}", ItemGO->Name(), path);
    return node;
}

// The type is qualified because the RoomInfo member hides it inside the class. Data and counters
// are set before Init, since steps such as InitGuide read them.
void RoomView::SetData(kerbside::RoomInfo* roomInfo, int level) {
    RoomInfo = roomInfo;
    Level = level;
    levelType = LevelType::Normal;
    BusLeaveState = ItemState::CanUse;
    PeopleMoveOrder = 0;
    PeopleMoving = 0;
    if (rootTR) rootTR->SetPosition(glm::vec3(0.f));
    if (busPointTR) busPointTR->SetLocalPosition(glm::vec3(0.f));
    ItemGO->SetActive(true);
    if (richManView) richManView->SetData(this);
    Init();
}

void RoomView::Init() {
    CreateLevelView();
    InitBus();
    InitLevelScene();
    InitBomb();
    InitPatient();
    InitPeople();
    InitRoad();
    InitPark();
    CoEmoji();
    // The copter view survives ClearData, so it is built once and used again for later levels.
    if (!copterStore && copterTR)
        copterStore = std::make_unique<CopterView>(&copterTR->gameObject(), this);
    copterView = copterStore.get();
    // The guide comes after the other set-up because its factory receives this room.
    InitGuide();
    // A bus whose way is already free shows its colour (or lights its bomb) once everything
    // stands where it belongs, one frame after set-up.
    if (hideCheck.Valid()) CoDelegator::StopCoroutine(hideCheck);
    hideCheck = CoDelegator::StartCoroutine(CallNextFrame([this] {
        // The handle is emptied first, so ClearData and Close don't try to stop a routine that has
        // already run.
        hideCheck = {};
        RefreshBusHide();
    }));
}

void RoomView::Update() {
    if (conveyorView) conveyorView->Update();
    if (richManView) richManView->Update();
}

// Undoes SetData but keeps the room, its fixed nodes and the pooled views, ready for the next
// SetData.
void RoomView::ClearData() {
    Send::SendMsg(SendType::RoomInfoClear);
    RoomInfo = nullptr;
    Level = 0;
    levelType = LevelType::Normal;
    PeopleMoveOrder = 0;
    PeopleMoving = 0;
    IsGuide = false;
    BusLeaveState = ItemState::CanUse;
    Guide.reset();
    LevelMono = nullptr;
    if (hideCheck.Valid()) {
        CoDelegator::StopCoroutine(hideCheck);
        hideCheck = {};
    }

    if (conveyorView) conveyorView->ClearData();
    // The plain pointer is dropped before the store frees the view behind it.
    conveyorView = nullptr;
    conveyorStore.reset();
    if (copterView) copterView->ClearData();
    BusTR = conveyorTR = chekuTR = barrierTR = nullptr;

    for (auto& [info, view] : peopleViewDic) {
        view->ClearData();
        peopleWaitList.push_back(view);
    }
    peopleViewDic.Clear();
    peopleCopyList.clear();

    // Authored buses and barriers of a level template belong to its level object and go with it;
    // only pooled ones are kept for reuse.
    engine::Transform* levelNode = LevelGO ? &LevelGO->transform() : nullptr;
    // With no level object, or a view without a node, this gives false and the view counts as
    // pooled.
    auto authored = [levelNode](engine::Transform* node) {
        return levelNode && node && node->IsChildOf(levelNode);
    };
    // Finds the owner by address and erases it, which deletes the view. It returns at once because
    // the erase invalidates the iterator.
    auto dropFromStore = [](auto& store, const auto* view) {
        for (auto it = store.begin(); it != store.end(); ++it)
            if (it->get() == view) {
                store.erase(it);
                return;
            }
    };
    for (auto& [info, view] : busViewDic) {
        view->ClearData();
        if (authored(view->Trans))
            dropFromStore(busViewStore, view);
        else
            busWaitList.push_back(view);
    }
    // Both maps must be emptied here, as they may still hold pointers to views just deleted from
    // the store.
    busViewDic.Clear();
    busTRDic.clear();

    for (auto& [info, view] : bombViewDic) {
        view->ClearData();
        bombWaitList.push_back(view);
    }
    bombViewDic.Clear();
    for (auto& [node, view] : barrierViewDic) {
        view->ClearData();
        if (authored(view->Trans))
            dropFromStore(barrierViewStore, view);
        else
            barrierWaitList.push_back(view);
    }
    barrierViewDic.Clear();
    for (auto& [info, view] : patientViewDic) {
        view->ClearData();
        patientWaitList.push_back(view);
    }
    patientViewDic.Clear();

    for (auto& [node, view] : chekuTRDic) view->ClearData();
    chekuTRDic.Clear();
    chekuViewStore.clear();  // garages belong to the level object, which goes below
    for (auto& [info, view] : parkViewDic) view->ClearData();
    parkViewDic.Clear();
    for (auto& emoji : emojiList) emoji->ClearData();
    if (richManView) richManView->ClearData();

    // Tweens and emoji routines stop before the level object is destroyed, since they may still be
    // working on its nodes.
    for (auto& tween : activeTweens)
        if (tween) tween->Kill();
    activeTweens.clear();
    if (coEmoji.Valid()) CoDelegator::StopCoroutine(coEmoji);
    if (coEmojiPark.Valid()) CoDelegator::StopCoroutine(coEmojiPark);
    coEmoji = {};
    coEmojiPark = {};

    // Destroyed late because the authored test above needs the level's transform to tell its own
    // nodes from pooled ones.
    if (LevelGO) engine::GameObject::Destroy(LevelGO);
    LevelGO = nullptr;
    levelMap.reset();
}

void RoomView::Close() {
    // Nothing of this room may run once it is gone.
    for (engine::RoutineHandle* routine : {&hideCheck, &coEmoji, &coEmojiPark})
        if (routine->Valid()) {
            // The loop holds pointers to the handles, so the reset reaches the members themselves.
            CoDelegator::StopCoroutine(*routine);
            *routine = {};
        }
    for (auto& tween : activeTweens)
        if (tween) tween->Kill();
    activeTweens.clear();
    // Destroys the game objects of waiting views and forgets the pointers; the view objects
    // themselves are not deleted here.
    auto destroyIdle = [](auto& list) {
        for (auto* view : list)
            if (view && view->ItemGO) engine::GameObject::Destroy(view->ItemGO);
        list.clear();
    };
    destroyIdle(busWaitList);
    destroyIdle(peopleWaitList);
    destroyIdle(bombWaitList);
    destroyIdle(barrierWaitList);
    if (ItemGO) engine::GameObject::Destroy(ItemGO);
    // With this null, the lists empty and the handles reset, a second Close does nothing.
    ItemGO = nullptr;
}

BusView* RoomView::GetBusView(const engine::Transform* node) const {
    auto it = busTRDic.find(node);
    return it == busTRDic.end() ? nullptr : it->second;
}

// The dictionary is keyed by non-const pointers, so the cast is there to match the key type.
BusView* RoomView::GetBusView(const kerbside::BusInfo* busInfo) const {
    return busViewDic.Get(const_cast<kerbside::BusInfo*>(busInfo));
}

ChekuView* RoomView::GetChekuView(const engine::Transform* node) const {
    return chekuTRDic.Get(node);
}

BarrierView* RoomView::GetBarrierView(const engine::Transform* node) const {
    return barrierViewDic.Get(node);
}

int RoomView::RoadIndex(const engine::Transform* node) const {
    // Without this test, a null node could match an empty slot in the road list.
    if (!node) return -1;
    for (size_t i = 0; i < roadList.size(); ++i)
        if (roadList[i] == node) return static_cast<int>(i);
    return -1;
}

bool RoomView::CheckRoadHit(const engine::Transform* node) const {
    return RoadIndex(node) >= 0;
}

// Returns the first VIP park met, or null if there is none.
ParkView* RoomView::GetVipParkView() const {
    for (const auto& [info, view] : parkViewDic)
        if (info && info->Type == ParkType::VIP) return view;
    return nullptr;
}

ParkView* RoomView::GetParkView(const kerbside::ParkInfo* parkInfo) const {
    return parkViewDic.Get(const_cast<kerbside::ParkInfo*>(parkInfo));
}

// Adds up the seats on offer per colour over waiting buses, ambulances excluded. Buses on the
// conveyor are set aside and join only if few others wait.
CanMoveColorList RoomView::GetCanMoveColor() const {
    CanMoveColorList out;
    // Merges by colour: 4 seats and then 6 of the same colour give one entry of 10. Colours keep
    // the order in which they were first met.
    auto add = [&out](ColorEnum color, int seats) {
        for (auto& entry : out)
            if (entry.first == color) {
                entry.second += seats;
                return;
            }
        out.emplace_back(color, seats);
    };
    int waiting = 0;
    int onBelt = 0;
    std::vector<const BusView*> belt;
    for (const auto& [info, view] : busViewDic) {
        if (view->Status != BusStatus::Wait || view->IsAmbulance()) continue;
        ++waiting;
        const ColorEnum color = info ? info->Color : view->Color;
        if (view->ConveyorView) {
            ++onBelt;
            belt.push_back(view);
            continue;
        }
        // A bus with no seats to offer adds no entry, yet it was already counted as waiting.
        if (int seats = view->GetCanMoveNum(); seats > 0) add(color, seats);
    }
    // Belt buses count only while at most two waiting buses stand off the belt. With 5 waiting and
    // 2 on the belt, 3 are off it and the belt is left out; with 4 waiting, 2 are off it and the
    // belt is added.
    if (waiting - onBelt > 2) return out;
    // The numeric value of the bus type serves as its seat count, so renumbering that enum changes
    // this result.
    for (const BusView* view : belt)
        add(view->BusInfo ? view->BusInfo->Color : view->Color, static_cast<int>(view->Type));
    return out;
}

// Sends the warning when exactly one non-VIP park is free. Other counts, zero included, send
// nothing, so this method never signals that a warning has ended.
void RoomView::CheckWarningShow() {
    if (!RoomInfo) return;
    int free = 0;
    for (const auto& park : RoomInfo->ParkList)
        if (park->Type != ParkType::VIP && park->State == ItemState::CanUse) ++free;
    if (free == 1) Send::SendMsg(SendType::WarningShow, Args(true));
}

// A room without a guide counts as finished, so the ambulance may start.
void RoomView::CheckAmbulanceStart() {
    const bool start = Guide ? Guide->IsFinish() : true;
    Send::SendMsg(SendType::ChangeAmbulanceStart, Args(start));
}

void RoomView::ClickGuide(const std::any& param, bool showNext) {
    // The ambulance state is sent again only when the guide returns true for the click.
    if (Guide && Guide->ClickGuide(param, showNext)) CheckAmbulanceStart();
}

void RoomView::ShowGuide() {
    CheckAmbulanceStart();
    if (Guide) Guide->ShowGuide();
}

void RoomView::AmbulanceCountdown(int lastTime) {
    if (txtCountdown)
        SetSceneLabel(&txtCountdown->transform(),
                      ToolMgr::GetTimeDesc(static_cast<float>(lastTime), true));
    // The backdrop blinks once a second: dark on odd seconds, light on even ones.
    if (bgCountdown)
        bgCountdown->tint = ToolMgr::HexToColor(lastTime % 2 != 0 ? "#B00200FF" : "#EE4D4BFF");
}

// The backdrop is a child node of the label, so it needs no switch of its own.
void RoomView::AmbulanceCountdownShow(bool show) {
    if (txtCountdown) txtCountdown->gameObject().SetActive(show);
}

void RoomView::RefreshColorAid() {
    for (const auto& [info, view] : busViewDic) view->RefreshColorAid();
    for (const auto& [info, view] : peopleViewDic) view->RefreshColorAid();
}

engine::Transform* RoomView::GetAmbulancePos() const {
    for (const auto& [info, view] : busViewDic)
        if (view->IsAmbulance()) return view->Trans;
    return nullptr;
}

// Gives the countdown label's transform rather than the patient node's, or null if there is no
// label.
engine::Transform* RoomView::GePatientPos() const {
    return txtCountdown ? &txtCountdown->transform() : nullptr;
}

engine::Transform* RoomView::GeBombPos() const {
    // Returns on the first pass, giving the first bomb in the dictionary; an empty one falls
    // through to null.
    for (const auto& [info, view] : bombViewDic) return view->Trans;
    return nullptr;
}

}  // namespace kerbside
