#pragma once
// Small helpers the level windows share (internal to game/ui).
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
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

// The click every button of the game makes, for taps handled in code.
void ClickSound();

// The current level, or nullptr with the error "roomInfo is empty".
RoomInfo* CurrentRoom();

// The screen is tablet-shaped (windows scale their panels down).
bool IsPadScreen();

}  // namespace kerbside::ui
