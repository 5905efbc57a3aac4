// BusView: set-up and teardown, the tap and its exit check, the bounce, hidden buses and bombs,
// the shuffle animation, the sort prop's question and the hooks of the garage, the conveyor and
// the helicopter. The drive itself (legs, departures, the ambulance run) is in bus_drive.cpp.
#include "game/level/scene/bus_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include <fmt/format.h>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "game/base/send.h"
#include "game/base/tool_mgr.h"
#include "game/data/level_map.h"
#include "game/level/model/bus_info.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/barrier_view.h"
#include "game/level/scene/bomb_view.h"
#include "game/level/scene/bus_meshes.h"
#include "game/level/scene/bus_mono.h"
#include "game/level/scene/cheku_view.h"
#include "game/level/scene/color_aid.h"
#include "game/level/scene/conveyor_view.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/room_view_mgr.h"
#include "game/level/scene/scene_layers.h"
#include "game/services/settings_mgr.h"
#include "game/services/sound_mgr.h"

namespace kerbside {

namespace {
engine::GameObject* FindObject(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    return t ? &t->gameObject() : nullptr;
}
template <typename T>
T* FindComponent(engine::Transform* root, const char* path) {
    engine::GameObject* go = FindObject(root, path);
    return go ? go->GetComponent<T>() : nullptr;
}
void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}
}  // namespace

const char* BusMoveStageName(BusMoveStage stage) {
    // The enum value is the index, so the order here has to follow BusMoveStage; a value outside
    // the table gives "?".
    static constexpr std::array<const char*, 17> NAMES = {
        "Dont",    "Start",     "DownLeft",     "DownRight",         "Left",          "Right",
        "Up",      "ParkBelow", "ParkEnd",      "ParkStart",         "InPark",        "Back",
        "Leaving", "Leave",     "PatientAbove", "AmbulanceLeavling", "AmbulanceLeave"};
    int i = static_cast<int>(stage);
    return i >= 0 && i < static_cast<int>(NAMES.size()) ? NAMES[static_cast<size_t>(i)] : "?";
}

// Brings an angle into the range above -180 up to and including 180. After fmod it lies within one
// turn of zero, so a single correction is enough: 270 becomes -90, and both 540 and -180 become
// 180.
float NormalizeAngle(float degrees) {
    float a = std::fmod(degrees, 360.f);
    if (a <= -180.f) a += 360.f;
    if (a > 180.f) a -= 360.f;
    return a;
}

// A bus drives along its own -x, so heading 0 means world -x and 90 means world +z. The vertical
// part of the direction is ignored.
float WorldHeading(const engine::Transform& node) {
    glm::vec3 d = -node.Right();
    return NormalizeAngle(glm::degrees(std::atan2(d.z, -d.x)));
}

// The reverse of WorldHeading: a level unit vector, (-1, 0, 0) for 0 and (0, 0, 1) for 90.
glm::vec3 HeadingDirection(float headingDegrees) {
    float r = glm::radians(headingDegrees);
    return {-std::cos(r), 0.f, std::sin(r)};
}

