#pragma once
// Keeps the application's log lines in memory (only while the data field LogSenderActive is
// on) and, on the player's request, uploads the lines of the last five minutes, encrypted,
// with a fresh report code that the player is shown. The list holds at most maxLines lines.
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "devtools/logs/LogMessageStream.h"
#include "devtools/logs/LogSettings.h"
#include "ui/ILogReportSender.h"

namespace Devtools {

class LogCollectorManager : public ILogReportSender {
public:
    using Clock = std::chrono::system_clock;
    static constexpr std::chrono::minutes Window{5};

    explicit LogCollectorManager(LogCollectorSettings settings);
    ~LogCollectorManager() override = default;
    LogCollectorManager(const LogCollectorManager&) = delete;
    LogCollectorManager& operator=(const LogCollectorManager&) = delete;

    bool IsEnabled() const { return enabled_; }
    // Subscribes to the log stream and sets the log key; nothing while disabled.
    void Start();

    // The upload button's action.
    void EncryptAndSaveLogs() override { Upload(nullptr); }
    // done(true, code) after the server stored it; done(false, "") when no key is set, the
    // server refused or did not answer.
    void Upload(std::function<void(bool ok, const std::string& code)> done);

    // "[time] [type] text stack "
    static std::string FormatLine(Clock::time_point utc, LogType type, const std::string& text,
                                  const std::string& stackTrace);
    // The lines at most five minutes older than `now`, oldest first.
    std::vector<std::string> RecentLines(Clock::time_point now) const;
    std::vector<std::string> Lines() const;
    const std::string& RandCode() const { return randCode_; }

private:
    struct Entry {
        Clock::time_point time;
        std::string line;
    };
    void Collect(const std::string& text, const std::string& stackTrace, LogType type);

    LogCollectorSettings settings_;
    bool enabled_ = false;
    std::deque<Entry> logMessages_;
    std::string randCode_;
    LogSubscription subscription_;
};

}  // namespace Devtools
