/*
 * Draws one city building at the progress held in CurValue and times the volleys of a held build
 * button. SetData copies the starting progress from the model; after that each landing raises
 * CurValue and calls Refresh, which works out the plane's height, the material cuts and the number
 * of dancers from that one value. Update only decides when the next volley is due, as the hammers
 * themselves move on tweens. Camera moves are tweens too, and report their end through a callback.
 */
#include "game/city/building_view.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/camera.h"
#include "engine/tween/tweens.h"
#include "game/city/city_nodes.h"
#include "game/level/scene/camera_view_mgr.h"
#include "game/meta/building_info.h"

namespace kerbside {

namespace {
constexpr const char* BUILDING = "Building";
constexpr const char* MODEL = "Building/Model";
constexpr const char* SCAFFOLD = "Building/Scaffold";
constexpr const char* CAMERA = "BuildingRoot/Main Camera";
constexpr const char* START_POINT = "BuildingRoot/StartPoint";
constexpr const char* END_POINT = "BuildingRoot/EndPoint";
constexpr const char* PLANE = "BuildingRoot/dissolution_plane";
constexpr const char* BAR_START = "ProgressBar/Start";
constexpr const char* BAR_END = "ProgressBar/End";
constexpr const char* FIREWORKS[2] = {"BuildingRoot/firework/fireworks_01",
                                      "BuildingRoot/firework/fireworks_02"};
constexpr const char* GLOW = "BuildingRoot/Particle";

}  // namespace

// A node looked up in FindNodes belongs in this list as well. The dancers' paths are left out:
// they change with the building, and CollectPeople copes with gaps.
const std::vector<std::string>& BuildingView::NodePaths() {
    static const std::vector<std::string> paths = {
        BUILDING, MODEL,     SCAFFOLD, CAMERA,       START_POINT,  END_POINT,
        PLANE,    BAR_START, BAR_END,  FIREWORKS[0], FIREWORKS[1], GLOW};
    return paths;
}

// Building 3, dancer 2 gives "Building/level_03/man/man_2": the building number is padded to two
// digits, the dancer's is not.
std::string BuildingView::PersonPath(int sid, int k) {
    return fmt::format("Building/level_{:02d}/man/man_{}", sid, k);
}

BuildingView::BuildingView(engine::GameObject* object, int sid)
    : SID(sid), ItemGO(object), Trans(object ? &object->transform() : nullptr) {
    // PrepareReveal walks the model and the scaffold, so the nodes have to be found first; with
    // both still null no material would be cut.
    FindNodes();
    PrepareReveal();
    if (engine::Camera* camera = ViewCamera()) camera->fieldOfView = CameraViewMgr::Instance().fov;
}

BuildingView::~BuildingView() = default;

void BuildingView::FindNodes() {
    if (!Trans) return;
    const std::string scene = fmt::format("Building_{:02d}", SID);
    auto node = [&](const char* path) { return RequiredNode(Trans, path, scene); };
    building = node(BUILDING);
    model = node(MODEL);
    scaffold = node(SCAFFOLD);
    cameraNode = node(CAMERA);
    startPoint = node(START_POINT);
    endPoint = node(END_POINT);
    plane = node(PLANE);
    barStart = node(BAR_START);
    barEnd = node(BAR_END);
    for (int i = 0; i < 2; ++i)
        fireworks[i] = RequiredComponent<engine::ParticleSystem>(Trans, FIREWORKS[i], scene);
    glow = RequiredComponent<engine::ParticleSystem>(Trans, GLOW, scene);
    // With either end missing the height stays 0, and the bar point then never leaves the bar's
    // start.
    if (barStart && barEnd) totalHight = barEnd->Position().y - barStart->Position().y;
}

engine::Camera* BuildingView::ViewCamera() const {
    return cameraNode ? cameraNode->gameObject().GetComponent<engine::Camera>() : nullptr;
}

void BuildingView::SetData(BuildingInfo* info) {
    buildingInfo = info;
    CurValue = info ? info->ShowValue : 0;
    // Taken after CurValue is set, since it is worked out from it: a cost of 50 and a ShowValue of
    // 20 leave 30 hammers to launch.
    lastVal = MissingPoints();
    isBuild = false;
    curTime = 0.f;
    useNum = 0.f;
    curPeople = 0;
    if (cameraNode && startPoint) {
        cameraNode->SetPosition(startPoint->Position());
        cameraNode->SetRotation(startPoint->Rotation());
    }
    // Refresh brings people in from index curPeople on, so the count is zeroed above and the list
    // rebuilt, with everyone hidden, before it runs.
    CollectPeople();
    Refresh();
}

int BuildingView::MissingPoints() const {
    // Without a bound building nothing is missing, so IsFinished holds.
    return buildingInfo ? buildingInfo->refBuilding.buildCost - CurValue : 0;
}

void BuildingView::CollectPeople() {
    people.clear();
    for (int k = 1; k <= MAX_PEOPLE; ++k) {
        engine::Transform* t = Trans ? Trans->Find(PersonPath(SID, k)) : nullptr;
        // A missing number is skipped and the list closes up: without man_2, man_3 sits at index 1
        // and is the second to join.
        if (!t) continue;
        engine::Transform* shine = t->Find("ShinyFX");
        t->gameObject().SetActive(false);
        if (shine) shine->gameObject().SetActive(false);
        people.push_back({&t->gameObject(), shine ? &shine->gameObject() : nullptr});
    }
}

glm::vec3 BuildingView::GetBarPoint() const {
    if (!barStart) return Trans ? Trans->Position() : glm::vec3(0.f);
    const int cost = buildingInfo ? buildingInfo->refBuilding.buildCost : 0;
    // The casts keep the fraction: 50 of 200 gives 0.25, which lifts the point by 2 on a bar 8
    // high. A cost of 0 counts as full, which also avoids dividing by it.
    const float bar =
        cost > 0 ? std::clamp(static_cast<float>(CurValue) / static_cast<float>(cost), 0.f, 1.f)
                 : 1.f;
    return barStart->Position() + glm::vec3(0.f, bar * totalHight, 0.f);
}

// One dancer from 35 % on and one more for every further 10 %, at most as many as stand there:
// trunc((CurValue / BuildCost - 0.25) / 0.1), worked out in whole numbers so that exactly 35 %
// already brings the first one.
int BuildingView::PeopleToShow() const {
    const int cost = buildingInfo ? buildingInfo->refBuilding.buildCost : 0;
    if (cost <= 0) return static_cast<int>(people.size());
    // The formula above with both halves multiplied by 40 * cost. At cost 100, 35 points give 400
    // / 400 = 1 dancer, 34 give 360 / 400 = 0 and 45 give 800 / 400 = 2. The wide type keeps the
    // products from overflowing.
    const long long over = 40LL * CurValue - 10LL * cost;
    // Below a quarter of the cost the value is negative, and at 0 points the division would give
    // -2 people.
    if (over < 0) return 0;
    return static_cast<int>(std::min<long long>(over / (4LL * cost), people.size()));
}

void BuildingView::Refresh() {
    const glm::vec3 bar = GetBarPoint();
    // The plane rises with the progress and is gone once the building stands whole.
    if (plane) {
        plane->SetPosition(bar);
        plane->gameObject().SetActive(!IsFinished());
    }
    ApplyReveal(bar.y);
    const int show = PeopleToShow();
    // Starts after the people already brought in, so a landing never restarts their dances.
    for (int i = curPeople; i < show; ++i) {
        engine::GameObject* person = people[static_cast<size_t>(i)].node.Get();
        if (!person || person->ActiveSelf()) continue;
        person->SetActive(true);
        Dance(static_cast<size_t>(i));
        // A short shine as the dancer joins.
        if (engine::GameObject* shine = people[static_cast<size_t>(i)].shine.Get()) {
            shine->SetActive(true);
            if (auto* fx = shine->GetComponent<engine::ParticleSystem>()) fx->Play();
        }
    }
    // The count only grows here; SetData is what sets it back to 0.
    curPeople = std::max(curPeople, show);
}

// Dances 1 to 5 in turn: the first person dances dance_01, the fifth dance_05, the sixth
// dance_01 again.
void BuildingView::Dance(size_t index) {
    engine::GameObject* person = index < people.size() ? people[index].node.Get() : nullptr;
    // The animator sits on the child "man", not on the person's own node. Without it the person is
    // shown but does not dance.
    engine::Transform* dancer = person ? person->transform().Find("man") : nullptr;
    auto* animator = dancer ? dancer->gameObject().GetComponent<engine::Animator>() : nullptr;
    if (!animator) return;
    const int dance = static_cast<int>(index + 1) % 5;
    animator->Play(fmt::format("dance_{:02d}", dance == 0 ? 5 : dance));
}

void BuildingView::RestartDances() {
    // Only the people Refresh has brought in start over; the others are still hidden.
    for (int i = 0; i < curPeople && i < static_cast<int>(people.size()); ++i)
        Dance(static_cast<size_t>(i));
}

void BuildingView::PrepareReveal() {
    auto cutAll = [](engine::Transform* node, engine::CutMode mode,
                     std::vector<std::shared_ptr<engine::Material>>& out) {
        if (!node) return;
        std::vector<engine::MeshRenderer*> renderers;
        node->gameObject().GetComponentsInChildren(renderers, true);
        for (engine::MeshRenderer* r : renderers) {
            // Each renderer gets its own copy, because the cut height written later would
            // otherwise show on everything that shares the material.
            auto m = std::make_shared<engine::Material>(
                r->material ? *r->material : *engine::Materials::Default());
            m->id = engine::Material::NextId();
            m->cut = mode;
            // The cut opens the building: its inner walls show through it.
            m->doubleSided = true;
            // The renderer and the list hold the same copy, so ApplyReveal reaches the mesh by
            // changing the list's entry.
            r->material = m;
            out.push_back(std::move(m));
        }
    };
    cutAll(model, engine::CutMode::Below, finishedCuts);
    cutAll(scaffold, engine::CutMode::Above, scaffoldCuts);
}

void BuildingView::ApplyReveal(float height) {
    const bool whole = IsFinished();
    for (auto& m : finishedCuts) {
        // Set both ways on each call: a whole building is drawn without a cut, even where it
        // stands higher than the bar's end, and binding an unfinished one brings the cut back.
        m->cut = whole ? engine::CutMode::None : engine::CutMode::Below;
        m->cutHeight = height;
    }
    for (auto& m : scaffoldCuts) m->cutHeight = height;
    if (scaffold) scaffold->gameObject().SetActive(!whole);
}

void BuildingView::Show() {
    if (!ItemGO) return;
    ItemGO->SetActive(true);
    RestartDances();
}

void BuildingView::Hide() {
    // A hidden building takes no new volleys; the hammers in the air land on its clock.
    EndBuild();
    if (ItemGO) ItemGO->SetActive(false);
}

void BuildingView::Update(float deltaTime) {
    if (!isBuild) return;
    // Running out of hammers ends the hold even while the button stays down.
    if (!HasHammers()) {
        isBuild = false;
        return;
    }
    curTime += deltaTime;
    // A hair of slack so six frames of 1/60 s make the 0.1 s they add up to.
    if (curTime + 1e-5f < VOLLEY_TIME) return;
    // The overshoot is dropped, so one long frame of 0.25 s launches a single volley, not two.
    curTime = 0.f;
    MakeBuildItem();
}

void BuildingView::StartBuild(const glm::vec3& point) {
    launchPoint = point;
    curTime = 0.f;
    // Set before the first volley, because MakeBuildItem clears it again when the building takes
    // no more hammers.
    isBuild = true;
    MakeBuildItem();
}

void BuildingView::EndBuild() {
    isBuild = false;
    // Hammers still in the air count from 0 again, so the second landing after the release is the
    // next to pulse.
    useNum = 0.f;
}

void BuildingView::MoveCamera(engine::Transform* pose, std::function<void()> done) {
    if (!cameraNode || !pose) {
        // With nothing to move the callback runs at once, so a caller waiting to go on is not left
        // hanging.
        if (done) done();
        return;
    }
    // Ends a move still running, or two tweens would pull the camera to different poses.
    engine::Tweens::KillTarget(&cameraNode->gameObject());
    engine::Tweens::RotateQuaternion(*cameraNode, pose->Rotation(), cameraDuration)
        ->SetEase(engine::Ease::InOutQuad);
    auto move = engine::Tweens::Move(*cameraNode, pose->Position(), cameraDuration);
    move->SetEase(engine::Ease::InOutQuad);
    // Both tweens last equally long, so the end of the move stands for the end of the turn as
    // well.
    if (done) move->OnComplete(std::move(done));
}

void BuildingView::MoveCameraToStart(std::function<void()> done) {
    MoveCamera(startPoint, std::move(done));
}

}  // namespace kerbside
