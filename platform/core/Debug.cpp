/*
 * Turns each log call into a LogLine and hands it to standard error and the registered sinks. All
 * levels meet in Write, which applies the switch, copies the sink map under the lock and calls the
 * sinks without it. LogCapture is such a sink for as long as it lives, with its own mutex for the
 * lines it keeps.
 */
#include "platform/core/Debug.h"

#include <atomic>
#include <cstdio>
#include <map>

#include "platform/core/ThreadScope.h"

namespace Platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Debug::Sink> sinks;
    int nextHandle = 1;
    std::atomic<bool> enabled{true};
    std::atomic<bool> toStderr{true};
};

LogState& State() {
    static LogState state;
    return PerThread(state);
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}

}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Log, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::SetEnabled(bool on) { State().enabled = on; }
bool Debug::IsEnabled() { return State().enabled; }
void Debug::SetStderrSink(bool on) { State().toStderr = on; }

int Debug::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int h = s.nextHandle++;
    s.sinks.emplace(h, std::move(sink));
    return h;
}

void Debug::RemoveSink(int handle) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(handle);
}

void Debug::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    if (level != LogLevel::Error && !s.enabled) return;
    LogLine line{level, std::string(text)};
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        // Working on a copy lets a sink log, or add and remove sinks, without locking the mutex
        // twice. The map is ordered by handle, so sinks are called in the order they were added.
        sinks = s.sinks;
    }
    // The prefix goes to standard error only: LogWarning("x") prints "warning: x", while a sink
    // gets the text "x" and the level beside it.
    if (s.toStderr) std::fprintf(stderr, "%s%s\n", Prefix(level), line.text.c_str());
    for (auto& [h, sink] : sinks) sink(line);
}

LogCapture::LogCapture() {
    // The sink may be called as soon as it is added, so it is registered in the body, once mutex_
    // and lines_ are built.
    handle_ = Debug::AddSink([this](const LogLine& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() { Debug::RemoveSink(handle_); }

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

// An empty fragment matches as soon as one line is held.
bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace Platform
