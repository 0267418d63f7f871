/*
 * Turns the log's sink lines into listener calls that carry a text, a stack trace and a log type.
 * LogException parks the exception's text and trace in a thread-local record and logs the text as
 * an error; the sink lambda then compares each error line with that record to tell an exception
 * from a plain error. The match depends on the sink running on the logging thread before LogError
 * returns.
 */
#include "devtools/logs/LogMessageStream.h"

#include "platform/core/Debug.h"

namespace Devtools {

namespace {

struct Pending {
    bool exception = false;
    std::string text;  // so that a listener's own error inside it is not taken for the exception
    std::string stackTrace;
};

thread_local Pending pending;

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

int LogMessageStream::Subscribe(Listener listener) {
    return Platform::Debug::AddSink([listener = std::move(listener)](const Platform::LogLine& line) {
        LogType type = LogType::Log;
        if (line.level == Platform::LogLevel::Warning) type = LogType::Warning;
        // An error with a different text, logged by a listener while the record is set, stays an
        // Error with an empty stack.
        const bool exception = line.level == Platform::LogLevel::Error && pending.exception && line.text == pending.text;
        if (line.level == Platform::LogLevel::Error) type = exception ? LogType::Exception : LogType::Error;
        const std::string stack = exception ? pending.stackTrace : std::string();
        listener(line.text, stack, type);
    });
}

void LogMessageStream::Unsubscribe(int handle) { Platform::Debug::RemoveSink(handle); }

void LogMessageStream::LogException(std::string_view text, std::string_view stackTrace) {
    // Putting the earlier record back lets an exception reported from inside a listener leave the
    // outer one's text and trace intact.
    const Pending saved = pending;
    pending = {true, std::string(text), std::string(stackTrace)};
    Platform::Debug::LogError(text);
    pending = saved;
}

LogSubscription::LogSubscription(LogMessageStream::Listener listener) { Reset(std::move(listener)); }

LogSubscription::~LogSubscription() { Reset(); }

void LogSubscription::Reset() {
    if (handle_) LogMessageStream::Unsubscribe(handle_);
    handle_ = 0;
}

void LogSubscription::Reset(LogMessageStream::Listener listener) {
    // The old handle is released first; overwriting it would leave that listener subscribed with
    // no way to remove it.
    Reset();
    handle_ = LogMessageStream::Subscribe(std::move(listener));
}

}  // namespace Devtools
