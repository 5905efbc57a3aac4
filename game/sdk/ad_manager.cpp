/*
 * Decides when an interstitial or rewarded advert may show, passes the show to the network and
 * turns the network's reports into the callers' callbacks. One advert is on screen at a time:
 * BeginShow gives it a new id and holds the engine clock, EndShow releases it, and Current drops
 * reports that carry another id or format. Update runs the opening countdown, the interval between
 * interstitials and the wait before an earned reward pays. Those timers stand still until the
 * network has called OnAdsInitialized.
 */
#include "game/sdk/ad_manager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "game/data/content_limits.h"
#include "game/sdk/instant_ad_network.h"
#include "game/sdk/sdk_bundle.h"

namespace kerbside {

namespace {
const char* YesNo(bool b) {
    return b ? "true" : "false";
}
}  // namespace

const std::vector<int>& AdManager::adCountList() {
    static const std::vector<int> list{1, 5, 10, 15, 20};
    return list;
}

AdManager::~AdManager() {
    // A game torn down while an advert played gives its hold back.
    SetIsPlayingAD(false);
}

// Belongs before Init, which creates an InstantAdNetwork when none is set and calls Start on the
// one in place.
void AdManager::SetNetwork(std::unique_ptr<AdNetwork> n) {
    network = std::move(n);
}

void AdManager::TrackTotal(const std::string& value) {
    SDKBundle::TrackCustomEvent(TOTAL_EVENT, {value});
}

void AdManager::Init() {
    if (!settingsSet) settings = AdSettings::Load();
    if (!network) network = std::make_unique<InstantAdNetwork>();
    m_rewardAdCount = LocalSave::GetIntIn(REWARD_AD_COUNT, 0, 0, limits::MAX_COUNT);
    m_intertitialAdCount = LocalSave::GetIntIn(INTERSTITIAL_AD_COUNT, 0, 0, limits::MAX_COUNT);
    m_isRemoveAD = LocalSave::GetInt(REMOVE_AD_KEY, save_defaults::REMOVE_AD_KEY) == 1;
    m_isFirstOpen = LocalSave::GetInt(AD_IS_FIRST_OPEN, save_defaults::AD_IS_FIRST_OPEN) == 1;
    const float countdown =
        m_isFirstOpen ? settings.firstOpenCountdown : settings.laterOpenCountdown;
    // A countdown of nothing is no countdown: the interval holds from the start (a zero countdown
    // would otherwise leave the interval at zero for the whole run).
    if (settings.openCountdown && countdown > 0.f) {
        engine::Log::InfoF("Ads: no interstitial for the first {} s of this run ({} run)",
                           countdown, m_isFirstOpen ? "the first" : "a later");
        // The opening countdown also stands in as the interval until Update sees it run out and
        // puts the configured interval back.
        interIntervalTime = cutdownOpenTime = countdown;
        SetIsFirstOpen(false);
        LocalSave::SaveAll();
    } else {
        if (settings.openCountdown) SetIsFirstOpen(false);
        interIntervalTime = settings.interstitialInterval;
        cutdownOpenTime = 0.f;
    }
    // The counter starts full. With no countdown the first counted update makes an interstitial
    // ready; with a countdown of 60 s and an interval of 90 s it starts at 60, so readiness comes
    // about 30 s after the countdown ends.
    curInterTime = interIntervalTime;
    isReadyInterTime = false;
    // Started last, so that a network reporting back from inside Start finds the counts and timers
    // already set.
    network->Start(*this);
    engine::Log::Info("【Ads Initialized】");
}

void AdManager::OnAdsInitialized() {
    initDone = true;
}

void AdManager::Update(float dt) {
    // A negative or non-finite step counts as zero; otherwise the timers could run backwards or
    // stay NaN for good.
    if (!std::isfinite(dt) || dt < 0.f) dt = 0.f;
    if (network) network->Update(dt);
    if (!initDone) return;
    interLogEvent.Update(dt);
    rewardLogEvent.Update(dt);
    // Rewards earned wait a moment before they pay (the network's close comes first).
    if (!pendingRewards.empty()) {
        // Due rewards leave the list before any of them is paid, because a callback may start
        // another advert and so add to pendingRewards during the loop. The stable partition keeps
        // them in the order they were earned.
        std::vector<PendingReward> due;
        for (PendingReward& p : pendingRewards) p.wait -= dt;
        auto split = std::stable_partition(pendingRewards.begin(), pendingRewards.end(),
                                           [](const PendingReward& p) { return p.wait > 0.f; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(pendingRewards.end()));
        pendingRewards.erase(split, pendingRewards.end());
        for (PendingReward& p : due) {
            if (p.done) p.done();
            // A paid reward restarts the interval, so an interstitial does not follow right behind
            // a rewarded advert.
            ResetInterTime();
        }
    }
    // Once an interstitial is ready the counter rests until a show or a paid reward resets it.
    if (m_isRemoveAD || isReadyInterTime) return;
    if (cutdownOpenTime > 0.f) {
        cutdownOpenTime -= dt;
        if (cutdownOpenTime > 0.f) return;
        cutdownOpenTime = 0.f;
        interIntervalTime = settings.interstitialInterval;
    }
    curInterTime += dt;
    if (curInterTime >= interIntervalTime) {
        curInterTime = 0.f;
        isReadyInterTime = true;
    }
}

bool AdManager::IsInterstitialCanShow() const {
    if (cutdownOpenTime > 0.f || m_isRemoveAD || !isReadyInterTime) return false;
    return IsInterstitialADReady();
}

bool AdManager::IsInterstitialADReady() const {
    return initDone && network && network->IsLoaded(AdFormat::Interstitial);
}

// Callers attach their callbacks to `current` after this and before network->Show, so that a
// network answering from inside Show finds them.
int AdManager::BeginShow(AdFormat format) {
    Show show;
    show.id = ++nextShowId;
    show.format = format;
    current = std::move(show);
    SetIsPlayingAD(true);
    return current->id;
}

void AdManager::EndShow() {
    current.reset();
    SetIsPlayingAD(false);
}

// Guards against late or repeated reports: after EndShow, or once a newer show has begun, an old
// id no longer matches and the caller gets null.
AdManager::Show* AdManager::Current(int showId, AdFormat format, const char* event) {
    if (current && current->id == showId && current->format == format) return &*current;
    engine::Log::WarningF("Ads: {} of advert {} ignored: it is not the advert on screen", event,
                          showId);
    return nullptr;
}

// True means the show was handed to the network and `ended` will hear of its close or failure. On
// false `ended` is dropped without being called, so the caller carries on by itself.
bool AdManager::ShowInterstitialAD(std::function<void(bool shown)> ended) {
    if (cutdownOpenTime > 0.f) {
        engine::Log::Info("【Skip Inter! CutDown Open Time");
        return false;
    }
    if (m_isRemoveAD || !isReadyInterTime) {
        engine::Log::InfoF("【Skip Inter! IsRemoveAD_{0}:InterTime_{1}", YesNo(m_isRemoveAD),
                           YesNo(isReadyInterTime));
        return false;
    }
    if (isPlayingAD) {
        engine::Log::Info("【Skip Inter! An advert is on screen");
        return false;
    }
    if (IsInterstitialADReady()) {
        engine::Log::Info("【ShowInterAD】");
        const int id = BeginShow(AdFormat::Interstitial);
        current->interEnded = std::move(ended);
        SetInterstitialAdCount(ClampedAdd(m_intertitialAdCount, 1, 0, limits::MAX_COUNT));
        curInterTime = 0.f;
        isReadyInterTime = false;
        network->Show(AdFormat::Interstitial, settings.interstitialUnit, id);
        return true;
    }
    // Reached when the interval allowed a show but no advert was loaded.
    if (interLogEvent.IsReadyLogEvent()) {
        interLogEvent.AddDelayTime();
        TrackTotal("ad_Total_Interstitial_Not_Load");
    }
    return false;
}

void AdManager::OnInterClose(int showId) {
    Show* show = Current(showId, AdFormat::Interstitial, "the close");
    if (!show) return;
    // EndShow destroys the Show, so the callback is moved out first. It runs last, when the screen
    // is free again and it may begin another advert.
    std::function<void(bool)> ended = std::move(show->interEnded);
    EndShow();
    // The counter may have run on during the advert; resetting it here measures the interval from
    // the close.
    curInterTime = 0.f;
    isReadyInterTime = false;
    if (ended) ended(true);
}

void AdManager::OnInterFailedToShow(int showId) {
    Show* show = Current(showId, AdFormat::Interstitial, "the failure");
    if (!show) return;
    std::function<void(bool)> ended = std::move(show->interEnded);
    // No reset is needed here: the show already zeroed the counter, so the interval runs from the
    // failed attempt, which also stays in the advert count.
    EndShow();
    engine::Log::Warning("Ads: the interstitial failed to show");
    if (ended) ended(false);
}

void AdManager::ResetInterTime() {
    curInterTime = 0.f;
    isReadyInterTime = false;
}

bool AdManager::IsRewardADReady() const {
    if (m_isRemoveAD) return true;
    return initDone && network && network->IsLoaded(AdFormat::Rewarded);
}

// On false neither callback is called. On true `done` does not run at once: the reward report
// queues it, and Update pays it after DELAY_REWARD_TIME.
bool AdManager::ShowRewardAD(const std::string& name, std::function<void()> done,
                             std::function<void()> failed) {
    if (isPlayingAD) {
        engine::Log::InfoF("【Skip Reward! An advert is on screen: {}", name);
        return false;
    }
    if (rewardLogEvent.IsReadyLogEvent()) TrackTotal("ad_" + name + "_Reward_BtnClick");
    if (initDone && IsRewardADReady()) {
        // Set only when a show begins, so the later reward and failure events carry the name of
        // the advert on screen, not of a refused request.
        AdName = name;
        const int id = BeginShow(AdFormat::Rewarded);
        current->rewardDoneCallBack = std::move(done);
        current->rewardFailedCallBack = std::move(failed);
        TrackTotal("ad_" + name + "_Reward_Showed");
        TrackTotal("ad_aa_Reward_Showed:ad_" + name + "_Reward_Showed");
        network->Show(AdFormat::Rewarded, name, id);
        return true;
    }
    if (rewardLogEvent.IsReadyLogEvent()) {
        rewardLogEvent.AddDelayTime();
        TrackTotal("ad_Total_Reward_Not_Load");
        TrackTotal("ad_" + name + "_Reward_Not_Load");
    }
    return false;
}

void AdManager::OnRVRewardUser(int showId) {
    Show* show = Current(showId, AdFormat::Rewarded, "the reward");
    // The flag lets one show pay once, even if the network reports the reward again before the
    // close.
    if (!show || show->rewarded) return;
    show->rewarded = true;
    SetRewardAdCount(ClampedAdd(m_rewardAdCount, 1, 0, limits::MAX_COUNT));
    TrackTotal("ad_" + AdName + "_Reward_Done");
    // Moving the callback into the queue lets it outlive the Show, which the close destroys before
    // the wait is over.
    pendingRewards.push_back({std::move(show->rewardDoneCallBack), DELAY_REWARD_TIME});
    // A failure reported after the reward must not run the failed callback as well.
    show->rewardFailedCallBack = nullptr;
}

void AdManager::OnRVFailedToShow(int showId) {
    Show* show = Current(showId, AdFormat::Rewarded, "the failure");
    if (!show) return;
    TrackTotal("ad_" + AdName + "_Reward_FailedShow");
    std::function<void()> failed = std::move(show->rewardFailedCallBack);
    // A show that never reached the screen is over: nothing else will close it.
    EndShow();
    if (failed) failed();
}

// Closing pays nothing by itself: a reward earned earlier is already queued, and without one the
// show ends with neither callback run.
void AdManager::OnRVClose(int showId) {
    if (!Current(showId, AdFormat::Rewarded, "the close")) return;
    EndShow();
}

void AdManager::RemoveAds() {
    SetIsRemoveAD(true);
    engine::Log::Info("【Remove Inter AD Success!");
}

void AdManager::LogAdCount(const std::string& name, int count) {
    const std::vector<int>& marks = adCountList();
    // Only the exact marks are reported: a fifth rewarded advert sends ad_Reward_Count_5 to each
    // provider, a sixth sends nothing.
    if (std::find(marks.begin(), marks.end(), count) == marks.end()) return;
    const std::string event = fmt::format("ad_{0}_Count_{1}", name, count);
    for (AnalyticsProvider provider : ANALYTICS_PROVIDERS)
        SDKBundle::TrackProviderEvent(provider, event);
}

void AdManager::SetRewardAdCount(int value) {
    m_rewardAdCount = value;
    LocalSave::SetInt(REWARD_AD_COUNT, value);
    LogAdCount("Reward", value);
}

void AdManager::SetInterstitialAdCount(int value) {
    m_intertitialAdCount = value;
    LocalSave::SetInt(INTERSTITIAL_AD_COUNT, value);
    LogAdCount("Interstitial", value);
}

void AdManager::SetIsFirstOpen(bool value) {
    m_isFirstOpen = value;
    // Stored as 1 or -1; Init takes 1 as true and any other value as false.
    LocalSave::SetInt(AD_IS_FIRST_OPEN, value ? 1 : -1);
}

void AdManager::SetIsRemoveAD(bool value) {
    m_isRemoveAD = value;
    LocalSave::SetInt(REMOVE_AD_KEY, value ? 1 : -1);
}

void AdManager::SetIsPlayingAD(bool value) {
    // Keeps HoldTime and ReleaseTime in pairs: a repeated value does nothing, so the destructor
    // may pass false even when no advert holds the clock.
    if (value == isPlayingAD) return;
    isPlayingAD = value;
    if (value)
        engine::Clock().HoldTime();
    else
        engine::Clock().ReleaseTime();
}

}  // namespace kerbside