// Looks up the nodes of the bus object once and keeps plain pointers to them. Most parts may be
// absent, in which case the pointer stays null and the code using it has to check; only a missing
// Root, Root/Model or collider is logged.
BusView::BusView(int id, engine::GameObject* object) : ItemGO(object), ID(id) {
    Trans = &object->transform();
    busMono = object->GetOrAddComponent<BusMono>();
    rootTR = Trans->Find("Root");
    modelTR = Trans->Find("Root/Model");
    hideTagTR = FindObject(Trans, "Root/?");
    impactPS = FindComponent<engine::ParticleSystem>(Trans, "Root/Boom");
    unHidePS = FindComponent<engine::ParticleSystem>(Trans, "bus_light");
    fullPS = FindComponent<engine::ParticleSystem>(Trans, "FX_Glow");
    SmokeRoot = FindObject(Trans, "FX");
    shadowTR = FindObject(Trans, "Root/Model/shadow");
    arrowTR = FindObject(Trans, "Root/Model/arrows");
    rearArrowTR = FindObject(Trans, "Root/Model/arrows/arrow_2");
    doorTR1 = Trans->Find("Root/Model/door_01");
    doorTR2 = Trans->Find("Root/Model/door_02");
    PeopleParent = Trans->Find("PeopleParent");
    roundTR = FindObject(Trans, "txtRound");
    txtRound = roundTR ? roundTR->GetComponent<engine::Text>() : nullptr;
    collider = object->GetComponent<engine::BoxCollider>();
    if (modelTR) {
        anim = modelTR->gameObject().GetComponent<engine::Animator>();
        busMR = modelTR->gameObject().GetComponent<engine::MeshRenderer>();
    }
    if (fullPS) fullPS->SetStopCallback([this] { OnGlowEnded(); });
    // initParent stays the home that ClearData returns the bus to, while originParent changes as
    // the bus is handed on.
    originParent = initParent = Trans->Parent();
    // Seats are numbered from 1, in the order of the child nodes.
    if (engine::Transform* seats = Trans->Find("Seat"))
        for (int i = 0; i < seats->ChildCount(); ++i) seatTRDic[i + 1] = seats->GetChild(i);
    Type = busMono->BusType;
    // The rear arrow was found beneath the arrows node, so arrowTR needs no check of its own.
    if (rearArrowTR && modelTR && Type != BusType::Ambulance) {
        // The sign lies where the rear arrow lies, a little above it.
        const glm::vec3 at = arrowTR->transform().LocalPosition() +
                             rearArrowTR->transform().LocalPosition() + glm::vec3(0.f, 0.012f, 0.f);
        // Half the width, but no more than 0.6: the small bus gets 0.575, the large one 0.6
        // instead of 0.65.
        colorAid = ColorAidMono::Create(modelTR, at, std::min(0.6f, BusSize(Type).width * 0.5f));
    }
    if (!rootTR || !modelTR || !collider)
        engine::Log::ErrorF("BusView: bus object {} lacks Root, Root/Model or its collider",
                            object->Name());
}

// Places the object from its layout record and announces it. The view's own Color and IsHide are
// not set here; SetData takes them over from busMono and loads mesh and material again.
void BusView::InitView(int id, engine::Transform* parent, const BusAttr& attr, PlaceEnum place) {
    ID = id;
    // The parent comes first, so that the world position and angles set next are the ones that
    // hold.
    Trans->SetParent(parent, true);
    Trans->SetPosition({attr.Pos.x, attr.Pos.y, attr.Pos.z});
    Trans->SetEulerAngles({0.f, attr.RotationY, 0.f});
    busMono->Init(attr);
    Type = attr.Type;
    LoadMesh();
    RefreshMate();
    Send::SendMsg(SendType::BusInfoCreate,
                  Args(id, attr.Color, attr.Type, attr.Round, place, attr.GuideBomb));
}

// Makes the view ready for a level. The record, flags and roof state have to be set before
// LoadMesh and RefreshMate, which choose the mesh, the arrow, the material and the colour sign
// from them.
void BusView::SetData(kerbside::BusInfo* busInfo, RoomView* room) {
    BusInfo = busInfo;
    roomView = room;
    Status = BusStatus::Wait;
    moveStage = BusMoveStage::Dont;
    if (collider) collider->SetEnabled(true);
    topStatus = BusTopStatus::Close;
    Type = busMono->BusType;
    Color = busMono->Color;
    IsHide = busMono->IsHide;
    IsBomb = false;
    peopleNum = 0;
    isImpact = isImpactAll = false;
    glowPending = false;
    originPoint = Trans->Position();
    SetActive(hideTagTR, IsHide);
    UprightSign();
    Trans->SetLocalScale(waitScale);
    ShowSmoke(true);
    ShowShadow(true);
    LoadMesh();
    RefreshMate();
    ItemGO->SetActive(true);
    StopSounds();
    SetActive(roundTR, false);
}

void BusView::Complete() {
    TargetPark = nullptr;
    peopleNum = 0;
    if (anim) anim->SetInteger("Status", 0);
}

