#pragma once
// A dimming mask behind a modal window: one copy of the interface template "WindowMask", lent to a
// window while it is open and given back (State None) when it closes, so masks are reused.
#include "engine/scene/game_object.h"
#include "engine/ui/ui_image.h"

namespace kerbside {

enum class UIMaskState : int { None = 0, Use = 1 };

class MaskItemView {
public:
    explicit MaskItemView(engine::GameObject* item);

    engine::GameObject* ItemGO = nullptr;
    UIMaskState State = UIMaskState::None;
    engine::UiImage* imgMask = nullptr;

    // Places the mask directly behind the window (same canvas, one sibling lower) at `alpha`.
    void SetData(engine::Transform* winTR, float alpha);
    void ClearData();
    // The mask's object still exists (a torn-down scene takes it along).
    bool Alive() const { return ref.Get() != nullptr; }

private:
    engine::ObjectRef ref;
};

}  // namespace kerbside
