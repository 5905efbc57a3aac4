// The desktop advert service: units that load a moment after the start and after every show,
// the modes of --ads, a screen that decides whether a rewarded advert was watched, one advert at
// a time; and the advert settings read from their file with every bad value logged and replaced.
#include "game/sdk/desktop_ad_network.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/sdk/ad_settings.h"

namespace kerbside {
namespace {

// Writes down every event as "<event> <show>".
class EventLog : public AdsHandler {
public:
    std::vector<std::string> lines;
    // Kept apart from the lines, so that these hold nothing but the events of shows.
    bool initialized = false;
    void OnAdsInitialized() override { initialized = true; }
    void OnInterClose(int id) override { Add("InterClose", id); }
    void OnInterFailedToShow(int id) override { Add("InterFailed", id); }
    void OnRVRewardUser(int id) override { Add("Reward", id); }
    void OnRVFailedToShow(int id) override { Add("RewardFailed", id); }
    void OnRVClose(int id) override { Add("RewardClose", id); }

private:
    void Add(const char* what, int id) {
        lines.push_back(std::string(what) + " " + std::to_string(id));
    }
};

// A screen the test answers for the player.
class TestScreen : public AdScreen {
public:
    bool Present(const Showing& s, std::function<void(bool)> closed) override {
        // Keeps the showing and the callback; the advert stays on screen until the test calls
        // `close`, with true for watched to the end.
        showings.push_back(s);
        close = std::move(closed);
        // True tells the network that the screen has taken the advert, so it waits for `close`.
        return true;
    }
    std::vector<Showing> showings;
    std::function<void(bool)> close;
};

using Lines = std::vector<std::string>;

void Pass(DesktopAdNetwork& net, float seconds) {
    // The slack absorbs the rounding of repeated 0.05f steps, so no extra frame runs.
    for (float t = 0.f; t < seconds - 1e-4f; t += 0.05f) net.Update(0.05f);
}

TEST(DesktopAdNetworkTest, UnitsLoadAMomentAfterTheStartAndAgainAfterEachShow) {
    EventLog log;
    // Rewarded adverts last 5 s, interstitials 3 s, and a unit takes 1.5 s to load.
    DesktopAdNetwork net(AdMode::Watch, {5.f, 3.f, 1.5f});
    net.Start(log);
    // A zero step reports the start without moving the load time on.
    net.Update(0.f);
    EXPECT_TRUE(log.initialized);
    EXPECT_FALSE(net.IsLoaded(AdFormat::Rewarded));
    Pass(net, 1.4f);
    EXPECT_FALSE(net.IsLoaded(AdFormat::Interstitial));
    // 1.4 s were not enough; this brings the total to 1.55 s, just past the 1.5 s of loading.
    Pass(net, 0.15f);
    EXPECT_TRUE(net.IsLoaded(AdFormat::Interstitial));
    EXPECT_TRUE(net.IsLoaded(AdFormat::Rewarded));
    net.Show(AdFormat::Interstitial, "inter", 1);
    EXPECT_FALSE(net.IsLoaded(AdFormat::Interstitial));
    EXPECT_TRUE(log.lines.empty()) << "nothing is reported from inside Show";
    Pass(net, 2.9f);
    EXPECT_TRUE(log.lines.empty()) << "with no screen the advert plays its 3 s by itself";
    // The total is now 3.05 s, so the advert has ended by its own timer.
    Pass(net, 0.15f);
    EXPECT_EQ(log.lines, (Lines{"InterClose 1"}));
    // More than 1.5 s have passed since Show and the unit is still missing, so loading starts
    // again at the close and not at the show.
    EXPECT_FALSE(net.IsLoaded(AdFormat::Interstitial));
    Pass(net, 1.55f);
    EXPECT_TRUE(net.IsLoaded(AdFormat::Interstitial));
}

TEST(DesktopAdNetworkTest, EachModeEndsAShowItsOwnWay) {
    struct Case {
        AdMode mode;
        Lines rewarded;
        Lines interstitial;
        bool loads;
    };
    // With no screen set, Ask ends like Watch. Skip matters for a rewarded advert alone, since an
    // interstitial has no reward to lose.
    const Case cases[] = {
        {AdMode::Watch, {"Reward 1", "RewardClose 1"}, {"InterClose 2"}, true},
        {AdMode::Ask, {"Reward 1", "RewardClose 1"}, {"InterClose 2"}, true},
        {AdMode::Skip, {"RewardClose 1"}, {"InterClose 2"}, true},
        {AdMode::FailShow, {"RewardFailed 1"}, {"InterFailed 2"}, true},
        {AdMode::Unloaded, {"RewardFailed 1"}, {"InterFailed 2"}, false},
    };
    for (const Case& c : cases) {
        EventLog log;
        DesktopAdNetwork net(c.mode, DesktopAdTimings::Instant());
        net.Start(log);
        // Far longer than the instant timings need, so a unit missing now is one that does not
        // load in this mode.
        Pass(net, 10.f);
        EXPECT_EQ(net.IsLoaded(AdFormat::Rewarded), c.loads) << AdModeName(c.mode);
        // Called in the Unloaded mode too: showing a unit that is not there is answered with a
        // failure event, not with silence.
        net.Show(AdFormat::Rewarded, "AddVIP", 1);
        net.Update(0.05f);
        EXPECT_EQ(log.lines, c.rewarded) << AdModeName(c.mode);
        log.lines.clear();
        net.Update(0.05f);  // the unit loads again
        net.Show(AdFormat::Interstitial, "inter", 2);
        net.Update(0.05f);
        EXPECT_EQ(log.lines, c.interstitial) << AdModeName(c.mode);
    }
}

TEST(DesktopAdNetworkTest, TheScreenDecidesAndASecondShowFailsWhileOnePlays) {
    EventLog log;
    // A load time of 0 makes the units ready after a single update.
    DesktopAdNetwork net(AdMode::Ask, {5.f, 3.f, 0.f});
    auto screen = std::make_unique<TestScreen>();
    // The network owns the screen after the move; this pointer is valid as long as `net` lives.
    TestScreen* s = screen.get();
    net.SetScreen(std::move(screen));
    net.Start(log);
    net.Update(0.05f);
    net.Show(AdFormat::Rewarded, "ReviveAd", 7);
    ASSERT_EQ(s->showings.size(), 1u);
    EXPECT_EQ(s->showings[0].seconds, 5.f);
    EXPECT_EQ(s->showings[0].placement, "ReviveAd");
    EXPECT_EQ(s->showings[0].mode, AdMode::Ask);
    {
        engine::LogCapture quiet;
        // Comes while show 7 is open, so 8 must fail without disturbing it.
        net.Show(AdFormat::Interstitial, "inter", 8);
    }
    // Six times the advert's 5 s: with a screen present the network's own timer does not end the
    // show.
    Pass(net, 30.f);
    EXPECT_EQ(log.lines, (Lines{"InterFailed 8"})) << "the advert on screen waits for the player";
    s->close(false);  // closed before the end
    // True would mean a reward, so this also proves that a show closed early cannot be paid
    // afterwards.
    s->close(true);   // a second close changes nothing
    // No update was needed: the answer of the screen is reported straight from the callback.
    EXPECT_EQ(log.lines, (Lines{"InterFailed 8", "RewardClose 7"}));
    net.Update(0.05f);
    net.Show(AdFormat::Rewarded, "ReviveAd", 9);
    // Presenting show 9 replaced the stored callback, so this closes the new show. The reward is
    // reported before the close.
    s->close(true);
    EXPECT_EQ(log.lines, (Lines{"InterFailed 8", "RewardClose 7", "Reward 9", "RewardClose 9"}));
}

TEST(DesktopAdNetworkTest, TheModeNamesOfTheCommandLine) {
    for (AdMode m : {AdMode::Ask, AdMode::Watch, AdMode::Skip, AdMode::Unloaded, AdMode::FailShow})
        EXPECT_EQ(ParseAdMode(AdModeName(m)), m);
    EXPECT_EQ(ParseAdMode("watch"), AdMode::Watch);
    EXPECT_EQ(ParseAdMode("failshow"), AdMode::FailShow);
    // The name must match exactly: an empty word, a capital letter, a shortened name and a
    // trailing space are all refused.
    for (const char* bad : {"", "Watch", "fail", "watch "}) EXPECT_FALSE(ParseAdMode(bad)) << bad;
}

TEST(AdSettingsTest, TheShippedFileReadsWithoutAnError) {
    engine::LogCapture log;
    const AdSettings s = AdSettings::Parse(R"({"openCountdown": true, "firstOpenCountdown": 90,
        "laterOpenCountdown": 30, "interstitialInterval": 45, "interstitialUnit": "a-1",
        "rewardedUnit": "r-1", "desktop": {"rewardedSeconds": 5, "interstitialSeconds": 3,
        "loadSeconds": 1.5}})",
                                           "test");
    EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 0);
    EXPECT_EQ(s.firstOpenCountdown, 90.f);
    EXPECT_EQ(s.rewardedUnit, "r-1");
    EXPECT_EQ(s.desktop.loadSeconds, 1.5f);
}