// Takes the bus out of play: undoes what a level may have left on it, puts it back under its first
// parent and switches it off.
void BusView::ClearData() {
    Complete();
    BusInfo = nullptr;
    // With BusInfo already null this hides the colour sign and brings the rear arrow back.
    RefreshColorAid();
    bombView = nullptr;
    IsBomb = false;
    PatientView = nullptr;
    Status = BusStatus::Wait;
    moveStage = BusMoveStage::Dont;
    if (collider) collider->SetEnabled(true);
    topStatus = BusTopStatus::Close;
    // Cleared by hand, because the tweens killed below no longer run the callbacks that would
    // clear these flags.
    isImpact = isImpactAll = false;
    isScaling = false;
    glowPending = false;
    impactBarrier = nullptr;
    ChekuView = nullptr;
    ConveyorView = nullptr;
    // The tweens are killed before the scale and position are put back, or a running one would
    // overwrite them; their callbacks also hold this view.
    if (impactTween) impactTween->Kill();
    if (refeshTween) refeshTween->Kill();
    impactTween.reset();
    refeshTween.reset();
    KillNodeTweens();
    Trans->SetLocalScale(waitScale);
    if (modelTR) modelTR->gameObject().SetActive(true);
    if (rootTR) {
        rootTR->SetLocalScale(glm::vec3(1.f));
        rootTR->SetLocalPosition(glm::vec3(0.f));
    }
    Trans->SetParent(initParent, true);
    originParent = initParent;
    StopSounds();
    LoadMesh();
    // Without animation, as the object is switched off on the next line.
    DoorOpen(false, true);
    ItemGO->SetActive(false);
}

// originPoint is where a bump sends the bus back to, so this is needed after the bus has been put
// somewhere new.
void BusView::ResetOriginPoint() {
    originPoint = Trans->Position();
    UprightSign();
}

// The sign is a child of the bus and turns along with it, so this has to run again after the
// heading changes.
void BusView::UprightSign() {
    // The "?" lies on the roof; whatever the bus's heading it reads upright from the camera.
    if (hideTagTR) hideTagTR->transform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

// Shows the closed or the open body according to topStatus. If the mesh is not found, the current
// one stays.
void BusView::LoadMesh() {
    // Set before the early return so that it also holds for an ambulance or a model without a
    // renderer.
    SetActive(arrowTR, topStatus == BusTopStatus::Close && !IsHide);
    if (IsAmbulance() || !busMR) return;
    std::string id = fmt::format("Bus1_{}", static_cast<int>(busMono->BusType));
    if (topStatus == BusTopStatus::Open) id += "_open";
    if (engine::MeshPtr mesh = RoomViewMgr::Instance().GetMesh(id)) busMR->mesh = std::move(mesh);
    SetActive(arrowTR, topStatus == BusTopStatus::Close && !IsHide);
}

void BusView::RefreshMate() {
    if (IsAmbulance() || !busMR) return;
    // A hidden bus wears Color_0, while Color keeps the real one for the moment it is revealed.
    ColorEnum shown = IsHide ? ColorEnum::Color_0 : Color;
    if (engine::MaterialPtr m = RoomViewMgr::Instance().GetColorMaterial(shown))
        busMR->material = std::move(m);
    SetActive(arrowTR, topStatus == BusTopStatus::Close && !IsHide);
    RefreshColorAid();
}

void BusView::RefreshColorAid() {
    if (!colorAid) return;
    // A hidden bus keeps its colour secret; a bus of no level (idle in the wait list) shows none.
    const bool show = SettingsMgr::Instance().ColorAid() && !IsHide && BusInfo;
    colorAid->Show(BusInfo ? BusInfo->Color : Color, show);
    // The sign lies where the rear arrow is, so just one of the two is shown.
    SetActive(rearArrowTR, !show);
}

float BusView::Heading() const {
    return WorldHeading(*Trans);
}

// Start of a feeler ray: side 1 or -1 lies RAY_DIS to either side of the bus's middle line, 0 lies
// on it, and each one is RAY_DIS above the bus's origin.
glm::vec3 BusView::RayOrigin(float side) const {
    return Trans->Position() + side * RAY_DIS * Trans->Forward() + RAY_DIS * Trans->Up();
}

// The front is at -x, so the right-hand axis points to the rear.
glm::vec3 BusView::Back() const {
    return Trans->Right();
}

// ---- The tap and the exit check

void BusView::Click() {
    // Only a waiting bus asks for a spot: a second ClickBus for a bus already on its way (a
    // tutorial's automatic click, say) must not win it a second spot.
    if (isImpact || !roomView || Status != BusStatus::Wait) return;
    // The belt has to stand still before the rays are cast, and it has carried the bus along, so
    // the point to return to is taken afresh. During a bump the old point is kept, since the
    // running tween still returns there.
    if (ConveyorView && !isImpactAll) {
        ConveyorView->Stop();
        originPoint = Trans->Position();
    }
    const glm::vec3 dir = -Trans->Right();
    std::array<engine::RaycastHit, 3> hits;
    // Both sides and the middle, so an obstacle that covers only part of the front is found too.
    const float sides[3] = {1.f, -1.f, 0.f};
    for (int i = 0; i < 3; ++i)
        engine::Physics::Raycast(RayOrigin(sides[i]), dir, hits[size_t(i)], RAY_LENGTH);
    // A ray that met nothing has distance 0 and so comes first.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const engine::RaycastHit& a, const engine::RaycastHit& b) {
                         return a.distance < b.distance;
                     });
    // After sorting, k is the rank by distance and no longer tells the side. The nearest obstacle
    // decides, and the check stops once a bump has begun.
    for (int k = 0; k < 3; ++k)
        if (!CheckBusCanMove(hits[size_t(k)], k)) return;
}

