#pragma once
// Small helpers the level windows share (internal to game/ui).
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_template.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/services/util.h"

namespace kerbside {
class RoomInfo;
}

namespace kerbside::ui {

template <typename T>
T* Get(engine::GameObject* go, std::string_view path) {
    return Util::GetChildControl<T>(go, path);
}

inline engine::GameObject* Node(engine::GameObject* go, std::string_view path) {
    if (!go) return nullptr;
    engine::Transform* t = go->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

inline void Show(engine::GameObject* go, bool show) {
    if (go && go->ActiveSelf() != show) go->SetActive(show);
}

// The centre of a node's rectangle in screen pixels (z 0), from the last layout.
inline glm::vec3 ScreenCentre(engine::GameObject* go) {
    auto* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return glm::vec3(0.f);
    return glm::vec3(rect->LocalToScreen(rect->LocalRect().Center()), 0.f);
}

inline engine::RectTransform* RectOf(engine::GameObject* go) {
    return go ? go->GetComponent<engine::RectTransform>() : nullptr;
}

// The anchored position that puts the centre of `rect` on a screen point (from the last layout).
glm::vec2 AnchoredAt(engine::RectTransform& rect, glm::vec2 screenPoint);
// Moves a node's anchored position from where it is to `to` (parent units), tied to the node.
engine::TweenPtr MoveAnchored(engine::RectTransform& rect, glm::vec2 to, float time);
// Fades a group's opacity from where it is to `to`, tied to the group's node.
engine::TweenPtr Fade(engine::CanvasGroup& group, float to, float time);

// A template of its own for the node at `path` of a window's template (the item a list copies),
// or nullptr when the window or the node is missing.
std::shared_ptr<engine::SceneTemplate> ChildTemplate(const std::string& windowName,
                                                     std::string_view path);

// A share as a player reads it: whole percents ("30%", "120%"); 0.3 is stored as 0.30000001
// and must not show its float noise.
std::string PercentText(float fraction);

// The click every button of the game makes, for taps handled in code.
void ClickSound();

// The current level, or nullptr with the error "roomInfo is empty".
RoomInfo* CurrentRoom();

// The screen is tablet-shaped (windows scale their panels down).
bool IsPadScreen();

}  // namespace kerbside::ui
