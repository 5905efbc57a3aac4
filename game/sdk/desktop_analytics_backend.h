#pragma once
// The desktop backend of the analytics facade: appends each event as one JSON line to an event
// log in the data folder, {"time":"2026-12-22T20:05:09.123Z","id":"GameStarted:12-2",
// "kind":"start","name":"12-2","values":[]}, and in developer mode also writes it to the game log.
// A log file that cannot be opened is reported once; events are then only kept in the game log.
//
// The file is capped: a line that would take it past maxBytes first moves it aside to
// "<name>.1" (replacing the one before), so the two files together never hold much more than
// twice the cap, and the newest events are always in the file itself.
#include <string>

#include "game/sdk/sdk_bundle.h"

namespace kerbside {

class DesktopAnalyticsBackend : public AnalyticsBackend {
public:
    static constexpr const char* EVENT_LOG_NAME = "analytics_events.jsonl";
    static constexpr long DEFAULT_MAX_BYTES = 4L * 1024 * 1024;

    // `eventLogPath`: the file to append to (usually <data folder>/analytics_events.jsonl).
    explicit DesktopAnalyticsBackend(std::string eventLogPath, bool developerMode = false,
                                     long maxBytes = DEFAULT_MAX_BYTES);
    void Deliver(const AnalyticsEvent& event) override;
    const std::string& Path() const { return path; }
    // Where the older events went when the file reached its cap.
    std::string RotatedPath() const { return path + ".1"; }
    void SetDeveloperMode(bool on) { developerMode = on; }

    // The JSON line of an event with a given time stamp text.
    static std::string FormatLine(const AnalyticsEvent& event, const std::string& timeStamp);
    // Now in UTC, ISO 8601 with milliseconds.
    static std::string NowStamp();

private:
    std::string path;
    bool developerMode;
    long maxBytes;
    bool reportedFailure = false;
};

}  // namespace kerbside
