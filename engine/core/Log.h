#pragma once
// The engine's log: information, warning and error, with "{0}"-style formatting,
// sinks (terminal, file, capture) and a subscription for overlays.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Format.h"

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, const std::string& message) = 0;
};

// Keeps every message, for tests.
class CaptureSink : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };
    void Write(LogLevel level, const std::string& message) override { entries.push_back({level, message}); }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    int Count(LogLevel level, std::string_view text) const;
    std::vector<Entry> entries;
};

class Log {
public:
    using Listener = std::function<void(const std::string& message, LogLevel level)>;

    static void Write(LogLevel level, const std::string& message);

    template <class... A>
    static void Info(std::string_view format, const A&... args) {
        if (Enabled(LogLevel::Info)) Write(LogLevel::Info, Format(format, args...));
    }
    template <class... A>
    static void Warning(std::string_view format, const A&... args) {
        if (Enabled(LogLevel::Warning)) Write(LogLevel::Warning, Format(format, args...));
    }
    template <class... A>
    static void Error(std::string_view format, const A&... args) {
        Write(LogLevel::Error, Format(format, args...));
    }

    // Sinks below the minimum level are not written to; subscribers still hear everything.
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
    static bool Enabled(LogLevel level);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();
    // The terminal sink writes to stderr.
    static std::shared_ptr<LogSink> TerminalSink();
    static std::shared_ptr<LogSink> FileSink(const std::string& path);

    // Subscribers hear every message; one logged from inside a listener is delivered after the current one.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int id);
    static void ClearSubscribers();
};

}  // namespace engine
