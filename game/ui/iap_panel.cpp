/*
 * Fills the coin group with copies of one template, made on first need and kept for later
 * refreshes. Refresh makes the free tile before the coin tiles, then pairs the "Gold" products
 * with tiles by position.
 */
#include "game/ui/iap_panel.h"

#include "engine/core/log.h"
#include "engine/ui/ui_system.h"
#include "game/store/iap_data.h"
#include "game/store/my_iap_manager.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

IAPPanel::IAPPanel(engine::GameObject* group, std::shared_ptr<engine::SceneTemplate> item)
    : itemTemplate(std::move(item)) {
    // The authored item is hidden and serves only to find the parent for the copies.
    engine::GameObject* authored = ui::Node(group, ITEM);
    ui::Show(authored, false);
    if (authored) plane = authored->transform().Parent();
    if (!plane || !itemTemplate) engine::Log::Error("[ui] IAPPanel: the group lacks plane/item");
}

engine::GameObject* IAPPanel::NewItem() {
    if (!plane || !itemTemplate) return nullptr;
    engine::GameObject* go = itemTemplate->Instantiate(plane);
    go->SetActive(true);
    return go;
}

void IAPPanel::Refresh() {
    if (!freeView)
        if (engine::GameObject* go = NewItem()) {
            go->SetName("free");
            freeView = std::make_unique<FreeView>(go);
        }
    // Counts "Gold" products only: in a list of Gold, other, Gold, the third product gets tile 1.
    // A tile keeps the product it was built with, so the Gold products must keep their order
    // between refreshes.
    size_t next = 0;
    for (const IAPData& p : MyIAPManager::Instance().GetIAPList()) {
        if (p.rewardType != "Gold") continue;
        if (next == itemList.size()) {
            engine::GameObject* go = NewItem();
            if (!go) break;
            go->SetName(p.id);
            itemList.push_back(std::make_unique<IAPView>(go, p));
        }
        itemList[next++]->Refresh();
    }
    RefreshFree();
}

void IAPPanel::RefreshFree() {
    if (freeView) freeView->Refresh();
}

void IAPPanel::RefeshFitter() {
    engine::UiSystem::Get().ForceLayout();
}

}  // namespace kerbside
