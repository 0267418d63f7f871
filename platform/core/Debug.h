#pragma once
// The engine's debug log: Log / LogWarning / LogError with one on/off switch.
// Sinks receive every line that passes the switch; standard error is the default sink,
// LogCapture keeps lines in memory for tests and the log upload.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Log, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);

    // The engine's switch: when off, Log and LogWarning are dropped. Errors always pass,
    // so that a switched-off build still reports faults.
    static void SetEnabled(bool on);
    static bool IsEnabled();

    static void SetStderrSink(bool on);
    // Returns a handle for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int handle);

private:
    static void Write(LogLevel level, std::string_view text);
};

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    int handle_;
};

}  // namespace Platform
