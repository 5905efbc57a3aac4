/*
 * Gives the level windows shared ways to cut a node out of a template, convert screen points to
 * anchored positions, build tweens and reach the sound, room and camera managers. Lookups that
 * fail return null, and AnchoredAt falls back to the current position, so callers decide how to go
 * on. Positions depend on the last layout having placed the rectangles.
 */
#include "game/ui/window_helpers.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/base/local_asset_mgr.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/camera_view_mgr.h"
#include "game/services/sound_mgr.h"

namespace kerbside::ui {
namespace {

// The authored node at a slash-separated path of names below a template's root, or nullptr.
const nlohmann::json* FindTemplateNode(const nlohmann::json& root, std::string_view path) {
    // Goes down one name at a time: "BG/btnGet" finds BG among the root's children, then btnGet
    // among BG's. An empty path gives the root itself.
    const nlohmann::json* node = &root;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // Without another slash the rest is emptied, which ends the loop after this name.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const nlohmann::json* next = nullptr;
        if (auto it = node->find("children"); it != node->end() && it->is_array())
            for (const nlohmann::json& child : *it)
                if (child.is_object() && child.value("name", "") == name) {
                    // Among siblings of the same name the first one wins.
                    next = &child;
                    break;
                }
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

}  // namespace

std::shared_ptr<engine::SceneTemplate> ChildTemplate(const std::string& windowName,
                                                     std::string_view path) {
    auto tmpl = LocalAssetMgr::Instance().Load_UI(windowName);
    const nlohmann::json* node = tmpl ? FindTemplateNode(tmpl->Root(), path) : nullptr;
    if (!node) return nullptr;
    return engine::SceneTemplate::FromJson(*node, windowName + "/" + std::string(path));
}

glm::vec2 AnchoredAt(engine::RectTransform& rect, glm::vec2 screenPoint) {
    engine::Transform* parentNode = rect.transform().Parent();
    auto* parent =
        parentNode ? parentNode->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!parent) return rect.anchoredPosition;
    // Both points are taken in the parent's units and only their difference is added, so pivot and
    // anchors need no handling. With the anchored position at (0, 120), the centre at (0, 100) and
    // the target at (300, -700), the result is (300, -680).
    const glm::vec2 here = parent->ScreenToLocal(glm::vec2(ScreenCentre(&rect.gameObject())));
    return rect.anchoredPosition + parent->ScreenToLocal(screenPoint) - here;
}

engine::TweenPtr MoveAnchored(engine::RectTransform& rect, glm::vec2 to, float time) {
    const glm::vec2 from = rect.anchoredPosition;
    engine::RectTransform* r = &rect;
    // The tween runs a progress value from 0 to 1 and blends between the ends. The start is
    // captured when this is called, so a node moved before the tween begins would jump back to it.
    return engine::Tweens::Float(
        [] { return 0.f; }, [r, from, to](float t) { r->anchoredPosition = glm::mix(from, to, t); },
        1.f, time, engine::ObjectRef(&rect.gameObject()));
}

engine::TweenPtr Fade(engine::CanvasGroup& group, float to, float time) {
    engine::CanvasGroup* g = &group;
    return engine::Tweens::Float([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, time,
                                 engine::ObjectRef(&group.gameObject()));
}

std::string PercentText(float fraction) {
    // NaN and infinity show as 0%. Rounding goes to the nearest whole number with halves away from
    // zero, so 0.125 becomes 12.5 and reads "13%".
    const float percent = std::isfinite(fraction) ? fraction * 100.f : 0.f;
    return std::to_string(std::lround(percent)) + "%";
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
