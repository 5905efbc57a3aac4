#pragma once
// EmojiView: one speech-bubble over the queue or over a parked bus. Bubbles are reused: a shown
// bubble hides itself after EMOJI_TIME and becomes idle again.
#include <glm/glm.hpp>

#include "engine/core/routine.h"
#include "engine/scene/game_object.h"
#include "game/base/game_enums.h"

namespace kerbside {

enum class EmojiType : int { Think = 0, Angry = 1, Happy2 = 2, Laugh2 = 3 };

// "Think", "Angry", "Happy2", "Laugh2" (the bubble's template name after "Emoji_").
const char* EmojiTypeName(EmojiType type);

class EmojiView {
public:
    static constexpr float SHOW_TIME = 3.2f;

    // The bubble starts hidden and idle.
    EmojiView(engine::GameObject* object, EmojiType type);

    // Shows the bubble at `point` for SHOW_TIME, then hides it again.
    void UseShow(const glm::vec3& point);
    void ClearData();
    void Refesh() {}

    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    ItemState State = ItemState::CanUse;
    EmojiType Type = EmojiType::Think;

private:
    engine::RoutineHandle hideTimer;
};

}  // namespace kerbside
