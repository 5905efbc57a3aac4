#pragma once
// The shop's banner: a carousel of the special offers (the 30-day-plus-props removal, the
// first-purchase pack, the limited-time pack). Only the cards that show count as pages; with
// none the banner hides. While the limited-time offer is unbought the store checks it once a
// second, and a card that comes or goes re-pages the carousel.
#include <memory>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_template.h"
#include "engine/ui/scroll_rect.h"
#include "game/base/send.h"
#include "game/ui/gift_view.h"
#include "game/ui/no_ads_view.h"
#include "game/ui/scroll_snap.h"

namespace kerbside {

class BannerPanel {
public:
    static constexpr const char* CONTENT = "Scroll View/Viewport/Content";

    BannerPanel(engine::GameObject* group, std::shared_ptr<engine::SceneTemplate> dotTemplate);
    ~BannerPanel();
    BannerPanel(const BannerPanel&) = delete;
    BannerPanel& operator=(const BannerPanel&) = delete;

    // `toLast`: the shop was opened for the first-purchase pack.
    void Refresh(bool toLast);
    void InitMsg();
    void ClearMsg();
    void RefeshFitter();
    void Tick(float unscaledDt) { snap.Tick(unscaledDt); }
    void EndVisit() { snap.EndVisit(); }

    bool IsShown() const { return groupGO && groupGO->ActiveSelf(); }
    int VisibleCards() const;
    ScrollSnap& Snap() { return snap; }
    engine::ScrollRect* Scroll() { return scroll; }
    NoAdsView* NoAdsPlus() { return noAdsPlus.get(); }
    GiftView* FirstPurchase() { return firstPack.get(); }
    GiftView* LimitedTime() { return limitPack.get(); }

private:
    void OnLimitTime(const MsgArgs&);

    engine::GameObject* groupGO = nullptr;
    engine::ScrollRect* scroll = nullptr;
    std::shared_ptr<engine::SceneTemplate> dotTemplate;
    engine::Transform* dotParent = nullptr;
    std::unique_ptr<NoAdsView> noAdsPlus;
    std::unique_ptr<GiftView> firstPack;
    std::unique_ptr<GiftView> limitPack;
    ScrollSnap snap;
    bool listening = false;
};

}  // namespace kerbside
