#pragma once
// The desktop's advert network: a real little advert service on the player's machine. Each unit
// loads a moment after the service starts and again after each show; a show puts our advert
// window up (AdScreen, installed by the interface) with its countdown, and what the player does
// there decides the outcome: a rewarded advert pays only when its countdown ran out before it was
// closed. Without a screen (headless runs) a show plays by itself on real time.
//
// The mode chooses what the service does (the command line's --ads):
//   Ask       the player decides at the window (headless: as Watch)
//   Watch     every advert plays to its end and closes by itself
//   Skip      every advert is closed at once: rewarded adverts pay nothing
//   Unloaded  no unit ever loads
//   FailShow  units load, but every show fails to reach the screen
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/sdk/ad_network.h"

namespace kerbside {

enum class AdMode { Ask, Watch, Skip, Unloaded, FailShow };

// "ask", "watch", "skip", "unloaded", "failshow".
const char* AdModeName(AdMode mode);
std::optional<AdMode> ParseAdMode(std::string_view text);

// Raises the events that end a show as `mode` plays it: FailShow fails, Skip closes without a
// reward, Watch (and Ask) closes after the reward of a rewarded advert.
void ReportShowEnd(AdsHandler& handler, AdFormat format, int showId, AdMode mode);

// How long the desktop's adverts take, in real seconds.
struct DesktopAdTimings {
    float rewardedSeconds = 5.f;
    float interstitialSeconds = 3.f;
    // From the start of the service, and from the end of each show, until a unit is loaded.
    float loadSeconds = 1.5f;

    // No waiting at all (headless runs: the bot and the tests never wait for an advert).
    static DesktopAdTimings Instant() { return {0.f, 0.f, 0.f}; }
};

// What puts a desktop advert in front of the player: the advert window.
class AdScreen {
public:
    struct Showing {
        AdFormat format = AdFormat::Interstitial;
        std::string placement;
        // The countdown; a rewarded advert pays when it ran out before the close.
        float seconds = 0.f;
        AdMode mode = AdMode::Ask;
    };
    virtual ~AdScreen() = default;
    // Puts the advert up; `closed(watched)` runs exactly once when it goes. False when nothing
    // could be shown (the show then fails; `closed` never runs).
    virtual bool Present(const Showing& showing, std::function<void(bool watched)> closed) = 0;
};

class DesktopAdNetwork : public AdNetwork {
public:
    DesktopAdNetwork(AdMode mode, DesktopAdTimings timings);
    ~DesktopAdNetwork() override;

    // The interface's advert window; without one, shows play by themselves.
    void SetScreen(std::unique_ptr<AdScreen> screen);
    AdMode Mode() const { return mode; }
    const DesktopAdTimings& Timings() const { return timings; }

    void Start(AdsHandler& events) override;
    void Update(float unscaledDt) override;
    bool IsLoaded(AdFormat format) const override;
    void Show(AdFormat format, const std::string& placement, int showId) override;

private:
    struct Unit {
        bool loaded = false;
        float loadIn = 0.f;
    };
    struct Playing {
        int showId = 0;
        AdFormat format = AdFormat::Interstitial;
        float left = 0.f;  // headless: the countdown still to run
        bool onScreen = false;
        bool failed = false;
    };
    Unit& UnitOf(AdFormat format) { return format == AdFormat::Rewarded ? rewarded : interstitial; }
    const Unit& UnitOf(AdFormat format) const {
        return format == AdFormat::Rewarded ? rewarded : interstitial;
    }
    float SecondsOf(AdFormat format) const;
    void Reload(AdFormat format);
    void End(int showId, AdFormat format, AdMode outcome);

    AdMode mode;
    DesktopAdTimings timings;
    std::unique_ptr<AdScreen> screen;
    AdsHandler* handler = nullptr;
    bool initReported = false;
    Unit interstitial, rewarded;
    std::optional<Playing> playing;
    // Shows asked for while another played: they fail on the next Update.
    struct Refused {
        int showId;
        AdFormat format;
    };
    std::vector<Refused> refused;
    // Set while this network lives: a screen that closes after it was replaced does nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace kerbside