// Returns false once a bus, garage or barrier has been met and the bump has started. Otherwise it
// returns true, and the third call, reached only when all three rays are clear, lets the bus go.
bool BusView::CheckBusCanMove(const engine::RaycastHit& hitInfo, int rayID) {
    if (hitInfo.transform) {
        BusView* struck = roomView->GetBusView(hitInfo.transform);
        if (struck || roomView->GetChekuView(hitInfo.transform) ||
            roomView->GetBarrierView(hitInfo.transform)) {
            DoImpact(hitInfo, struck);
            return false;
        }
    }
    if (rayID == 2) {
        // The bus is still on its way back from a bump: no spot is asked for, the belt is just set
        // going again.
        if (isImpactAll) {
            if (ConveyorView) ConveyorView->Start(true);
        } else if (BusInfo) {
            Send::SendMsg(IsAmbulance() ? SendType::FindPatient : SendType::FindPark,
                          Args(BusInfo));
        }
    }
    return true;
}

// Plays one of two bumps. With room ahead, or at a garage, only the body runs up to the obstacle
// and returns while the bus node stays put; close up, the whole bus backs off first and then rams.
void BusView::DoImpact(const engine::RaycastHit& hitInfo, BusView* struck) {
    // Two sequences at once would pull the bus in different directions.
    if (impactTween) impactTween->Kill();
    const bool garage = roomView->GetChekuView(hitInfo.transform) != nullptr;
    impactBarrier = roomView->GetBarrierView(hitInfo.transform) ? hitInfo.transform : nullptr;
    // Half the body's length as it stands (the lot shows buses at their waiting size).
    const float halfLength = GetSize().x * 0.5f * Trans->LossyScale().x;
    // The ray starts at the middle of the bus, so half the body comes off. A hit at 1.5 with a
    // body 1.9 long at scale 1 gives 1.5 - 0.95 = 0.55.
    const float gap = hitInfo.distance - halfLength;
    // isImpact blocks further taps for the first half of the bump; isImpactAll lasts until the bus
    // is back in place.
    isImpact = isImpactAll = true;
    ShowSmoke(false);
    const glm::vec3 right = Trans->Right();
    auto seq = engine::Tweens::CreateSequence();
    seq->SetTarget(ItemGO);
    if (gap > 0.2f || garage) {
        // The garage case may come with a gap of zero or less, hence the absolute value; the cap
        // keeps a long run-up short.
        const float t = std::min(std::abs(gap) / SPEED, 0.15f);
        const glm::vec3 touch = Trans->Position() - gap * right;
        auto out = engine::Tweens::Move(*rootTR, touch, t);
        out->SetEase(engine::Ease::Linear);
        seq->Append(out);
        seq->AppendCallback([this, struck] {
            LandImpact(struck);
            // From here on a new tap is taken, although the body is still on its way back.
            isImpact = false;
            CostBarrier();
        });
        auto back = engine::Tweens::Move(*rootTR, originPoint, t);
        back->SetEase(engine::Ease::Linear);
        seq->Append(back);
        seq->AppendCallback([this] { EndImpact(); });
    } else {
        // Looks to the rear, because a bus standing there limits how far this one can back off.
        engine::RaycastHit behind;
        float backDis = engine::Physics::Raycast(RayOrigin(0.f), right, behind, RAY_LENGTH) &&
                                roomView->GetBusView(behind.transform)
                            ? behind.distance
                            : ToolMgr::Instance().RangeFloat(0.01f, 0.08f);
        // Ends between 0.2 and 0.4 whatever was found. A bus behind at 1.25 with half a length of
        // 0.95 gives 0.3.
        backDis = std::min(std::max(0.2f, backDis - halfLength), 0.4f);
        const float t = std::max(std::abs(backDis) / SPEED, 0.05f);
        auto out = engine::Tweens::Move(*Trans, Trans->Position() + backDis * right, t);
        out->SetEase(engine::Ease::Linear);
        seq->Append(out);
        seq->AppendCallback([this] {
            isImpact = false;
            CostBarrier();
        });
        auto ram = engine::Tweens::Move(*Trans, originPoint, t);
        ram->SetEase(engine::Ease::Linear);
        seq->Append(ram);
        seq->AppendCallback([this, struck] {
            LandImpact(struck);
            EndImpact();
        });
    }
    impactTween = seq;
}

