/*
 * Draws one reward of the streak bar and keeps its button in step with its state. The constructor
 * finds the nodes and fills in icon and amount from the table row; the owner then sets the state,
 * highlight and place along the bar.
 */
#include "game/ui/reward_item_view.h"

#include "engine/ui/ui_image.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

// Only a pointer to the row is kept, so the table row must outlive the item.
RewardItemView::RewardItemView(engine::GameObject* object, const RefPiggyBank& row)
    : ID(row.id), ref(&row), go(object) {
    rect = ui::RectOf(go);
    button = ui::Get<engine::Button>(go, "imgBG");
    buttonRect = ui::RectOf(ui::Node(go, "imgBG"));
    txtNum = ui::Get<engine::Text>(go, "txtNum/Text");
    imgYes = ui::Node(go, "imgYes");
    if (auto* icon = ui::Get<engine::UiImage>(go, "imgBG/imgIcon"))
        icon->SetSprite("UI", row.iconImg);
    if (buttonRect) originY = buttonRect->anchoredPosition.y;
    Util::SetTextFormatArgs(txtNum, "{0}", row.propNum);
}

void RewardItemView::SetState(bool claimed, bool reached) {
    isGet = claimed;
    finish = reached;
    ui::Show(imgYes, isGet);
    if (button) button->interactable = finish && !isGet;
}

void RewardItemView::SetHighlight(bool on) {
    if (!buttonRect) return;
    Util::SetScale(&buttonRect->transform(), on ? HIGHLIGHT_SCALE : 1.f);
    // The height is worked out from originY each time, so repeated calls do not add up: from an
    // originY of 5 the button goes to 15 and back to 5.
    buttonRect->anchoredPosition.y = originY + (on ? HIGHLIGHT_RAISE : 0.f);
}

// Changes the look only: isGet and finish keep their values, and the next SetState draws from its
// own arguments again.
void RewardItemView::ShowClaimed() {
    if (button) button->interactable = false;
    SetHighlight(false);
    ui::Show(imgYes, true);
}

void RewardItemView::SetX(float x) {
    if (rect) rect->anchoredPosition.x = x;
}

}  // namespace kerbside
