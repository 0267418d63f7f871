/*
 * Gathers log lines in a list and hands them as a JSON array to a processor, which writes a file,
 * sends them to the server or does both. Once started, OnMessage adds the lines and calls SaveLogs
 * when enough messages have been counted; a pause or quit saves earlier. The active setting gates
 * both collecting and saving. The batch name made here is also what the offline processor parses
 * to find the oldest files, so the two must change together.
 */
#include "devtools/logs/LogSaver.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "devtools/logs/LogRequests.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"
#include "platform/io/PreferenceStore.h"

namespace Devtools {

namespace {

// (seconds, counter) of a batch file name, for ordering; false for other files.
bool BatchOrder(const std::string& stem, std::pair<long long, long long>& out) {
    // Takes the number after the prefix and the one after the last underscore:
    // "LOG_1700000000_short_12" gives (1700000000, 12). The part between them is not looked at and
    // may be empty.
    if (stem.rfind("LOG_", 0) != 0) return false;
    const size_t first = stem.find('_', 4);
    const size_t last = stem.rfind('_');
    if (first == std::string::npos || last == std::string::npos || last < first) return false;
    // stoll throws when the text does not start with a number or the number is too large; the file
    // then counts as no batch, and RemoveOldest leaves it alone.
    try {
        out = {std::stoll(stem.substr(4, first - 4)), std::stoll(stem.substr(last + 1))};
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path OfflineLogProcessor::GetLogTargetPath(const std::string& name) {
    return Platform::DataFolder() / (name + ".txt");
}

bool OfflineLogProcessor::WriteToFile(const std::filesystem::path& path, const std::string& content) {
    // The error code keeps create_directories from throwing; a folder that could not be made shows
    // up as a failed write below.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // Closing flushes the buffer, so a failure on the last bytes is still seen by the check that
    // follows.
    out.close();
    if (!out) {
        Platform::Debug::LogError("[LogSaver]: cannot write " + path.string());
        return false;
    }
    return true;
}

void OfflineLogProcessor::Save(const std::string& content, const std::string& name, LogCategory, const std::string&,
                               const std::string&) {
    // Pruning waits for a successful write, so a failed one does not also cost older batches.
    if (WriteToFile(GetLogTargetPath(name), content)) RemoveOldest();
}

void OfflineLogProcessor::RemoveOldest() const {
    std::vector<std::pair<std::pair<long long, long long>, std::filesystem::path>> batches;
    std::error_code ec;
    // If the folder cannot be opened, the error code turns this into an end iterator, and nothing
    // is removed.
    for (const auto& entry : std::filesystem::directory_iterator(Platform::DataFolder(), ec)) {
        std::pair<long long, long long> order;
        if (entry.path().extension() == ".txt" && BatchOrder(entry.path().stem().string(), order))
            batches.emplace_back(order, entry.path());
    }
    if (batches.size() <= maxFiles_) return;
    // Sorts by seconds, then by counter, both as numbers: counter 9 comes before 10, which sorting
    // the names as text would reverse.
    std::sort(batches.begin(), batches.end());
    // With 52 batches and a limit of 50, i takes the values 0 and 1, the two oldest.
    for (size_t i = 0; i + maxFiles_ < batches.size(); ++i) std::filesystem::remove(batches[i].second, ec);
}

void OnlineLogProcessor::Save(const std::string& content, const std::string& name, LogCategory category,
                              const std::string& matchId, const std::string& playerId) {
    // A batch that arrives while this processor is switched off is dropped, not queued for later.
    if (!isActive) return;
    LogSender::SendLog(name, content, int(category), matchId, playerId, [] {}, [] {});
}

void HybridLogProcessor::Save(const std::string& content, const std::string& name, LogCategory category,
                              const std::string& matchId, const std::string& playerId) {
    onlineLogProcessor.Save(content, name, category, matchId, playerId);
    offlineLogProcessor.Save(content, name, category, matchId, playerId);
}

LogSaver::LogSaver(LogSaverSettings settings)
    : settings_(settings), logProcessor_(std::make_unique<OfflineLogProcessor>(settings.maxFiles)) {}

void LogSaver::Start() {
    if (!settings_.isActive) return;
    // The listener holds this object's address. subscription_ is the last member declared and so
    // the first destroyed, which unsubscribes before the list and the processor go away.
    subscription_.Reset([this](const std::string& text, const std::string& stack, LogType type) { OnMessage(text, stack, type); });
}

void LogSaver::SetLogCategory(LogCategory category, std::string targetId, std::string secondaryId) {
    // These values are read when a batch is saved, so lines already waiting in the list go out
    // under the new category and ids.
    logCategory_ = category;
    matchID_ = std::move(targetId);
    playerID_ = std::move(secondaryId);
}

void LogSaver::OnMessage(const std::string& text, const std::string& stackTrace, LogType type) {
    if (!settings_.isActive) {
        subscription_.Reset();
        return;
    }
    if (settings_.logLength == LogLength::Normal)
        logs_.push_back(std::string(LogTypeName(type)) + " :: " + text);
    else if (settings_.logLength == LogLength::WithStackTrace)
        logs_.push_back(std::string(LogTypeName(type)) + " :: " + text + " :: " + stackTrace);
    if (++logCounter_ >= settings_.batchSize) {
        SaveLogs();
        logCounter_ = 0;
    }
}

std::string LogSaver::BatchName() const {
    const char* kind = settings_.logLength == LogLength::Normal           ? "short"
                       : settings_.logLength == LogLength::WithStackTrace ? "long"
                                                                          : "";
    return "LOG_" + std::to_string(Platform::UtcClock::NowUnixSeconds()) + "_" + kind + "_" +
           std::to_string(pauseCounter_);
}

void LogSaver::SaveLogs() {
    if (!settings_.isActive) return;
    // The name has to be taken before pauseCounter_ rises; the counter keeps apart batches that
    // this saver writes within the same second.
    const std::string name = BatchName();
    const std::string content = nlohmann::json(logs_).dump();
    // The batch leaves the list before it is handed on: a processor that logs adds to the next.
    logs_.clear();
    ++pauseCounter_;
    logProcessor_->Save(content, name, logCategory_, matchID_, playerID_);
}

void LogSaver::OnApplicationPause(bool paused) {
    if (paused) SaveLogs();
}

void LogSaver::OnApplicationQuit() { SaveLogs(); }

void LogSaver::SetMode(LogSaverMode mode, std::unique_ptr<BaseLogProcessor> processor) {
    logSavingMode_ = mode;
    // A null processor changes the mode alone and keeps the present processor, so logProcessor_
    // stays non-null for SaveLogs and Processor().
    if (processor) logProcessor_ = std::move(processor);
}

bool LogSaver::CheckIfShouldDeactivateAndHandleLogProcessorActiavtions() {
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    // Live logging counts as on only if a data manager is found and its field equals 1.
    const bool live = data && data->GetFieldOfType<Foundation::DataFields::IsLiveLoggingActive>().value == 1;
    // Online mode without live logging switches the saver off; the next message then makes
    // OnMessage drop the subscription.
    if (logSavingMode_ == LogSaverMode::Online && !live) {
        settings_.isActive = false;
        return true;
    }
    if (logSavingMode_ == LogSaverMode::Hybrid && !live) {
        // Hybrid mode falls back to files alone. The saver goes on working, hence the false.
        logProcessor_ = std::make_unique<OfflineLogProcessor>(settings_.maxFiles);
        return false;
    }
    return false;
}

}  // namespace Devtools
