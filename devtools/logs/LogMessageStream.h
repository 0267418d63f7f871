#pragma once
// The engine's log-message stream as the log listeners see it: each message with its text,
// stack trace and log type. It rides on the log's sinks; an exception is reported through
// LogException, which logs it as an error that the stream names an exception.
#include <functional>
#include <string>
#include <string_view>

namespace Devtools {

// In the engine's order.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

class LogMessageStream {
public:
    using Listener = std::function<void(const std::string& condition, const std::string& stackTrace, LogType type)>;

    // Returns a handle for Unsubscribe.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int handle);

    static void LogException(std::string_view text, std::string_view stackTrace = {});
};

// Unsubscribes when destroyed.
class LogSubscription {
public:
    LogSubscription() = default;
    explicit LogSubscription(LogMessageStream::Listener listener);
    ~LogSubscription();
    LogSubscription(const LogSubscription&) = delete;
    LogSubscription& operator=(const LogSubscription&) = delete;
    void Reset();
    void Reset(LogMessageStream::Listener listener);
    bool Active() const { return handle_ != 0; }

private:
    int handle_ = 0;
};

}  // namespace Devtools
