/*
 * Plays adverts without a real advert service: Start stores the handler and sets the load timers,
 * and Update counts them down. Show records one playing advert, which ends through the screen's
 * callback or, with no screen, through the countdown in Update. Both ways meet in End, which
 * clears the show, restarts the unit's loading and raises the events. Shows that fail are marked
 * in Show and reported by a later Update.
 */
#include "game/sdk/desktop_ad_network.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"

namespace kerbside {

namespace {
struct ModeName {
    AdMode mode;
    const char* name;
};
// Both lookups read this table, so a new mode needs a row here, or it prints as "?" and cannot be
// parsed. Matching is exact: "Watch" with a capital finds nothing.
constexpr ModeName MODE_NAMES[] = {{AdMode::Ask, "ask"},
                                   {AdMode::Watch, "watch"},
                                   {AdMode::Skip, "skip"},
                                   {AdMode::Unloaded, "unloaded"},
                                   {AdMode::FailShow, "failshow"}};
}  // namespace

const char* AdModeName(AdMode mode) {
    for (const ModeName& m : MODE_NAMES)
        if (m.mode == mode) return m.name;
    return "?";
}

std::optional<AdMode> ParseAdMode(std::string_view text) {
    for (const ModeName& m : MODE_NAMES)
        if (text == m.name) return m.mode;
    return std::nullopt;
}

void ReportShowEnd(AdsHandler& handler, AdFormat format, int showId, AdMode mode) {
    const bool rewarded = format == AdFormat::Rewarded;
    if (mode == AdMode::FailShow) {
        if (rewarded)
            handler.OnRVFailedToShow(showId);
        else
            handler.OnInterFailedToShow(showId);
        return;
    }
    if (!rewarded) {
        handler.OnInterClose(showId);
        return;
    }
    // The reward must come before the close, because the close ends the show and the handler
    // ignores events for a show that has ended.
    if (mode != AdMode::Skip) handler.OnRVRewardUser(showId);
    handler.OnRVClose(showId);
}

DesktopAdNetwork::DesktopAdNetwork(AdMode mode, DesktopAdTimings t) : mode(mode), timings(t) {}

DesktopAdNetwork::~DesktopAdNetwork() {
    *alive = false;
}

void DesktopAdNetwork::SetScreen(std::unique_ptr<AdScreen> s) {
    screen = std::move(s);
}

void DesktopAdNetwork::Start(AdsHandler& events) {
    // The handler is kept as a plain pointer and not owned, so it must outlive the updates and
    // shows of this network.
    handler = &events;
    initReported = false;
    interstitial = rewarded = Unit{false, timings.loadSeconds};
    engine::Log::InfoF("Ads: the desktop advert service starts ({})", AdModeName(mode));
}

float DesktopAdNetwork::SecondsOf(AdFormat format) const {
    return format == AdFormat::Rewarded ? timings.rewardedSeconds : timings.interstitialSeconds;
}

void DesktopAdNetwork::Update(float dt) {
    if (!handler) return;
    // This runs before the loading step, so even with a load time of 0 no unit is loaded yet while
    // OnAdsInitialized runs.
    if (!initReported) {
        initReported = true;
        handler->OnAdsInitialized();
    }
    // Written as a negated comparison so that NaN is caught along with negative steps; such a
    // frame counts as 0 seconds.
    if (!(dt >= 0.f) || !std::isfinite(dt)) dt = 0.f;
    for (Unit* unit : {&interstitial, &rewarded}) {
        if (unit->loaded || mode == AdMode::Unloaded) continue;
        unit->loadIn -= dt;
        if (unit->loadIn <= 0.f) unit->loaded = true;
    }
    std::vector<Refused> now;
    // Swapping the list out first lets a handler call Show during these events: a newly refused
    // show lands in the emptied member and waits for the next Update. These reports bypass End, so
    // the playing advert and its unit are untouched.
    now.swap(refused);
    for (const Refused& r : now) ReportShowEnd(*handler, r.format, r.showId, AdMode::FailShow);
    if (!playing || playing->onScreen) return;
    // A show that failed, or one that plays by itself with no screen.
    const Playing p = *playing;
    if (p.failed) {
        End(p.showId, p.format, AdMode::FailShow);
        return;
    }
    // With 3 seconds left and steps of 0.5, the sixth Update reaches 0 and ends the show as
    // watched. Skip ends it on the first Update whatever is left.
    playing->left -= dt;
    if (mode == AdMode::Skip) {
        End(p.showId, p.format, AdMode::Skip);
    } else if (playing->left <= 0.f) {
        End(p.showId, p.format, AdMode::Watch);
    }
}

bool DesktopAdNetwork::IsLoaded(AdFormat format) const {
    return UnitOf(format).loaded;
}

void DesktopAdNetwork::Reload(AdFormat format) {
    UnitOf(format) = Unit{false, timings.loadSeconds};
}

void DesktopAdNetwork::End(int showId, AdFormat format, AdMode outcome) {
    // A close that comes twice, or for an earlier show, stops here and cannot end the current one.
    if (!playing || playing->showId != showId) return;
    // The state is cleared before the events go out, so a handler that calls Show from them is not
    // refused as a second advert.
    playing.reset();
    Reload(format);
    if (handler) ReportShowEnd(*handler, format, showId, outcome);
}

void DesktopAdNetwork::Show(AdFormat format, const std::string& placement, int showId) {
    if (playing) {
        // One advert at a time: the second fails and the one on screen plays on.
        engine::Log::Warning("Ads: an advert is already on screen; the new one fails to show");
        refused.push_back({showId, format});
        return;
    }
    Playing p{showId, format, SecondsOf(format), false, false};
    // Only a mark is left here, since a network must not raise events from inside Show; the next
    // Update reports the failure.
    if (mode == AdMode::FailShow || !IsLoaded(format)) {
        p.failed = true;
        playing = p;
        return;
    }
    UnitOf(format).loaded = false;
    playing = p;
    if (!screen) return;
    AdScreen::Showing showing{format, placement, SecondsOf(format), mode};
    std::weak_ptr<bool> token = alive;
    // The callback may outlive this network, so it checks the token before touching any member.
    const bool up = screen->Present(showing, [this, token, showId, format](bool watched) {
        if (token.expired()) return;
        End(showId, format, watched ? AdMode::Watch : AdMode::Skip);
    });
    if (up)
        playing->onScreen = true;
    else
        playing->failed = true;
}

}  // namespace kerbside
