#pragma once
// The engine's log: plain, warning and error lines. Every line goes to each attached sink; the
// default sink prints to stderr. Tests attach a capturing sink and assert on the exact texts.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);

using LogSink = std::function<void(LogLevel, std::string_view)>;

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <typename... Args>
    static void InfoF(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void WarningF(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void ErrorF(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view text);

    // Sinks are identified by the handle returned from AddSink.
    static int AddSink(LogSink sink);
    static void RemoveSink(int handle);
    // The stderr sink prints lines at or above this level (Info by default; tests raise it).
    static void SetConsoleLevel(LogLevel level);
    static LogLevel ConsoleLevel();
    // Counts of lines written since start, per level (the headless runner checks errors).
    static int Count(LogLevel level);
};

// Captures every line while alive; the tests' way of expecting a logged error.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines; }
    bool Contains(std::string_view text) const;          // any line equal to text
    bool ContainsPart(std::string_view fragment) const;  // any line containing fragment
    int CountOf(LogLevel level) const;
    void Clear() { lines.clear(); }

private:
    std::vector<Line> lines;
    int handle = 0;
};

}  // namespace engine