// The moment of contact: effect, sound and the shake of the bus that was hit, if it was a bus.
void BusView::LandImpact(BusView* struck) {
    if (impactPS) impactPS->Play();
    SoundMgr::Instance()->PlaySound("撞车");
    if (struck) struck->Struck();
}

void BusView::CostBarrier() {
    engine::Transform* barrier = impactBarrier;
    // Cleared before use, so one bump costs the barrier one hit at most. The barrier is looked up
    // again because time has passed since the ray met it.
    impactBarrier = nullptr;
    if (!barrier || !roomView) return;
    if (BarrierView* view = roomView->GetBarrierView(barrier)) view->CostHp();
}

void BusView::EndImpact() {
    if (ConveyorView) ConveyorView->Start(true);
    isImpactAll = false;
    // A bus on the belt stays without smoke after the bump.
    if (!ConveyorView) ShowSmoke(true);
}

void BusView::Struck() {
    if (anim) anim->SetTrigger("Struck");
}

// ---- Hidden buses and bombs

void BusView::RefreshIsHide() {
    // Asked only of a bus that has something to reveal or set off, and not of one that is already
    // wrecked.
    if (!(IsHide || IsBomb) || Status == BusStatus::Broken || !roomView) return;
    if (!ItemGO->ActiveInHierarchy()) return;
    const glm::vec3 dir = -Trans->Right();
    const uint32_t mask =
        SceneLayers::Bit(SceneLayers::BUS) | SceneLayers::Bit(SceneLayers::BARRIER);
    for (float side : {1.f, -1.f}) {
        const glm::vec3 origin =
            Trans->Position() + side * RAY_DIS * Trans->Forward() + RAY_DIS * Trans->Up();
        // Takes all hits and not just the nearest, so a bus or barrier standing behind some other
        // object still counts as blocking.
        engine::Physics::RaycastAll(origin, dir, rayHits, RAY_LENGTH, mask);
        for (const engine::RaycastHit& h : rayHits)
            if (roomView->GetBusView(h.transform) || roomView->GetBarrierView(h.transform)) return;
    }
    // A hidden bus that also carries a bomb does both in the same call.
    if (IsHide) UnHide();
    if (IsBomb) BombIgnition();
}

