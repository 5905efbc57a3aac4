#include "game/sdk/instant_ad_network.h"

namespace kerbside {

void InstantAdNetwork::Start(AdsHandler& events) {
    handler = &events;
    initReported = false;
}

void InstantAdNetwork::Update(float) {
    if (!handler) return;
    if (!initReported) {
        initReported = true;
        handler->OnAdsInitialized();
    }
    std::vector<Pending> now;
    now.swap(pending);
    for (const Pending& p : now) ReportShowEnd(*handler, p.format, p.showId, p.mode);
}

bool InstantAdNetwork::IsLoaded(AdFormat) const {
    return mode != AdMode::Unloaded;
}

void InstantAdNetwork::Show(AdFormat format, const std::string& placement, int showId) {
    shown.push_back(placement);
    // A unit that is not loaded cannot be shown: it fails as FailShow does.
    pending.push_back({format, showId, IsLoaded(format) ? mode : AdMode::FailShow});
}

}  // namespace kerbside
