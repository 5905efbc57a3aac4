#pragma once
// The shop's coin group: the daily free gift first, then one tile per coin pack of the catalogue,
// in catalogue order, all copies of the group's hidden item template.
#include <memory>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_template.h"
#include "game/ui/shop_item_view.h"

namespace kerbside {

class IAPPanel {
public:
    static constexpr const char* ITEM = "plane/item";

    IAPPanel(engine::GameObject* group, std::shared_ptr<engine::SceneTemplate> itemTemplate);
    void Refresh();
    // The day changed: the free gift may be claimed again.
    void RefreshFree();
    void RefeshFitter();

    FreeView* Free() { return freeView.get(); }
    const std::vector<std::unique_ptr<IAPView>>& Items() const { return itemList; }

private:
    engine::GameObject* NewItem();

    engine::Transform* plane = nullptr;
    std::shared_ptr<engine::SceneTemplate> itemTemplate;
    std::unique_ptr<FreeView> freeView;
    std::vector<std::unique_ptr<IAPView>> itemList;
};

}  // namespace kerbside
