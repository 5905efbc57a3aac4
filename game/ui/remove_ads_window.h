#pragma once
// The ad-removal offer: 30 days without interstitials (the catalogue's "NoAds" product, or the
// product the sale table names for it) and, where the catalogue has one, a permanent removal
// ("NoAdsMax"). While a removal runs the 30-day button hides and the time left shows ("Current
// valid time" with days and hh:mm:ss, refreshed once a second); with the permanent removal it
// says "Owned". A purchase runs through the wait window; its result arrives as RemoveAd and
// LimitNotAdMsg, on which the window refreshes and stays open.
//
// While it is open the city shows the advert television (ShowNoAds [true], [false] on closing).
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/base/send.h"
#include "game/ui/base_window.h"

namespace kerbside {

struct IAPData;

class RemoveAdsWindow : public BaseWindowWrapper<RemoveAdsWindow> {
public:
    // How far the offer rises on a tablet.
    static constexpr float PAD_RAISE = 70.f;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    // The 30-day product and the permanent one from the catalogue ("" for none).
    void ChooseProducts();
    void Refresh();
    void RefreshTime();
    const std::string& ProductId() const { return productId; }
    const std::string& OnceProductId() const { return onceId; }

private:
    void OnBuy(const std::string& id);
    void OnCloseTap();
    void OnRemoveAd(const MsgArgs& args);
    void OnLimitNotAd(const MsgArgs& args);

    engine::GameObject* adsPanel = nullptr;
    glm::vec2 adsPosition{0.f};
    engine::Button* btnClose = nullptr;
    engine::Button* btnBuy = nullptr;
    engine::Button* btnBuyOnce = nullptr;
    engine::Text* txtPrice = nullptr;
    engine::Text* txtOncePrice = nullptr;
    engine::Text* txtTime = nullptr;
    int listeners[3] = {0, 0, 0};
    std::string productId;
    std::string onceId;
};

}  // namespace kerbside