// The flags change at once, while colour and arrow follow 0.2 seconds into the light effect. The
// delayed call is tied to ItemGO, so KillNodeTweens can cancel it.
void BusView::UnHide() {
    IsHide = false;
    busMono->IsHide = false;
    if (unHidePS) unHidePS->Play();
    SetActive(hideTagTR, false);
    auto t = engine::Tweens::DelayedCall(0.2f, [this] { RefreshMate(); });
    t->SetTarget(ItemGO);
}

// Reveals the bus without asking whether the road ahead is free, and leaves a bomb alone.
void BusView::CopterRefreshIsHide() {
    if (IsHide) UnHide();
}

// IsBomb follows the pointer: passing null unbinds the bomb.
void BusView::BindBomb(BombView* bomb) {
    bombView = bomb;
    IsBomb = bomb != nullptr;
}

void BusView::RemoveBomb() {
    if (bombView) bombView->ClearData();
    bombView = nullptr;
    IsBomb = false;
}

void BusView::BombIgnition() {
    if (bombView) bombView->Ignition();
}

// Only the model disappears; the object stays active. The Broken status then makes taps,
// RefreshIsHide and GetCanMoveNum pass this bus over.
void BusView::BombExplode() {
    if (modelTR) modelTR->gameObject().SetActive(false);
    Status = BusStatus::Broken;
}

void BusView::Recover() {
    if (modelTR) modelTR->gameObject().SetActive(true);
    // The record's status replaces Broken; without a record the bus stays broken.
    if (BusInfo) Status = BusInfo->Status;
    RemoveBomb();
}

// ---- The shuffle (refresh prop)

void BusView::UseRefeshView(int refeshNum) {
    if (refeshTween) refeshTween->Kill();
    Trans->SetLocalScale(glm::vec3(0.f));
    ShowSmoke(false);
    // The record already holds the shuffled colour, so it is taken over now and shown at the end.
    if (BusInfo) Color = BusInfo->Color;
    busMono->Color = Color;
    // In a garage the bus stands at full size, on the lot at its waiting size, so the pulse swings
    // between different limits.
    const glm::vec3 low = ChekuView ? glm::vec3(1.f) : waitScale;
    const glm::vec3 high = ChekuView ? glm::vec3(1.2f) : parkScale;
    auto seq = engine::Tweens::CreateSequence();
    seq->SetTarget(ItemGO);
    // Three pulses up and down, 0.3 seconds for the first step and 0.2 for the other five, 1.3
    // seconds in all. The first five steps each end in a random colour, the sixth in the real one.
    const glm::vec3 steps[6] = {high, low, high, low, high, low};
    for (int i = 0; i < 6; ++i) {
        auto s = engine::Tweens::Scale(*Trans, steps[i], i == 0 ? 0.3f : 0.2f);
        s->SetEase(engine::Ease::Linear);
        seq->Append(s);
        if (i < 4) {
            seq->AppendCallback([this] { RandomColor(); });
        } else if (i == 4) {
            seq->AppendCallback([this] {
                RandomColor();
                if (unHidePS) unHidePS->Play();
            });
        } else {
            seq->AppendCallback([this, refeshNum] {
                if (!ConveyorView) ShowSmoke(true);
                RefreshMate();
                // Only the bus that was given number 1 lifts the block on input, so the hold is
                // not released once per bus.
                if (refeshNum == 1) RoomMgr::Instance().ReleaseOperate(OperateHolder::Shuffle);
            });
        }
    }
    refeshTween = seq;
}

