#pragma once
// RichManView: the passer-by of later levels who offers extra spots for money. He walks in,
// paces between points "2" and "1" for CUTDOWN_TIME seconds (a draining ring over his head),
// then walks out; a spot unlock sends him away at once, and he comes at most once per level.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/routine.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"

namespace engine {
class Animator;
}

namespace kerbside {

class RoomView;

enum class ManState : int { None = 0, Start = 1, GoOne = 2, GoTwo = 3, Leave = 4 };

class RichManView {
public:
    static constexpr float SPEED = 2.f;
    static constexpr float CUTDOWN_TIME = 30.f;
    static constexpr float STAND_TIME = 5.f;
    static constexpr float TURN_TIME = 0.5f;
    static constexpr int UNLOCK_LIMIT = 3;

    explicit RichManView(engine::GameObject* object);

    void SetData(RoomView* room);
    void ClearData();
    // Per frame: the offer's countdown.
    void Update();
    void CheckCanStart();
    void Start();
    void CheckCanLeave();
    void Leave();
    void DoMove(std::vector<glm::vec3> points);
    void DOPath(std::vector<glm::vec3> points);
    void DoGoLoop(ManState s);
    void CutDownUI();
    // The share of the offer's time left, as the ring shows it.
    float FillAmount() const { return fillAmount; }

    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    RoomView* roomView = nullptr;
    ManState state = ManState::None;
    bool isCutDown = false;
    float curTime = 0.f;
    engine::Transform* man = nullptr;
    engine::Transform* modelTR = nullptr;
    engine::Animator* anim = nullptr;
    engine::Transform* countDownTR = nullptr;
    engine::Transform* imgCountDown = nullptr;
    std::vector<engine::Transform*> posList;
    engine::RoutineHandle CoStand;
    bool isFinish = false;

private:
    void SetAnimState(int value);
    void SetFill(float value);
    void KillTweens();
    float fillAmount = 1.f;
};

}  // namespace kerbside
