#pragma once
// One reward on the piggy bank's win-streak bar: its icon and amount, a check mark once claimed,
// and its button, which takes a tap only while the streak has reached it and it is not claimed.
// The first reward waiting to be claimed stands out: larger and a little raised.
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/ref_piggy_bank.h"

namespace kerbside {

class RewardItemView {
public:
    static constexpr float HIGHLIGHT_SCALE = 1.4f;
    static constexpr float HIGHLIGHT_RAISE = 10.f;

    // The item on its node, for its table row.
    RewardItemView(engine::GameObject* object, const RefPiggyBank& row);

    // Claimed and reached marks, the check mark and the button.
    void SetState(bool claimed, bool reached);
    // Larger and raised, or back to its own size and height.
    void SetHighlight(bool on);
    // Claimed-looking (a new cycle began while it was shown as the last one claimed).
    void ShowClaimed();
    // Where the item sits along the bar (x of its anchored position).
    void SetX(float x);

    int ID = 0;
    const RefPiggyBank* ref = nullptr;
    bool finish = false;
    bool isGet = false;
    engine::GameObject* go = nullptr;
    engine::RectTransform* rect = nullptr;
    float originY = 0.f;
    engine::Button* button = nullptr;
    engine::RectTransform* buttonRect = nullptr;
    engine::Text* txtNum = nullptr;
    engine::GameObject* imgYes = nullptr;
};

}  // namespace kerbside
