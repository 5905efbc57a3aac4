#pragma once
// The advert network of unit tests: both units are always loaded (unless the mode says they never
// load), and a show ends on the next Update with no countdown, as the mode says: watched to the
// end, closed at once, or failed to show. It counts what it was asked to show.
#include <string>
#include <vector>

#include "game/sdk/ad_network.h"
#include "game/sdk/desktop_ad_network.h"

namespace kerbside {

class InstantAdNetwork : public AdNetwork {
public:
    explicit InstantAdNetwork(AdMode mode = AdMode::Watch) : mode(mode) {}

    void Start(AdsHandler& events) override;
    void Update(float unscaledDt) override;
    bool IsLoaded(AdFormat format) const override;
    void Show(AdFormat format, const std::string& placement, int showId) override;

    // What the next shows do (Ask behaves as Watch: nobody is there to decide).
    AdMode mode;
    // The placements shown, in order ("" for interstitials).
    std::vector<std::string> shown;

private:
    struct Pending {
        AdFormat format;
        int showId;
        AdMode mode;
    };
    AdsHandler* handler = nullptr;
    bool initReported = false;
    std::vector<Pending> pending;
};

}  // namespace kerbside
