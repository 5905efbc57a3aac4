/*
 * Shows a list of received rewards as a row of icons with amounts. Both ShowRewards forms end in
 * Show, which merges the list into props and then either redraws the open window or opens it,
 * where OnPreOpen does the drawing. Rebuild matches the item views to props, making copies of the
 * template node as needed and keeping them for later lists. Closing hides the views but leaves
 * props as the last list shown.
 */
#include "game/ui/reward_window.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/store/props_base.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

PropItemView::PropItemView(engine::GameObject* object) : go(object) {
    image = go ? go->GetComponent<engine::UiImage>() : nullptr;
    text = ui::Get<engine::Text>(go, "Text");
}

void PropItemView::Set(const std::string& sprite, int amount) {
    // This exact sprite name is what marks the coin row, so renaming the sprite would lose the
    // mark.
    isCoin = sprite == "coin";
    if (image) image->SetSprite("UI", sprite);
    Util::SetTextFormatArgs(text, "x{0}", amount);
    ui::Show(go, true);
}

void RewardWindow::ShowRewards(const std::vector<Reward>& rewards) {
    Instance().Show(rewards);
}

void RewardWindow::ShowRewards(const PropsBase& pack) {
    std::vector<Reward> rewards;
    // Items without an icon (a revive's hidden extras) are not shown.
    for (const PropItem& item : pack.Items())
        if (item.IconImg && !item.IconImg->empty()) rewards.emplace_back(*item.IconImg, item.Value);
    ShowRewards(rewards);
}

// Amounts are merged before the limit is checked, so coin 10, heart 1, coin 5 becomes coin 15,
// heart 1. Even with MAX_REWARDS rows filled, a sprite already listed still gains its amount; only
// a new sprite is dropped.
void RewardWindow::Show(const std::vector<Reward>& rewards) {
    props.clear();
    for (const Reward& reward : rewards) {
        auto same = std::find_if(props.begin(), props.end(),
                                 [&](const Reward& r) { return r.first == reward.first; });
        if (same != props.end()) {
            same->second += reward.second;
        } else if (props.size() < MAX_REWARDS) {
            props.push_back(reward);
        } else {
            engine::Log::Error("[ui] RewardWindow: more than " + std::to_string(MAX_REWARDS) +
                               " rewards; " + reward.first + " is not shown");
        }
    }
    // An open window does not pass through OnPreOpen again, so it has to be rebuilt here.
    // Otherwise props is already filled when Open leads to OnPreOpen, which draws it.
    if (IsOpen() && !IsStandIn()) {
        Rebuild();
        return;
    }
    Open();
}

void RewardWindow::InitCtrl() {
    engine::GameObject* go = &gameObject();
    root = ui::Node(go, "Root");
    btnClose = ui::Get<engine::Button>(go, "Root/btnClose");
    listParent = ui::Node(go, "Root/Rewards");
    itemTemplate = ui::ChildTemplate(WindowName(), "Root/prop");
    // The node in the window serves only as the pattern for the copies and would otherwise show as
    // an extra reward.
    if (engine::GameObject* prop = ui::Node(go, "Root/prop")) prop->SetActive(false);
    if (!root || !btnClose || !listParent || !itemTemplate)
        engine::Log::Error(
            "[ui] RewardWindow: the template lacks Root, its btnClose, Rewards or prop");
}

void RewardWindow::OnPreOpen() {
    LevelWindow::OnPreOpen();
    if (root) Util::SetScale(&root->transform(), ui::IsPadScreen() ? 0.8f : 1.f);
    Rebuild();
}

// Views are reused by index and never destroyed here. After a list of 3, a list of 5 adds prop_3
// and prop_4; a following list of 2 fills the first two and hides the other three.
void RewardWindow::Rebuild() {
    if (!listParent || !itemTemplate) return;
    for (size_t i = 0; i < props.size(); ++i) {
        // The index reaches items.size() only when the views run out, and each pass adds exactly
        // one, so items[i] below exists.
        if (i == items.size()) {
            engine::GameObject* copy = itemTemplate->Instantiate(&listParent->transform());
            copy->SetName("prop_" + std::to_string(i));
            items.emplace_back(copy);
        }
        items[i].Set(props[i].first, props[i].second);
    }
    for (size_t i = props.size(); i < items.size(); ++i) ui::Show(items[i].go, false);
}

void RewardWindow::OnClose() {
    for (PropItemView& item : items) ui::Show(item.go, false);
    LevelWindow::OnClose();
}

void RewardWindow::InitMsg() {
    // The button clicks by itself.
    if (btnClose && !closeListener)
        closeListener = btnClose->AddListener([this] { CloseWindow(); });
}

// The id is zeroed so that the next InitMsg hooks the button again.
void RewardWindow::ClearMsg() {
    if (btnClose && closeListener) btnClose->RemoveListener(closeListener);
    closeListener = 0;
}

}  // namespace kerbside
