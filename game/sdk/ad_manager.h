#pragma once
// The advert facade of the publisher's bundle: when an interstitial may be shown, the rewarded
// adverts and their callbacks, the counters of watched adverts with their milestone events.
//
// Pacing. After the game opens no interstitial may be shown for an opening countdown (longer on
// the very first run); then at most one per interval. Showing an interstitial, closing it, and
// every rewarded advert that pays restart the interval. The timers run on real time (the
// advert's own clock, as on a phone where the bundle counts while the game stands still).
//
// One advert at a time. Each show gets an id; the network's events name the show they belong to,
// and an event for any other show (late, doubled, or of an advert that was refused) is ignored,
// so a callback runs at most once and only for its own advert. While an advert is on screen the
// game's time stands still: the facade takes one hold on the frame clock when a show starts and
// gives it back when the show ends (closed or failed), whatever ended it.
//
// A rewarded advert pays after it was watched: the reward event, then DELAY_REWARD_TIME seconds
// later the done callback, once. An advert that fails to show calls the failed callback and ends
// the show; one that is closed early ends it with neither.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/base/singleton.h"
#include "game/data/local_save.h"
#include "game/sdk/ad_network.h"
#include "game/sdk/ad_settings.h"
#include "game/sdk/wait_log_event.h"

namespace kerbside {

class AdManager : public Singleton<AdManager>, public AdsHandler {
public:
    static constexpr const char* REWARD_AD_COUNT = save_keys::REWARD_AD_COUNT;
    static constexpr const char* INTERSTITIAL_AD_COUNT = save_keys::INTERSTITIAL_AD_COUNT;
    static constexpr const char* AD_IS_FIRST_OPEN = save_keys::AD_IS_FIRST_OPEN;
    static constexpr const char* REMOVE_AD_KEY = save_keys::REMOVE_AD_KEY;
    static constexpr float DELAY_REWARD_TIME = 0.1f;
    // The custom event every advert event goes out as, with one value naming what happened.
    static constexpr const char* TOTAL_EVENT = "ad_aa_Total_Event";
    // The counts at which a milestone event goes to each provider.
    static const std::vector<int>& adCountList();

    ~AdManager() override;

    // Before Init: the settings (read from config/ads when none were set) and the network (the
    // instant one when none was set).
    void SetSettings(AdSettings s) {
        settings = std::move(s);
        settingsSet = true;
    }
    const AdSettings& Settings() const { return settings; }
    void SetNetwork(std::unique_ptr<AdNetwork> network);
    AdNetwork* Network() const { return network.get(); }

    void Init();
    // Once per frame with real (unscaled) seconds.
    void Update(float unscaledDt);

    bool IsInterstitialCanShow() const;
    // The network has an interstitial loaded.
    bool IsInterstitialADReady() const;
    // Shows an interstitial when the pacing allows and one is loaded. `ended` runs once for this
    // advert: true when it closed after it was on screen, false when it failed to show. Returns
    // false (and `ended` never runs) when no interstitial was shown.
    bool ShowInterstitialAD(std::function<void(bool shown)> ended = {});
    // The interval starts again from now.
    void ResetInterTime();

    bool IsRewardADReady() const;
    // Shows a rewarded advert named `name` (its placement). `done` runs once when it was watched,
    // `failed` once when it could not be shown; neither when it was closed early or never shown.
    // False when no advert was shown (not loaded, or another advert is on screen).
    bool ShowRewardAD(const std::string& name, std::function<void()> done,
                      std::function<void()> failed = {});
    void RemoveAds();
    // Milestone events of the two counters ("Reward", "Interstitial").
    void LogAdCount(const std::string& name, int count);

    // The network's events.
    void OnAdsInitialized() override;
    void OnInterClose(int showId) override;
    void OnInterFailedToShow(int showId) override;
    void OnRVRewardUser(int showId) override;
    void OnRVFailedToShow(int showId) override;
    void OnRVClose(int showId) override;

    int RewardAdCount() const { return m_rewardAdCount; }
    void SetRewardAdCount(int value);
    int InterstitialAdCount() const { return m_intertitialAdCount; }
    void SetInterstitialAdCount(int value);
    bool IsFirstOpen() const { return m_isFirstOpen; }
    void SetIsFirstOpen(bool value);
    bool IsRemoveAD() const { return m_isRemoveAD; }
    void SetIsRemoveAD(bool value);
    // An advert is on screen.
    bool IsPlayingAD() const { return isPlayingAD; }
    bool Initialized() const { return initDone; }

    // Pacing state (read by tests and the developer tools).
    float curInterTime = 0.f;
    float interIntervalTime = 0.f;
    float cutdownOpenTime = 0.f;
    bool isReadyInterTime = false;
    std::string AdName;
    WaitLogEvent interLogEvent{RequestType::Interstitial};
    WaitLogEvent rewardLogEvent{RequestType::Reward};

private:
    struct Show {
        int id = 0;
        AdFormat format = AdFormat::Interstitial;
        std::function<void(bool)> interEnded;
        std::function<void()> rewardDoneCallBack;
        std::function<void()> rewardFailedCallBack;
        bool rewarded = false;
    };
    struct PendingReward {
        std::function<void()> done;
        float wait = 0.f;
    };

    // The show `showId` of `format` is the one on screen (else the event is logged and dropped).
    Show* Current(int showId, AdFormat format, const char* event);
    int BeginShow(AdFormat format);
    void EndShow();
    void SetIsPlayingAD(bool value);
    static void TrackTotal(const std::string& value);

    AdSettings settings;
    bool settingsSet = false;
    std::unique_ptr<AdNetwork> network;
    bool initDone = false;
    int m_rewardAdCount = 0;
    int m_intertitialAdCount = 0;
    bool m_isFirstOpen = true;
    bool m_isRemoveAD = false;
    bool isPlayingAD = false;
    int nextShowId = 0;
    std::optional<Show> current;
    std::vector<PendingReward> pendingRewards;
};

}  // namespace kerbside
