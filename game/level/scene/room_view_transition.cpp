// The slide between two sub-levels: the finished lot is cleared at once, the empty lot slides
// off to the left and comes back in from the right, and the next sub-level is built when it has
// settled.
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/base/game_global_mgr.h"
#include "game/base/send.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/room_view.h"

namespace kerbside {

// Moves the room view from one sub-level to the next. The rebuild is packed into a single closure
// that fills the view from the current room and then sends the refresh and ambulance messages. It
// runs at once when NoHintWin is set, otherwise as the callback of the slide. The slide is one
// sequence of two steps, out and in, and a tween of the second step hands control back to the
// closure.
void RoomView::SubLvPass() {
    // Copied before ClearData, so the rebuild does not depend on what clearing leaves in Level.
    const int level = Level;
    ClearData();
    auto rebuild = [this, level] {
        SetData(RoomMgr::Instance().GetCurRoom(), level);
        Send::SendMsg(SendType::SubLvRefresh);
        Send::SendMsg(SendType::ChangeAmbulanceStart, Args(true));
    };
    if (GameGlobalMgr::Instance().NoHintWin) {
        rebuild();
        return;
    }
    SubLvPassAnim([rebuild] {
        rebuild();
        Send::SendMsg(SendType::ShowLevelIntro);
    });
}

void RoomView::SubLvPassAnim(std::function<void()> callback) {
    if (!rootTR || !busPointTR || !patientTR) {
        // A broken room cannot slide; the next sub-level still has to come.
        if (callback) callback();
        return;
    }
    if (trailingTR) trailingTR->gameObject().SetActive(false);
    const glm::vec3 start = rootTR->Position();
    const float x = start.x;
    const glm::vec3 comeBackFrom(x + SLIDE_DISTANCE, start.y, start.z);
    // The lambdas below capture these copies by value instead of this; the transforms have to
    // outlive the sequence.
    engine::Transform* root = rootTR;
    engine::Transform* spots = busPointTR;
    engine::Transform* patients = patientTR;
    engine::Transform* fireflies = trailingTR;

    engine::SequencePtr seq = engine::Tweens::CreateSequence();
    // With start.x at 0 the root eases out to -SLIDE_DISTANCE, jumps to +SLIDE_DISTANCE when that
    // tween ends, and eases back to 0.
    engine::TweenPtr rootOut = engine::Tweens::MoveX(*root, x - SLIDE_DISTANCE, SLIDE_TIME);
    rootOut->SetEase(engine::Ease::InBack).OnComplete([root, comeBackFrom] {
        root->SetPosition(comeBackFrom);
    });
    engine::TweenPtr spotsOut =
        engine::Tweens::LocalMoveX(*spots, spots->LocalPosition().x - SLIDE_DISTANCE, SLIDE_TIME);
    spotsOut->SetEase(engine::Ease::InBack).OnComplete([spots, comeBackFrom] {
        spots->SetLocalPosition(comeBackFrom);
    });
    engine::TweenPtr patientsOut = engine::Tweens::LocalMoveX(
        *patients, patients->LocalPosition().x - SLIDE_DISTANCE, SLIDE_TIME);
    patientsOut->SetEase(engine::Ease::InBack).OnComplete([patients, comeBackFrom] {
        patients->SetLocalPosition(comeBackFrom);
    });
    seq->Append(rootOut).Join(spotsOut).Join(patientsOut);

    engine::TweenPtr rootIn = engine::Tweens::MoveX(*root, x, SLIDE_TIME);
    rootIn->SetEase(engine::Ease::OutBack);
    engine::TweenPtr patientsIn = engine::Tweens::MoveX(*patients, x, SLIDE_TIME);
    patientsIn->SetEase(engine::Ease::OutBack);
    engine::TweenPtr spotsIn = engine::Tweens::LocalMoveX(*spots, x, SLIDE_TIME);
    // No other tween of the slide carries the callback, so the rebuild runs once per slide; the
    // object hidden at the start reappears after it.
    spotsIn->SetEase(engine::Ease::OutBack).OnComplete([callback, fireflies] {
        if (callback) callback();
        if (fireflies) fireflies->gameObject().SetActive(true);
    });
    seq->Append(rootIn).Join(patientsIn).Join(spotsIn);
    activeTweens.push_back(seq);
}

}  // namespace kerbside
