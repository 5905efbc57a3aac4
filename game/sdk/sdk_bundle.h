#pragma once
// The analytics facade of the publisher's SDK bundle. The game calls its static operations; a
// backend turns each call into one design-event identifier and delivers it:
//   TrackCustomEvent("v3LevelFailed", {"12-2", 3})  → v3LevelFailed:12-2:3
//   OnGameStarted("12-2")                          → GameStarted:12-2
//   GameSuccess("12-2", 0) / GameFailed("12-2", 0) → GameSuccess:12-2:0 / GameFailed:12-2:0
//   TrackAttributionEvent("level_25")              → level_25
//   TrackProviderEvent(Attribution, "ad_Reward_Count_5") → ad_Reward_Count_5 (that provider)
// The game relies on nothing these return. With no backend set, events go nowhere.
//
// Room is left beside this facade for the store and advert facades of the same bundle.
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kerbside {

// The bundle's three analytics providers, each with custom events of its own: the design-event
// service (where the design events go), the attribution service and the product-analytics service.
enum class AnalyticsProvider { Design, Attribution, Product };
inline constexpr AnalyticsProvider ANALYTICS_PROVIDERS[] = {
    AnalyticsProvider::Design, AnalyticsProvider::Attribution, AnalyticsProvider::Product};
// "design", "attribution", "product".
const char* AnalyticsProviderName(AnalyticsProvider provider);

// One value of a custom event: a text or an integer.
using EventValue = std::variant<std::string, int>;

// One analytics call as the backend receives it.
struct AnalyticsEvent {
    std::string kind;  // "design", "start", "success", "fail", "attribution" or "provider"
    std::string name;  // the event name or level text
    std::vector<EventValue> values;
    std::string identifier;  // the design-event identifier formed from the above
    std::string provider;    // "provider" events: which provider's custom event it is
};

// What a backend must provide: deliver one event. A new backend (a phone's providers, a
// recording twin for tests) implements only this.
class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    virtual void Deliver(const AnalyticsEvent& event) = 0;
};

// Keeps every event in memory (headless runs and tests).
class MemoryAnalyticsBackend : public AnalyticsBackend {
public:
    void Deliver(const AnalyticsEvent& event) override { events.push_back(event); }
    const std::vector<AnalyticsEvent>& Events() const { return events; }
    std::vector<std::string> Identifiers() const;
    void Clear() { events.clear(); }

private:
    std::vector<AnalyticsEvent> events;
};

class SDKBundle {
public:
    static void OnGameStarted(const std::string& level);
    static void GameSuccess(const std::string& level, int score);
    static void GameFailed(const std::string& level, int score);
    static void TrackCustomEvent(const std::string& eventName,
                                 const std::vector<EventValue>& values);
    // The attribution provider's event: a name and no properties.
    static void TrackAttributionEvent(const std::string& eventName);
    // One provider's own custom event: a name and no properties.
    static void TrackProviderEvent(AnalyticsProvider provider, const std::string& eventName);

    // The text of a value as it appears in an identifier.
    static std::string ValueText(const EventValue& value);

    // Installs the backend (start-up, tests); nullptr drops events.
    static void SetBackend(std::shared_ptr<AnalyticsBackend> backend);
    static AnalyticsBackend* Backend();

private:
    static void Dispatch(AnalyticsEvent event);
};

}  // namespace kerbside
