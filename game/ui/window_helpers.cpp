#include "game/ui/window_helpers.h"

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/camera_view_mgr.h"
#include "game/services/sound_mgr.h"

namespace kerbside::ui {

glm::vec2 AnchoredAt(engine::RectTransform& rect, glm::vec2 screenPoint) {
    engine::Transform* parentNode = rect.transform().Parent();
    auto* parent =
        parentNode ? parentNode->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!parent) return rect.anchoredPosition;
    const glm::vec2 here = parent->ScreenToLocal(glm::vec2(ScreenCentre(&rect.gameObject())));
    return rect.anchoredPosition + parent->ScreenToLocal(screenPoint) - here;
}

engine::TweenPtr MoveAnchored(engine::RectTransform& rect, glm::vec2 to, float time) {
    const glm::vec2 from = rect.anchoredPosition;
    engine::RectTransform* r = &rect;
    return engine::Tweens::Float(
        [] { return 0.f; }, [r, from, to](float t) { r->anchoredPosition = glm::mix(from, to, t); },
        1.f, time, engine::ObjectRef(&rect.gameObject()));
}

engine::TweenPtr Fade(engine::CanvasGroup& group, float to, float time) {
    engine::CanvasGroup* g = &group;
    return engine::Tweens::Float([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, time,
                                 engine::ObjectRef(&group.gameObject()));
}

void ClickSound() {
    if (SoundMgr* sound = SoundMgr::Instance())
        sound->PlaySound("LnterfaceClick", 1.f, SoundVolumType::Loud);
}

RoomInfo* CurrentRoom() {
    RoomInfo* room = RoomMgr::Instance().GetCurRoom();
    if (!room) engine::Log::Error("roomInfo is empty");
    return room;
}

bool IsPadScreen() {
    return CameraViewMgr::Instance().IsPad();
}

}  // namespace kerbside::ui
