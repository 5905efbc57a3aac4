/*
 * Turns each tracking call into an AnalyticsEvent and hands it to one backend shared by the whole
 * process. The calls differ in the kind, values and identifier they fill in, and they meet in
 * Dispatch, which looks the backend up in the shared slot. SetBackend has to come first: an event
 * sent while the slot is empty is dropped, not kept for later.
 */
#include "game/sdk/sdk_bundle.h"

#include <fmt/format.h>

namespace kerbside {

namespace {
// A function-local static is built at first use, so a backend can be installed even while other
// source files' statics are still being set up.
std::shared_ptr<AnalyticsBackend>& BackendSlot() {
    static std::shared_ptr<AnalyticsBackend> slot;
    return slot;
}
}  // namespace

const char* AnalyticsProviderName(AnalyticsProvider provider) {
    switch (provider) {
        case AnalyticsProvider::Design:
            return "design";
        case AnalyticsProvider::Attribution:
            return "attribution";
        case AnalyticsProvider::Product:
            return "product";
    }
    return "?";
}

std::vector<std::string> MemoryAnalyticsBackend::Identifiers() const {
    std::vector<std::string> out;
    out.reserve(events.size());
    for (const AnalyticsEvent& e : events) out.push_back(e.identifier);
    return out;
}

std::string SDKBundle::ValueText(const EventValue& value) {
    if (const int* n = std::get_if<int>(&value)) return std::to_string(*n);
    return std::get<std::string>(value);
}

void SDKBundle::OnGameStarted(const std::string& level) {
    Dispatch({"start", level, {}, "GameStarted:" + level});
}

void SDKBundle::GameSuccess(const std::string& level, int score) {
    Dispatch({"success", level, {score}, fmt::format("GameSuccess:{0}:{1}", level, score)});
}

void SDKBundle::GameFailed(const std::string& level, int score) {
    Dispatch({"fail", level, {score}, fmt::format("GameFailed:{0}:{1}", level, score)});
}

void SDKBundle::TrackCustomEvent(const std::string& eventName,
                                 const std::vector<EventValue>& values) {
    std::string identifier = eventName;
    // Values keep their order, and an empty list leaves the bare event name.
    for (const EventValue& v : values) identifier += ":" + ValueText(v);
    Dispatch({"design", eventName, values, std::move(identifier)});
}

void SDKBundle::TrackAttributionEvent(const std::string& eventName) {
    Dispatch({"attribution", eventName, {}, eventName});
}

void SDKBundle::TrackProviderEvent(AnalyticsProvider provider, const std::string& eventName) {
    Dispatch({"provider", eventName, {}, eventName, AnalyticsProviderName(provider)});
}

void SDKBundle::SetBackend(std::shared_ptr<AnalyticsBackend> backend) {
    BackendSlot() = std::move(backend);
}

// The slot keeps ownership, so a pointer taken here may be dead after the next SetBackend.
AnalyticsBackend* SDKBundle::Backend() {
    return BackendSlot().get();
}

void SDKBundle::Dispatch(AnalyticsEvent event) {
    if (AnalyticsBackend* b = BackendSlot().get()) b->Deliver(event);
}

}  // namespace kerbside
