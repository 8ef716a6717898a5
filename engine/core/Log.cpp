/*
 * Delivers log messages one at a time from a queue in a single shared state. A message goes first
 * to the sinks, if it reaches the minimum level, and then to the listeners whatever its level. A
 * message logged during a delivery is only queued, and the outermost Write call drains the queue
 * before it returns. Sinks and listeners can be changed at any point, since each message is
 * delivered over copies of the two lists.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    std::vector<std::shared_ptr<LogSink>> sinks;
    std::vector<std::pair<int, Log::Listener>> listeners;
    // Counts up and is not reset when listeners are removed, so an old id can't remove a newer
    // listener.
    int nextId = 1;
    LogLevel minimum = LogLevel::Info;
    // True while a Write call further up the stack is draining `pending`.
    bool delivering = false;
    std::deque<std::pair<LogLevel, std::string>> pending;
};

// Built on first use, so static initialisers in other files can log or add sinks before main
// starts.
LogState& State() {
    static LogState state;
    return state;
}

class TerminalSinkImpl : public LogSink {
public:
    void Write(LogLevel level, const std::string& message) override {
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), message.c_str());
    }
};

class FileSinkImpl : public LogSink {
public:
    // Append mode keeps what earlier runs wrote to the same path.
    explicit FileSinkImpl(const std::string& path) : out_(path, std::ios::app) {}
    void Write(LogLevel level, const std::string& message) override {
        // Flushed after each message, so the last lines before a crash are in the file. If the
        // file could not be opened, the message is skipped.
        if (out_) out_ << '[' << LogLevelName(level) << "] " << message << '\n' << std::flush;
    }

private:
    std::ofstream out_;
};

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

// Matches a case-sensitive part of the message; an empty `text` matches as soon as there is one
// entry.
bool CaptureSink::Contains(std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.message.find(text) != std::string::npos; });
}

bool CaptureSink::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.level == level && e.message.find(text) != std::string::npos; });
}

int CaptureSink::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.level == level; }));
}

int CaptureSink::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    }));
}

void Log::Write(LogLevel level, const std::string& message) {
    LogState& s = State();
    // Without this check, a listener that logs would call itself again without end, and later
    // listeners would hear the inner message before the outer one.
    if (s.delivering) {
        // Logged from inside a listener or sink: delivered once the current message is done.
        s.pending.emplace_back(level, message);
        return;
    }
    s.delivering = true;
    s.pending.emplace_back(level, message);
    while (!s.pending.empty()) {
        // Moved out before the pop destroys the front element; `msg` must also stay valid while
        // listeners append to the queue.
        auto [lvl, msg] = std::move(s.pending.front());
        s.pending.pop_front();
        if (lvl >= s.minimum) {
            // The copy holds shared ownership, so a sink that is removed during its own Write
            // stays alive and the loop stays valid. Changes apply from the next message.
            auto sinks = s.sinks;
            for (auto& sink : sinks) sink->Write(lvl, msg);
        }
        // Copied for the same reason: a listener may unsubscribe itself or others while it runs.
        // One removed during this loop still hears the current message.
        auto listeners = s.listeners;
        for (auto& [id, fn] : listeners) {
            try {
                fn(msg, lvl);
            } catch (...) {
                // A failing listener must not silence the others.
            }
        }
    }
    s.delivering = false;
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }
LogLevel Log::MinimumLevel() { return State().minimum; }
// A single listener turns every level on, because listeners ignore the minimum; otherwise Info and
// Warning would skip formatting messages that a listener should hear.
bool Log::Enabled(LogLevel level) { return level >= State().minimum || !State().listeners.empty(); }

void Log::AddSink(std::shared_ptr<LogSink> sink) { State().sinks.push_back(std::move(sink)); }
void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& v = State().sinks;
    // Removes every entry for this sink. AddSink doesn't look for duplicates, so a sink added
    // twice writes each message twice.
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}
void Log::ClearSinks() { State().sinks.clear(); }
std::shared_ptr<LogSink> Log::TerminalSink() { return std::make_shared<TerminalSinkImpl>(); }
std::shared_ptr<LogSink> Log::FileSink(const std::string& path) { return std::make_shared<FileSinkImpl>(path); }

int Log::Subscribe(Listener listener) {
    int id = State().nextId++;
    State().listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::Unsubscribe(int id) {
    auto& v = State().listeners;
    // An unknown id removes nothing.
    v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& p) { return p.first == id; }), v.end());
}

void Log::ClearSubscribers() { State().listeners.clear(); }

}  // namespace engine