void BusView::RandomColor() {
    if (IsAmbulance() || !busMR) return;
    // Starts at 1, so Color_0, the look of a hidden bus, does not turn up. Only the material
    // changes, which is why RefreshMate can restore the real colour.
    auto color = static_cast<ColorEnum>(ToolMgr::Instance().CosmeticRangeWithMax(1, 11));
    if (engine::MaterialPtr m = RoomViewMgr::Instance().GetColorMaterial(color))
        busMR->material = std::move(m);
}

// ---- The sort prop's question

int BusView::GetCanMoveNum() const {
    if (Status != BusStatus::Wait || !ItemGO->ActiveInHierarchy() || !roomView) return 0;
    const glm::vec3 dir = -Trans->Right();
    const int level = roomView->RoomInfo ? roomView->RoomInfo->Level : 0;
    const int sub = roomView->RoomInfo ? roomView->RoomInfo->SubLv : 0;
    bool metAny = false;
    for (float side : {1.f, -1.f}) {
        const glm::vec3 origin =
            Trans->Position() + side * RAY_DIS * Trans->Forward() + RAY_DIS * Trans->Up();
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, dir, hit, RAY_LENGTH, SceneLayers::CAN_MOVE_MASK))
            continue;
        // Another bus on either side ray means that this one cannot leave now.
        if (roomView->GetBusView(hit.transform)) return 0;
        if (roomView->GetChekuView(hit.transform)) {
            engine::Log::ErrorF("*****Level_{}-{} 死局: 被车库卡死*****", level, sub);
            return 0;
        }
        metAny = true;
    }
    // Unlike in Click, meeting nothing at all does not count as a free road here: it is logged as
    // a dead end and gives 0.
    if (!metAny) {
        engine::Log::ErrorF("*****Level_{}-{} 死局: 未击中任何东西*****", level, sub);
        return 0;
    }
    // The enum value is the number of seats, so a free bus of type 6 answers 6.
    return static_cast<int>(Type);
}

// ---- Garage, conveyor and helicopter hooks

void BusView::HideInCheku(engine::Transform* start, engine::Transform* end) {
    ItemGO->SetActive(false);
    Trans->SetLocalScale(glm::vec3(1.f));
    Trans->SetLocalEulerAngles({0.f, 90.f, 0.f});
    // The bus node goes to the end point first and the body to the start point after it; the other
    // way round the body would be carried off with its parent.
    if (end) Trans->SetPosition(end->Position());
    if (rootTR) {
        rootTR->SetLocalScale(glm::vec3(0.f));
        if (start) rootTR->SetPosition(start->Position());
    }
    ResetOriginPoint();
}

// Continues from HideInCheku: in half a second the body slides from the start point to its node
// and grows from nothing to full size.
void BusView::ShowInCheku() {
    ItemGO->SetActive(true);
    if (!rootTR) return;
    // A transform tween moves its target's node: these two stay on the body ("Root").
    auto move = engine::Tweens::LocalMove(*rootTR, glm::vec3(0.f), 0.5f);
    move->SetEase(engine::Ease::Linear);
    auto grow = engine::Tweens::Scale(*rootTR, glm::vec3(1.f), 0.5f);
    grow->SetEase(engine::Ease::Linear);
}

// Reaches the same final state as ShowInCheku, without the animation.
void BusView::GMShowInCheku() {
    ItemGO->SetActive(true);
    if (!rootTR) return;
    rootTR->SetLocalPosition(glm::vec3(0.f));
    rootTR->SetLocalScale(glm::vec3(1.f));
}

void BusView::LeaveCheku(engine::Transform* parent) {
    SetParent(parent);
    ChekuView = nullptr;
}

void BusView::LeaveConveyor(engine::Transform* parent) {
    SetParent(parent);
}

// Moves the bus for good: the new parent is also the one that ResetParent returns to.
void BusView::SetParent(engine::Transform* parent) {
    Trans->SetParent(parent, true);
    originParent = parent;
}

// A passing change: originParent is kept, so ResetParent can undo it.
void BusView::ChangeParent(engine::Transform* parent) {
    Trans->SetParent(parent, true);
}

void BusView::ResetParent() {
    Trans->SetParent(originParent, true);
}

