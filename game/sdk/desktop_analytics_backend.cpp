/*
 * Appends analytics events to a log file, one JSON object per line. Deliver is the way in: it
 * stamps the event with NowStamp, builds the text with FormatLine, moves a full file aside, then
 * writes and closes. The file is opened anew for each event, so no handle is held between calls
 * and the size check sees the real file.
 */
#include "game/sdk/desktop_analytics_backend.h"

#include <cstdio>
#include <filesystem>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/base/date_time.h"

namespace kerbside {

DesktopAnalyticsBackend::DesktopAnalyticsBackend(std::string eventLogPath, bool developerMode,
                                                 long maxBytes)
    : path(std::move(eventLogPath)), developerMode(developerMode), maxBytes(maxBytes) {}

std::string DesktopAnalyticsBackend::NowStamp() {
    const int64_t millis = WallClock::UnixMillis();
    // Rounds down instead of towards zero, so the milliseconds stay within 0 to 999 even before
    // 1970: -1500 gives second -2 and 500 ms, where plain division would give -1 and -500.
    const int64_t seconds = millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
    const DateTime utc = DateTime::FromUnixSeconds(seconds);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.Year(), utc.Month(),
                       utc.Day(), utc.Hour(), utc.Minute(), utc.Second(), millis - seconds * 1000);
}

std::string DesktopAnalyticsBackend::FormatLine(const AnalyticsEvent& event,
                                                const std::string& timeStamp) {
    // The ordered variant keeps the keys as inserted; the plain json type would sort them by name.
    nlohmann::ordered_json j;
    j["time"] = timeStamp;
    j["id"] = event.identifier;
    j["kind"] = event.kind;
    j["name"] = event.name;
    if (!event.provider.empty()) j["provider"] = event.provider;
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (const EventValue& v : event.values) {
        if (const int* n = std::get_if<int>(&v))
            values.push_back(*n);
        else
            values.push_back(std::get<std::string>(v));
    }
    j["values"] = std::move(values);
    // Without an indent argument dump puts no line breaks in, and a newline inside a string comes
    // out escaped, so one event stays one line.
    return j.dump();
}

void DesktopAnalyticsBackend::Deliver(const AnalyticsEvent& event) {
    const std::string line = FormatLine(event, NowStamp());
    if (developerMode) engine::Log::Info("Analytics: " + line);
    std::FILE* f = std::fopen(path.c_str(), "ab");
    // The seek comes first because the position of a file just opened for appending is not
    // guaranteed to be its end, and ftell must give the size.
    if (f && std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        // The 1 is the newline. With a cap of 100 and 90 bytes in the file, a 9-byte line fits
        // exactly, while a 10-byte line makes 101 and rotates. An empty file takes a line of any
        // length, as moving it would gain nothing.
        if (size > 0 && size + long(line.size()) + 1 > maxBytes) {
            // Closed before the rename, since some systems refuse to move an open file.
            std::fclose(f);
            std::error_code ec;
            std::filesystem::rename(path, RotatedPath(), ec);
            if (ec)
                engine::Log::WarningF("Analytics: cannot move the full event log aside: {}",
                                      ec.message());
            // Moved or not, the file starts again: the cap holds either way.
            f = std::fopen(path.c_str(), ec ? "wb" : "ab");
        }
    }
    // Catches a failure of either open, the first one or the one after the rotation.
    if (!f) {
        if (!reportedFailure) engine::Log::Error("Analytics: cannot open the event log " + path);
        reportedFailure = true;
        return;
    }
    std::fputs(line.c_str(), f);
    std::fputc('\n', f);
    std::fclose(f);
}

}  // namespace kerbside
