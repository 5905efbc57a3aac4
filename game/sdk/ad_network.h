#pragma once
// The advert mediation behind the bundle's advert facade (AdManager): units that load, and shows
// that end in events. A backend (the desktop one, the instant one of the tests, a phone's network)
// implements AdNetwork; AdManager implements AdsHandler, the events a network raises.
//
// Every show carries the id AdManager gave it, and every event names the show it belongs to, so
// an event that arrives late (or twice) can never pay or close another advert. A network never
// raises an event from inside Show: outcomes arrive from its Update or from its screen.
#include <string>

namespace kerbside {

enum class AdFormat { Interstitial, Rewarded };

// The events of the advert service, each for one show.
class AdsHandler {
public:
    virtual ~AdsHandler() = default;
    // The service finished starting; until then the facade does nothing.
    virtual void OnAdsInitialized() = 0;
    // An interstitial that was on screen was dismissed.
    virtual void OnInterClose(int showId) = 0;
    // An interstitial could not be put on screen.
    virtual void OnInterFailedToShow(int showId) = 0;
    // The player watched the rewarded advert far enough to earn its reward.
    virtual void OnRVRewardUser(int showId) = 0;
    // A rewarded advert could not be put on screen.
    virtual void OnRVFailedToShow(int showId) = 0;
    // A rewarded advert that was on screen was dismissed (after its reward, if it earned one).
    virtual void OnRVClose(int showId) = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    // Starts the service: the units begin to load; OnAdsInitialized follows (from Update).
    virtual void Start(AdsHandler& events) = 0;
    // Once per frame with real (unscaled) seconds.
    virtual void Update(float unscaledDt) = 0;
    virtual bool IsLoaded(AdFormat format) const = 0;
    // Puts an advert of the unit on screen. Its outcome comes as events naming `showId`: for an
    // interstitial OnInterClose or OnInterFailedToShow; for a rewarded advert OnRVFailedToShow,
    // or OnRVClose (preceded by OnRVRewardUser when it was watched).
    virtual void Show(AdFormat format, const std::string& placement, int showId) = 0;
};

}  // namespace kerbside
