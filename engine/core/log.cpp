/*
 * Sends each line through Write, which counts it, prints it to stderr if its level is high enough,
 * then hands it to the sinks in handle order. The sinks, counts and console level live in one
 * process-wide state. LogCapture is itself a sink, attached from construction to destruction.
 */
#include "engine/core/log.h"

#include <array>
#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::map<int, LogSink> sinks;
    int nextHandle = 1;
    LogLevel consoleLevel = LogLevel::Info;
    std::array<int, 3> counts{};
    bool writing = false;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Counted before the console level and the sink check, so hidden lines and lines logged by a
    // sink count too. The level's value is the index, so counts needs a slot per level.
    s.counts[static_cast<int>(level)]++;
    if (level >= s.consoleLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    // A sink that logs would recurse forever; its lines go to the console only.
    if (s.writing) return;
    s.writing = true;
    for (auto& [handle, sink] : s.sinks) sink(level, text);
    s.writing = false;
}

int Log::AddSink(LogSink sink) {
    LogState& s = State();
    // Handles start at 1 and only go up, so a removed sink's handle is not given out again.
    int handle = s.nextHandle++;
    s.sinks.emplace(handle, std::move(sink));
    return handle;
}

void Log::RemoveSink(int handle) {
    State().sinks.erase(handle);
}
void Log::SetConsoleLevel(LogLevel level) {
    State().consoleLevel = level;
}
LogLevel Log::ConsoleLevel() {
    return State().consoleLevel;
}
int Log::Count(LogLevel level) {
    return State().counts[static_cast<int>(level)];
}

LogCapture::LogCapture() {
    // The sink holds this, so the capture must stay at one address; the text is copied because the
    // view may not outlive the call.
    handle = Log::AddSink([this](LogLevel level, std::string_view text) {
        lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(handle);
}

bool LogCapture::Contains(std::string_view text) const {
    for (const Line& l : lines)
        if (l.text == text) return true;
    return false;
}

bool LogCapture::ContainsPart(std::string_view fragment) const {
    for (const Line& l : lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::CountOf(LogLevel level) const {
    int n = 0;
    for (const Line& l : lines)
        if (l.level == level) n++;
    return n;
}

}  // namespace engine
