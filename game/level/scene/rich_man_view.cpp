/*
 * Moves the rich man through his visit as a chain of turns, walks and pauses. CheckCanStart begins
 * it, DoMove turns him and passes on to DOPath, and the end of each walk reads state to choose the
 * next leg through DoGoLoop. A countdown advanced by Update runs alongside and calls Leave when it
 * expires. Tweens and the pause timer hold callbacks into this object, so both must be stopped
 * before the chain is redirected.
 */
#include "game/level/scene/rich_man_view.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_template.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/base/co_delegator.h"
#include "game/base/local_asset_mgr.h"
#include "game/base/tool_mgr.h"
#include "game/data/local_save.h"
#include "game/level/scene/people_view.h"

namespace kerbside {

namespace {
float YawTowards(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 d = to - from;
    if (std::fabs(d.x) < 1e-6f && std::fabs(d.z) < 1e-6f) return 0.f;
    // Yaw is measured from +z towards +x: a target straight along +x gives 90 degrees, one along
    // -z gives 180.
    return glm::degrees(std::atan2(d.x, d.z));
}
engine::Animator* AddFigure(engine::Transform& model) {
    auto figure = LocalAssetMgr::Instance().Load_Prefab("People/rich_man");
    if (!figure) return nullptr;
    if (auto* stand = model.gameObject().GetComponent<engine::MeshRenderer>())
        stand->SetEnabled(false);
    engine::GameObject* go = figure->Instantiate(&model);
    go->transform().SetLocalPosition(glm::vec3(0.f));
    go->transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    return go->GetComponent<engine::Animator>();
}
}  // namespace

RichManView::RichManView(engine::GameObject* object) : ItemGO(object), Trans(&object->transform()) {
    man = Trans->Find("man_rich");
    modelTR = Trans->Find("man_rich/man_rich");
    if (modelTR) {
        anim = modelTR->gameObject().GetComponent<engine::Animator>();
        // A room whose figure is a plain stand-in gets the walking figure with its tap target.
        if (!anim) anim = AddFigure(*modelTR);
    }
    countDownTR = Trans->Find("man_rich/Canvas/count down");
    imgCountDown = Trans->Find("man_rich/Canvas/count down/count down_01");
    // A missing point is skipped and shifts the later ones down, so an index matches its name only
    // when all three are found. That is why walks to points 1 and 2 require a size of 3.
    for (const char* name : {"0", "1", "2"})
        if (engine::Transform* p = Trans->Find(name)) posList.push_back(p);
    if (!man || !modelTR || posList.size() != 3)
        engine::Log::ErrorF(
            "RichManView: {} lacks \"man_rich\", \"man_rich/man_rich\" or the points 0, 1, 2",
            ItemGO->Name());
}

void RichManView::SetData(RoomView* room) {
    ClearData();
    roomView = room;
}

void RichManView::ClearData() {
    state = ManState::None;
    isCutDown = false;
    curTime = 0.f;
    isFinish = false;
    SetFill(1.f);
    if (countDownTR) countDownTR->gameObject().SetActive(false);
    KillTweens();
    if (CoStand.Valid()) CoDelegator::StopCoroutine(CoStand);
    CoStand = {};
    if (man && !posList.empty()) man->SetPosition(posList[0]->Position());
    if (modelTR) modelTR->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    SetAnimState(0);
}

void RichManView::Update() {
    if (isCutDown) CutDownUI();
}

void RichManView::CutDownUI() {
    curTime += engine::Clock().DeltaTime();
    // After 7.5 of the 30 seconds the fill is 1 - 0.25 = 0.75.
    SetFill(1.f - curTime / CUTDOWN_TIME);
    if (curTime >= CUTDOWN_TIME) {
        curTime = 0.f;
        isCutDown = false;
        if (countDownTR) countDownTR->gameObject().SetActive(false);
        Leave();
    }
}

void RichManView::CheckCanStart() {
    // After a visit state stays at Leave, so he cannot come again until ClearData sets it back to
    // None.
    if (state != ManState::None || isFinish) return;
    if (LocalSave::GetInt(save_keys::UNLOCK_LIMIT_KEY, 0) >= UNLOCK_LIMIT) return;
    Start();
}

void RichManView::Start() {
    if (!man || posList.size() != 3) return;
    state = ManState::Start;
    isCutDown = true;
    curTime = 0.f;
    SetFill(1.f);
    if (countDownTR) countDownTR->gameObject().SetActive(true);
    // The first walk goes from point 0 directly to point 2; point 1 joins in once the pacing
    // starts.
    DoMove({posList[0]->Position(), posList[2]->Position()});
}

// If he has not come yet, this still sets state to Leave, and CheckCanStart then turns him away
// for the rest of the level.
void RichManView::CheckCanLeave() {
    if (state == ManState::Leave) return;
    KillTweens();
    if (CoStand.Valid()) CoDelegator::StopCoroutine(CoStand);
    CoStand = {};
    Leave();
}

void RichManView::Leave() {
    if (!man || posList.empty()) return;
    // The offer may run out mid-walk or mid-pause: that walk's end or that pause's end must not
    // carry on pacing (or count as his exit) once he has turned to go.
    KillTweens();
    if (CoStand.Valid()) CoDelegator::StopCoroutine(CoStand);
    CoStand = {};
    // Must precede DoMove: the end of the walk reads it to set isFinish instead of pacing on.
    state = ManState::Leave;
    // Once he turns to go the offer is over.
    isCutDown = false;
    if (countDownTR) countDownTR->gameObject().SetActive(false);
    DoMove({man->Position(), posList[0]->Position()});
}

void RichManView::DoMove(std::vector<glm::vec3> points) {
    if (!modelTR || points.empty()) {
        DOPath(std::move(points));
        return;
    }
    // He faces the last point, not the next one, which is enough because the paths built here have
    // two points.
    const float yaw = YawTowards(man->Position(), points.back());
    const float current = modelTR->EulerAngles().y;
    // The difference is wrapped first, so yaws of 180 and -180 count as the same direction and
    // cost no turn.
    if (std::fabs(ToolMgr::NormalizeAngle180(yaw - current)) >= 0.01f) {
        engine::Tweens::Rotate(*modelTR, {0.f, yaw, 0.f}, TURN_TIME)
            ->OnComplete(
                [this, points = std::move(points)]() mutable { DOPath(std::move(points)); });
    } else {
        DOPath(std::move(points));
    }
}

void RichManView::DOPath(std::vector<glm::vec3> points) {
    if (!man) return;
    // Stops a walk on man; a turn runs on modelTR and needs KillTweens.
    engine::Tweens::KillTarget(&man->gameObject());
    SetAnimState(1);
    const float length = PeopleView::CalculatePathLength(points);
    // At SPEED 2 a 6-unit walk takes 3 seconds.
    engine::Tweens::Path(*man, std::move(points), length / SPEED)
        ->SetEase(engine::Ease::Linear)
        .OnComplete([this] {
            SetAnimState(0);
            // Start and GoTwo both end at point 2, so the next goal is point 1; GoOne ends there
            // and sends him back to 2.
            switch (state) {
                case ManState::Start:
                case ManState::GoTwo:
                    DoGoLoop(ManState::GoOne);
                    break;
                case ManState::GoOne:
                    DoGoLoop(ManState::GoTwo);
                    break;
                case ManState::Leave:
                    isFinish = true;
                    break;
                case ManState::None:
                    break;
            }
        });
}

void RichManView::DoGoLoop(ManState s) {
    // From here state names the goal he will walk to after the pause, not the place where he
    // stands.
    state = s;
    auto stand = [this] {
        CoStand = ToolMgr::Instance().DelayCallBack(
            [this] {
                // The timer has fired, so its handle is dropped before the next walk; a later stop
                // then has nothing stale to act on.
                CoStand = {};
                if (!man || posList.size() != 3) return;
                engine::Transform* to = state == ManState::GoOne ? posList[1] : posList[2];
                DoMove({man->Position(), to->Position()});
            },
            STAND_TIME);
    };
    // He turns to yaw -180, and the 5-second pause begins only when that 0.5-second turn is done.
    if (modelTR)
        engine::Tweens::Rotate(*modelTR, {0.f, -180.f, 0.f}, TURN_TIME)->OnComplete(stand);
    else
        stand();
}

void RichManView::SetAnimState(int value) {
    if (anim) anim->SetInteger("State", value);
}

void RichManView::SetFill(float value) {
    // The last frame can overshoot: 30.3 seconds would give -0.01, which the clamp holds at 0.
    fillAmount = glm::clamp(value, 0.f, 1.f);
    if (imgCountDown) imgCountDown->SetLocalScale({fillAmount, 1.f, 1.f});
}

void RichManView::KillTweens() {
    if (man) engine::Tweens::KillTarget(&man->gameObject());
    // Killing the walk alone is not enough, as a finished turn starts a new walk from its own
    // callback.
    if (modelTR) engine::Tweens::KillTarget(&modelTR->gameObject());
}

}  // namespace kerbside