void BusView::SetPosition(const glm::vec3& position) {
    Trans->SetPosition(position);
}

void BusView::SetLocalRotation(const glm::vec3& eulerDegrees) {
    Trans->SetLocalEulerAngles(eulerDegrees);
}

// Size before scaling, length along x; DoImpact multiplies it by the scale in the world.
glm::vec3 BusView::GetSize() const {
    if (collider) return collider->Size();
    BusDimensions d = BusSize(Type);
    return {d.length, d.height, d.width};
}

void BusView::StartFly() {
    // With the collider off, the flying bus no longer blocks other buses' rays.
    if (collider) collider->SetEnabled(false);
    Status = BusStatus::Move;
    RemoveBomb();
    ShowSmoke(false);
}

void BusView::InVipPark() {
    ResetParent();
    ShowSmoke(true);
    ShowShadow(true);
    moveStage = BusMoveStage::InPark;
    // An ambulance counts as full on arrival, any other bus starts to take passengers.
    Status = IsAmbulance() ? BusStatus::Full : BusStatus::Parking;
    if (BusInfo) Send::SendMsg(SendType::ChangeBusStatus, Args(BusInfo, Status));
}

void BusView::ChangeTopStatus(BusTopStatus status) {
    topStatus = status;
    LoadMesh();
}

void BusView::ShowSmoke(bool show) {
    SetActive(SmokeRoot, show);
}

void BusView::ShowShadow(bool show) {
    SetActive(shadowTR, show);
}

// ---- Developer

void BusView::ShowRoundNum() {
    if (!BusInfo) return;
    if (txtRound) txtRound->SetText(std::to_string(BusInfo->Round));
    SetActive(roundTR, true);
}

void BusView::GMBusHide() {
    ItemGO->SetActive(false);
    if (ChekuView) ChekuView->GMBusLeave();
}

bool BusView::GMCheckEmpty() const {
    return !ItemGO->ActiveSelf();
}

// ---- Seats and doors

glm::vec3 BusView::GetSeatPoint(int seat) const {
    auto it = seatTRDic.find(seat);
    // Minus infinity in every coordinate stands for "no such seat", so callers have to test for it
    // before using the point.
    if (it == seatTRDic.end()) return glm::vec3(-std::numeric_limits<float>::infinity());
    return it->second->Position();
}

void BusView::DoorOpen(bool open, bool noAmin) {
    if (!doorTR1 || !doorTR2) return;
    // A door animation still running would go on turning the door after the new angle has been
    // set.
    engine::Tweens::KillTarget(&doorTR1->gameObject());
    engine::Tweens::KillTarget(&doorTR2->gameObject());
    // The two halves swing in opposite directions, 115 degrees each.
    const glm::vec3 a = open ? glm::vec3(0.f, 0.f, -115.f) : glm::vec3(0.f);
    const glm::vec3 b = open ? glm::vec3(0.f, 0.f, 115.f) : glm::vec3(0.f);
    if (noAmin) {
        doorTR1->SetLocalEulerAngles(a);
        doorTR2->SetLocalEulerAngles(b);
        return;
    }
    engine::Tweens::LocalRotate(*doorTR1, a, 0.25f);
    engine::Tweens::LocalRotate(*doorTR2, b, 0.25f);
}

// Tweens on the body belong to Root's own object, so they are killed separately from those tied to
// ItemGO. Door tweens are not covered; DoorOpen ends those.
void BusView::KillNodeTweens() {
    engine::Tweens::KillTarget(ItemGO);
    if (rootTR) engine::Tweens::KillTarget(&rootTR->gameObject());
}

void BusView::StopSounds() {
    // The check avoids asking for the sound manager when there is none.
    if (SoundMgr::HasInstance()) SoundMgr::Instance()->StopSingleSound(ItemGO);
}

void BusView::PlayDrivingSound(bool loop) {
    // The sound is tied to ItemGO, which is how StopSounds finds it again.
    SoundMgr::Instance()->PlaySingleSound(ItemGO, "行驶音效", SoundVolumType::Loud, loop);
}

}  // namespace kerbside
