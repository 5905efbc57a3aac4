/*
 * Turns broadcast messages into calls on one current room view and decides which view that is. A
 * static table pairs each message with a small handler, and InitMsg wraps every entry in a
 * callback that looks up the current view at delivery time. Entering a room goes from InitRoom to
 * CreateView, which reuses or builds the view of the level's building, closes the previous one and
 * fills the chosen one with level data. InitMsg and ClearMsg must agree on the owner and tag of
 * each callback, since those are what they have in common.
 */
#include "game/level/scene/room_view_mgr.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "game/base/object_pool.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/guide_levels.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/scene_content.h"
#include "game/meta/building_mgr.h"

namespace kerbside {

namespace {
constexpr const char* MATERIAL_FOLDER = "Material/Bus+Man";

// Every message the scene hears, with what it does on the current room view.
struct Route {
    SendType type;
    // A plain function pointer: the handlers capture nothing and get the room as an argument, so
    // the table can stay constant while rooms come and go.
    void (*handle)(RoomView& room, const MsgArgs& a);
};

// The index and type in each MsgArg must match the order and types the sender packs for that
// message. A new message needs just an entry here, because InitMsg and ClearMsg both walk this
// table.
const Route ROUTES[] = {
    {SendType::RoomViewClear, [](RoomView& r, const MsgArgs&) { r.ClearData(); }},
    {SendType::ClickBus,
     [](RoomView& r, const MsgArgs& a) { r.ClickBus(MsgArg<engine::Transform*>(a, 0)); }},
    {SendType::BusMoveView,
     [](RoomView& r, const MsgArgs& a) { r.BusStartMove(MsgArg<ParkInfo*>(a, 0)); }},
    {SendType::AmbulanceMoveView,
     [](RoomView& r, const MsgArgs& a) { r.AmbulanceStartMove(MsgArg<PatientInfo*>(a, 0)); }},
    {SendType::AmbulanceBindPatient,
     [](RoomView& r, const MsgArgs& a) { r.AmbulanceBindPatient(MsgArg<PatientInfo*>(a, 0)); }},
    {SendType::GetOnTheBusView, [](RoomView& r, const MsgArgs&) { r.GetOnTheBusViewNew(); }},
    {SendType::GetOnVipBusView, [](RoomView& r, const MsgArgs&) { r.GetOnVipBusViewNew(); }},
    {SendType::BusCompleteView,
     [](RoomView& r, const MsgArgs& a) {
         r.BusCompleteView(MsgArg<BusInfo*>(a, 0), MsgArg<std::vector<PeopleInfo*>>(a, 1));
     }},
    {SendType::CopterFlyView,
     [](RoomView& r, const MsgArgs& a) { r.CopterFlyView(MsgArg<BusInfo*>(a, 0)); }},
    {SendType::ParkRefeshView,
     [](RoomView& r, const MsgArgs& a) {
         r.ParkRefeshView(MsgArg<ParkInfo*>(a, 0), MsgArg<bool>(a, 1));
     }},
    {SendType::RefreshBusHide, [](RoomView& r, const MsgArgs&) { r.RefreshBusHide(); }},
    {SendType::UseRefeshView, [](RoomView& r, const MsgArgs&) { r.UseRefeshView(); }},
    {SendType::UseSortView, [](RoomView& r, const MsgArgs&) { r.UseSortView(); }},
    {SendType::SubLvPass, [](RoomView& r, const MsgArgs&) { r.SubLvPass(); }},
    {SendType::ParkNoFind,
     [](RoomView& r, const MsgArgs& a) { r.ParkNoFind(MsgArg<BusInfo*>(a, 0)); }},
    {SendType::ShowGuide, [](RoomView& r, const MsgArgs&) { r.ShowGuide(); }},
    {SendType::RichManStart, [](RoomView& r, const MsgArgs&) { r.RichManStart(); }},
    {SendType::RichManLeave, [](RoomView& r, const MsgArgs&) { r.RichManLeave(); }},
    {SendType::BombExplode,
     [](RoomView& r, const MsgArgs& a) { r.BombExplode(MsgArg<BombInfo*>(a, 0)); }},
    {SendType::BombCountdown,
     [](RoomView& r, const MsgArgs& a) {
         r.BombCountdown(MsgArg<BombInfo*>(a, 0), MsgArg<int>(a, 1));
     }},
    {SendType::BusRecoverView,
     [](RoomView& r, const MsgArgs& a) { r.BusRecoverView(MsgArg<BusInfo*>(a, 0)); }},
    {SendType::GuideClickAuto,
     [](RoomView& r, const MsgArgs& a) { r.ClickGuide(a.empty() ? std::any() : a[0], true); }},
    {SendType::AmbulanceCountdown,
     [](RoomView& r, const MsgArgs& a) { r.AmbulanceCountdown(MsgArg<int>(a, 0)); }},
    {SendType::AmbulanceCountdownShow,
     [](RoomView& r, const MsgArgs& a) { r.AmbulanceCountdownShow(MsgArg<bool>(a, 0)); }},
    {SendType::ColorAidChange, [](RoomView& r, const MsgArgs&) { r.RefreshColorAid(); }},
    {SendType::PatientAliveView,
     [](RoomView& r, const MsgArgs& a) { r.PatientAliveView(MsgArg<bool>(a, 0)); }},
};

// Registration and removal must use this same tag; the table's messages use their own SendType
// value instead.
constexpr int ENTER_ROOM_TAG = 0;
}  // namespace

void RoomViewMgr::Init() {
    RegisterSceneContent();
    RegisterGuideLevels();
    InitMsg();
    LoadedMaterial();
    RoomMgr::Instance().SetCanMoveColorSource([this] { return GetCanMoveColor(); });
}

// Undoes the message registration and drops both hooks, including the colour source, whose lambda
// holds this manager's pointer. Init can run again afterwards, because ClearMsg resets the flag
// that InitMsg tests.
void RoomViewMgr::Clear() {
    ClearMsg();
    RoomView::SetGuideFactory(nullptr);
    RoomMgr::Instance().SetCanMoveColorSource(nullptr);
}

void RoomViewMgr::InitMsg() {
    // A second call without ClearMsg in between does nothing, so no handler is registered twice.
    if (msgRegistered) return;
    msgRegistered = true;
    // Kept out of the table because it must work with no current room: the table's wrapper drops a
    // message in that state, and then the first room could never be built.
    Send::RegisterMsg(
        SendType::EnterRoomView,
        BroadcastCallBack(this, ENTER_ROOM_TAG, [this](const MsgArgs&) { InitRoom(); }));
    for (const Route& route : ROUTES) {
        // Copies the function pointer, so the stored callback keeps no reference to the loop
        // variable.
        auto handle = route.handle;
        Send::RegisterMsg(route.type, BroadcastCallBack(this, static_cast<int>(route.type),
                                                        [this, handle](const MsgArgs& a) {
                                                            // Tested on each delivery, not at registration, so
                                                            // one registration serves every later room.
                                                            if (currentRoomView)
                                                                handle(*currentRoomView, a);
                                                        }));
    }
}

void RoomViewMgr::ClearMsg() {
    if (!msgRegistered) return;
    msgRegistered = false;
    // The function is null here; owner and tag alone tell which callback is meant.
    Send::UnregisterMsg(SendType::EnterRoomView, BroadcastCallBack(this, ENTER_ROOM_TAG, nullptr));
    for (const Route& route : ROUTES)
        Send::UnregisterMsg(route.type,
                            BroadcastCallBack(this, static_cast<int>(route.type), nullptr));
}

void RoomViewMgr::Update() {
    if (currentRoomView) currentRoomView->Update();
}

void RoomViewMgr::InitRoom() {
    RoomInfo* room = RoomMgr::Instance().GetCurRoom();
    if (!room) {
        engine::Log::Error("no exist CurRoom!");
        return;
    }
    // The model's own level number: the stored level in normal play, and the level a developer
    // entry asked for.
    if (RoomView* view = CreateView(room, room->Level)) currentRoomView = view;
}

// Both failure returns come before the old room is touched, so a level without a building or a
// prefab that can't be obtained leaves the current scene standing. The caller has to store the
// result, as InitRoom does.
RoomView* RoomViewMgr::CreateView(kerbside::RoomInfo* roomInfo, int level) {
    const RefBuilding* building = BuildingMgr::GetRefBuildingByLv(level);
    if (!building) {
        engine::Log::ErrorF(
            "RoomViewMgr: level {} belongs to no building; the scene stays as it is", level);
        return nullptr;
    }
    // Views are filed by building, not by level, so two levels of one building share a view and
    // just get new data through SetData.
    const int key = building->buildingId;
    RoomView* chosen = nullptr;
    if (auto it = roomViewDic.find(key); it != roomViewDic.end()) {
        chosen = currentRoomView && currentRoomView->ID == key ? currentRoomView : it->second.get();
    } else {
        std::string name = fmt::format("Room_{}", key);
        // The fallback changes the prefab name but not the key. If building 7 has no Room_7, its
        // view is made from Room_1 yet stays filed, and carries its ID, under 7.
        if (engine::Resources::Resolve("Prefab/Room/" + name, {".json"}).empty()) {
            engine::Log::WarningF("RoomViewMgr: building {} has no room of its own; it uses Room_1",
                                  key);
            name = "Room_1";
        }
        engine::GameObject* object = ObjectPool::Instance().Get("Room", name);
        if (!object) return nullptr;
        auto view = std::make_shared<RoomView>(object, key);
        chosen = view.get();
        roomViewDic[key] = std::move(view);
    }
    if (currentRoomView && currentRoomView != chosen) {
        RoomView* old = currentRoomView;
        // Cleared before Close, so a routed message that arrives while the old room is closing is
        // dropped instead of reaching it.
        currentRoomView = nullptr;
        old->Close();
        // Releases the map's shared ownership of the old view, so this must stay the last use of
        // the raw pointer.
        roomViewDic.erase(old->ID);
    }
    // After a change of building currentRoomView is still null here, and routed messages sent
    // during SetData are dropped. When the same building is set up again the view is already
    // current and receives them.
    chosen->SetData(roomInfo, level);
    return chosen;
}

void RoomViewMgr::LoadedMaterial() {
    MaterialDic.clear();
    // The two-digit padding is part of the key: 3 becomes "03" and loads "Material/Bus+Man/03".
    // GetColorMaterial formats its colour the same way, so the two must change together.
    for (int i = 0; i <= 11; ++i) {
        std::string id = fmt::format("{:02d}", i);
        MaterialDic[id] = engine::Materials::Load(std::string(MATERIAL_FOLDER) + "/" + id);
    }
}

engine::MaterialPtr RoomViewMgr::GetMaterial(const std::string& mateID) const {
    auto it = MaterialDic.find(mateID);
    return it == MaterialDic.end() ? nullptr : it->second;
}

engine::MeshPtr RoomViewMgr::GetMesh(const std::string& meshID) const {
    // Straight from the registry, which builds a bus kind when a bus of it first shows.
    return engine::Meshes::Get(meshID);
}

// The colour's numeric value must lie in 0 to 11; 5 finds "05", while 12 has no entry and gives
// null.
engine::MaterialPtr RoomViewMgr::GetColorMaterial(ColorEnum color) const {
    return GetMaterial(fmt::format("{:02d}", static_cast<int>(color)));
}

engine::Transform* RoomViewMgr::GetGuidePoint(kerbside::PeopleInfo* info) const {
    return currentRoomView ? currentRoomView->GetGuidePoint(info) : nullptr;
}

// RoomMgr asks this through the source set in Init; with no room the answer is an empty list.
CanMoveColorList RoomViewMgr::GetCanMoveColor() const {
    return currentRoomView ? currentRoomView->GetCanMoveColor() : CanMoveColorList{};
}

void RoomViewMgr::GMCreateConfig() {
    if (currentRoomView) currentRoomView->GMCreateConfig();
}

void RoomViewMgr::GmShowRoundBus() {
    if (currentRoomView) currentRoomView->GmShowRoundBus();
}

}  // namespace kerbside
