/*
 * Shows one passenger from queue slot to bus seat. SetData binds a record, DOPath moves the
 * figure, and the end of a walk branches on Stage: a boarding passenger goes on to DoInBus, while
 * a waiting one at slot 0 with a bus sends a message for the next step. The colour shuffle runs
 * beside this as a coroutine held in CoSort. Messages can reach back and clear this view, so
 * DoInBus works from local copies and checks them after sending.
 */
#include "game/level/scene/people_view.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/base/co_delegator.h"
#include "game/base/send.h"
#include "game/base/tool_mgr.h"
#include "game/level/model/bus_info.h"
#include "game/level/model/people_info.h"
#include "game/level/model/room_info.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/color_aid.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/room_view_mgr.h"
#include "game/services/settings_mgr.h"
#include "game/services/sound_mgr.h"

namespace kerbside {

namespace {
engine::MeshRenderer* RendererAt(engine::Transform* root, const char* path) {
    // Gives null when the child or its renderer is absent, so callers test the result before use.
    engine::Transform* t = root->Find(path);
    return t ? t->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
}
// The arms wear the passenger's colour too.
constexpr const char* ARM_PATHS[] = {"man/man/ArmL", "man/man/ArmR"};
}  // namespace

PeopleView::PeopleView(engine::GameObject* object) : ItemGO(object), Trans(&object->transform()) {
    originParent = Trans->Parent();
    if (engine::Transform* a = Trans->Find("man"))
        anim = a->gameObject().GetComponent<engine::Animator>();
    peopleMR = RendererAt(Trans, "man/man");
    if (engine::Transform* s = Trans->Find("ShinyFX"))
        shinyPS = s->gameObject().GetComponent<engine::ParticleSystem>();
    if (!anim || !peopleMR)
        engine::Log::ErrorF("PeopleView: {} lacks \"man\" or \"man/man\"", ItemGO->Name());
    colorAid = ColorAidMono::Create(Trans, {0.f, SIGN_HEIGHT, 0.f}, SIGN_SIZE);
}

void PeopleView::SetData(kerbside::PeopleInfo* info, const glm::vec3& point, RoomView* room) {
    PeopleInfo = info;
    roomView = room;
    SetPos(point);
    SetAnimState(0);
    State = ItemState::InUse;
    Index = NO_INDEX;
    Stage = PeopleStage::Wait;
    Trans->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    RefreshMate();
    if (shinyPS) shinyPS->gameObject().SetActive(false);
    ItemGO->SetActive(true);
}

void PeopleView::SetPos(const glm::vec3& point) {
    Trans->SetPosition(point);
}

void PeopleView::RefreshMate() {
    if (PeopleInfo) SetMaterialOfColor(static_cast<int>(PeopleInfo->Color));
}

void PeopleView::RandomColor() {
    // Changes the shown colour without touching the record, which lets RefreshMate restore the
    // true one when the shuffle ends.
    SetMaterialOfColor(ToolMgr::Instance().CosmeticRange(1, 12));
}

void PeopleView::SetMaterialOfColor(int color) {
    engine::MaterialPtr mat =
        RoomViewMgr::Instance().GetColorMaterial(static_cast<ColorEnum>(color));
    // With no material for the colour nothing changes, shownColor included, so sign and body go on
    // agreeing.
    if (!mat) return;
    shownColor = color;
    RefreshColorAid();
    if (peopleMR) peopleMR->material = mat;
    for (const char* path : ARM_PATHS)
        if (engine::MeshRenderer* r = RendererAt(Trans, path)) r->material = mat;
}

void PeopleView::RefreshColorAid() {
    if (!colorAid) return;
    // PeopleInfo is part of the test so that Complete, which clears it first, hides the sign
    // through this same call.
    const bool show =
        SettingsMgr::Instance().ColorAid() && PeopleInfo && Stage != PeopleStage::InBus;
    colorAid->Show(static_cast<ColorEnum>(shownColor), show);
}

void PeopleView::SetAnimState(int state) {
    if (anim) anim->SetInteger("State", state);
}

float PeopleView::CalculatePathLength(const std::vector<glm::vec3>& points) {
    // Sums the straight legs: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7. Fewer than two points
    // give 0.
    float length = 0.f;
    for (size_t i = 1; i < points.size(); ++i) length += glm::distance(points[i - 1], points[i]);
    return length;
}

void PeopleView::DOPath(std::vector<glm::vec3> points, float delay,
                        std::function<void()> startAction) {
    engine::Tweens::KillTarget(ItemGO);
    const bool turbo = roomView && roomView->RoomInfo && roomView->RoomInfo->turboStart;
    // A 22-unit path takes 2 seconds, or 1 with turbo. The speed is fixed here, so a turbo that
    // starts or ends later leaves the walk under way unchanged.
    const float duration = CalculatePathLength(points) / (turbo ? SPEED * 2.f : SPEED);
    IsMoving = true;
    engine::PathOptions options;
    options.lookAhead = 0.01f;
    options.keepUpright = true;
    walk = engine::Tweens::Path(*Trans, std::move(points), duration, options);
    // The start action waits in the view: a callback holding only the view fits in place, so
    // a walk's callbacks allocate nothing.
    walkStart = std::move(startAction);
    walk->SetEase(engine::Ease::Linear)
        .SetDelay(delay)
        .OnStart([this] {
            SetAnimState(1);
            if (walkStart) {
                // Taken out of the member before the call, because the action may start another
                // walk and store a new walkStart, which clearing afterwards would wipe.
                std::function<void()> action = std::move(walkStart);
                walkStart = nullptr;
                action();
            }
        })
        .OnComplete([this] {
            // Cleared before the branches below, so whatever they reach already sees the figure at
            // rest.
            IsMoving = false;
            SetAnimState(0);
            if (Stage == PeopleStage::ToBus) {
                DoInBus();
            } else if (Stage == PeopleStage::Wait && Index == 0 && PeopleInfo &&
                       PeopleInfo->InBusInfo) {
                Send::SendMsg(SendType::GetOnTheBusView);
            }
        });
}

void PeopleView::GetOnBus(std::vector<glm::vec3> points, float delay,
                          std::function<void()> startAction) {
    // Set before the walk begins, since the end callback reads Stage to decide on DoInBus.
    Stage = PeopleStage::ToBus;
    DOPath(std::move(points), delay, std::move(startAction));
}

void PeopleView::DoInBus() {
    // Copies taken because the message below can lead to Complete, which nulls both members.
    // Comparing PeopleInfo with info then tells whether this view still serves the same passenger.
    RoomView* room = roomView;
    kerbside::PeopleInfo* info = PeopleInfo;
    Stage = PeopleStage::InBus;
    RefreshColorAid();
    BusView* bus = room && info && info->InBusInfo ? room->GetBusView(info->InBusInfo) : nullptr;
    if (!bus) {
        engine::Log::Error("PeopleView: the bus of a seated passenger has no view");
    } else {
        // Seat 0 stands if the bus's seat list does not hold this passenger.
        int seat = 0;
        for (const auto& [p, s] : info->InBusInfo->PeopleSeatDic)
            if (p == info) seat = s;
        Trans->SetParent(bus->PeopleParent ? bus->PeopleParent : bus->Trans, true);
        bus->AddPeopleNum();
        Trans->SetLocalScale(glm::vec3(1.f));
        glm::vec3 seatPoint = bus->GetSeatPoint(seat);
        // Without a usable seat point the figure stays where its walk ended.
        if (std::isfinite(seatPoint.x)) Trans->SetPosition(seatPoint);
        Trans->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    }
    SetAnimState(2);
    Send::SendMsg(SendType::PeopleInBus);
    // The model's answer may have torn the level down (the view is then idle and the room's
    // counters are reset): nothing of this seating is left to count.
    if (!room || PeopleInfo != info) return;
    room->PeopleMoving -= 1;
    SoundMgr::Instance()->PlaySound("上车");
    SettingsMgr::Instance().Vibrate(engine::HapticPreset::Selection);
    // The last passenger to sit down brings the count to 0 and asks for the game-over check;
    // earlier ones leave it to those still walking.
    if (room->PeopleMoving <= 0) Send::SendMsg(SendType::CheckGameOver);
}

void PeopleView::UseSortView(bool call) {
    // Stops a shuffle still running, so two routines never recolour the figure in turn.
    if (CoSort.Valid()) CoDelegator::StopCoroutine(CoSort);
    CoSort = CoDelegator::StartCoroutine(ColorChangeAnim(call), "PeopleSort");
}

// Shows a random colour at 0, 0.2, 0.4, 0.6 and 0.8 seconds, the true colour at 1.0, and ends at
// 1.2.
engine::Routine PeopleView::ColorChangeAnim(bool call) {
    SoundMgr::Instance()->PlaySound("刷新颜色");
    if (shinyPS) {
        shinyPS->gameObject().SetActive(true);
        shinyPS->Play();
    }
    RandomColor();
    for (int i = 0; i < 4; ++i) {
        co_await engine::WaitSeconds{0.2f};
        RandomColor();
    }
    co_await engine::WaitSeconds{0.2f};
    RefreshMate();
    if (shinyPS) shinyPS->gameObject().SetActive(false);
    // One caller with this flag is enough for a whole queue's shuffle, so the pair of messages is
    // not repeated by each passenger.
    if (call) {
        Send::SendMsg(SendType::GetOnTheBus);
        Send::SendMsg(SendType::SortEnd);
    }
    co_await engine::WaitSeconds{0.2f};
    // The routine drops its own handle at the end, so a later UseSortView does not try to stop a
    // finished one.
    CoSort = {};
}

void PeopleView::StopAllTweens() {
    for (auto& t : activeTweens)
        if (t) t->Kill();
    activeTweens.clear();
    if (CoSort.Valid()) CoDelegator::StopCoroutine(CoSort);
    CoSort = {};
}

void PeopleView::Complete() {
    roomView = nullptr;
    PeopleInfo = nullptr;
    RefreshColorAid();
    State = ItemState::CanUse;
    Index = NO_INDEX;
    IsMoving = false;
    if (anim) anim->Rebind();
    Stage = PeopleStage::Wait;
    engine::Tweens::KillTarget(ItemGO);
    walk.reset();
    // Dropping an unstarted action also releases whatever it captured.
    walkStart = nullptr;
    Trans->SetParent(originParent, true);
    if (shinyPS) shinyPS->gameObject().SetActive(false);
    ItemGO->SetActive(false);
    StopAllTweens();
}

void PeopleView::ClearData() {
    Complete();
    Trans->SetLocalScale(glm::vec3(1.f));
}

}  // namespace kerbside