TEST(AdSettingsTest, ABadValueIsLoggedAndKeepsItsDefault) {
    // Compared with the parsed settings below, so the test need not repeat the default numbers.
    const AdSettings defaults;
    struct Case {
        const char* json;
        const char* field;
    };
    // Covers wrong signs, wrong types, values out of range and text that is no object. Types are
    // not converted: the string "30" is no number and 1 is no boolean. 1e40 is a valid JSON number
    // but too large for a float, and 86401 s is a second more than a day.
    const Case cases[] = {
        {R"({"firstOpenCountdown": -1})", "firstOpenCountdown"},
        {R"({"laterOpenCountdown": "30"})", "laterOpenCountdown"},
        {R"({"interstitialInterval": 1e40})", "interstitialInterval"},
        {R"({"interstitialInterval": 86401})", "interstitialInterval"},
        {R"({"openCountdown": 1})", "openCountdown"},
        {R"({"rewardedUnit": ""})", "rewardedUnit"},
        {R"({"rewardedUnit": "a b"})", "rewardedUnit"},
        {R"({"interstitialUnit": "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"})",
         "interstitialUnit"},
        {R"({"desktop": {"rewardedSeconds": 121}})", "rewardedSeconds"},
        {R"({"desktop": 5})", "desktop"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"firstOpenCountdown": )", "not a JSON object"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        const AdSettings s = AdSettings::Parse(c.json, "test");
        // Exactly one error, so one bad value neither goes unreported nor sets off complaints
        // about other fields.
        EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1) << c.json;
        EXPECT_TRUE(log.ContainsPart(c.field)) << c.json;
        // The same fields are checked after every case, so a bad value must leave its neighbours
        // at their defaults as well.
        EXPECT_EQ(s.firstOpenCountdown, defaults.firstOpenCountdown) << c.json;
        EXPECT_EQ(s.interstitialInterval, defaults.interstitialInterval) << c.json;
        EXPECT_EQ(s.rewardedUnit, defaults.rewardedUnit) << c.json;
        EXPECT_EQ(s.desktop.rewardedSeconds, defaults.desktop.rewardedSeconds) << c.json;
        EXPECT_TRUE(s.openCountdown) << c.json;
    }
}

}  // namespace
}  // namespace kerbside
