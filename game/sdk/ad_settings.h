#pragma once
// The advert bundle's settings, from the resource "config/ads" (JSON): the opening countdown
// (whether it runs, how long on the very first run and on later runs), the interval between two
// interstitials, the two advert units, and how long the desktop service's adverts take.
//
// The file is content: a value that is missing, of the wrong kind, not finite or out of bounds is
// logged with its name and replaced by its default, and a file that cannot be read gives the
// defaults. The whole-game tests start with Immediate() instead (HostOptions::adSettings), so no
// test waits for an interstitial; a test of the pacing sets its own.
#include <string>

#include "game/sdk/desktop_ad_network.h"

namespace kerbside {

struct AdSettings {
    static constexpr float MAX_PACING_SECONDS = 24.f * 3600.f;
    static constexpr float MAX_ADVERT_SECONDS = 120.f;
    static constexpr size_t MAX_UNIT_LENGTH = 64;

    bool openCountdown = true;
    float firstOpenCountdown = 90.f;
    float laterOpenCountdown = 30.f;
    float interstitialInterval = 45.f;
    std::string interstitialUnit = "kerbside-interstitial";
    std::string rewardedUnit = "kerbside-rewarded";
    DesktopAdTimings desktop;

    // No countdown, no interval and adverts that end at once: an interstitial is due whenever
    // the game asks for one (the test configuration of the whole-game tests).
    static AdSettings Immediate();
    // The settings of "config/ads" in the resource folders.
    static AdSettings Load();
    // The settings of a JSON text; `source` names it in the log.
    static AdSettings Parse(const std::string& text, const std::string& source);
};

}  // namespace kerbside
