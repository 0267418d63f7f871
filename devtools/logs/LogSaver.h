#pragma once
// Writes the application's log in batches of batchSize lines: to text files in the data
// folder (offline), to the main server's log route (online), or both (hybrid). Off unless
// its setting turns it on; at most maxFiles batch files are kept.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devtools/logs/LogMessageStream.h"
#include "devtools/logs/LogSettings.h"

namespace Devtools {

class BaseLogProcessor {
public:
    virtual ~BaseLogProcessor() = default;
    bool IsActive() const { return isActive; }
    void SetIsActive(bool on) { isActive = on; }
    virtual void Save(const std::string& content, const std::string& name, LogCategory category,
                      const std::string& matchId, const std::string& playerId) = 0;

protected:
    bool isActive = true;
};

class OfflineLogProcessor : public BaseLogProcessor {
public:
    explicit OfflineLogProcessor(size_t maxFiles = 50) : maxFiles_(maxFiles) {}
    void Save(const std::string& content, const std::string& name, LogCategory category, const std::string& matchId,
              const std::string& playerId) override;
    static std::filesystem::path GetLogTargetPath(const std::string& name);
    static bool WriteToFile(const std::filesystem::path& path, const std::string& content);

private:
    void RemoveOldest() const;
    size_t maxFiles_;
};

class OnlineLogProcessor : public BaseLogProcessor {
public:
    void Save(const std::string& content, const std::string& name, LogCategory category, const std::string& matchId,
              const std::string& playerId) override;
};

class HybridLogProcessor : public BaseLogProcessor {
public:
    explicit HybridLogProcessor(size_t maxFiles = 50) : offlineLogProcessor(maxFiles) {}
    void Save(const std::string& content, const std::string& name, LogCategory category, const std::string& matchId,
              const std::string& playerId) override;
    OnlineLogProcessor onlineLogProcessor;
    OfflineLogProcessor offlineLogProcessor;
};

class LogSaver {
public:
    explicit LogSaver(LogSaverSettings settings);

    bool IsActive() const { return settings_.isActive; }
    // Subscribes to the log stream (nothing while inactive).
    void Start();
    void SetLogCategory(LogCategory category, std::string targetId, std::string secondaryId);
    void SaveLogs();
    // The batch is written on pause (not on resume) and on quit.
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();
    bool CheckIfShouldDeactivateAndHandleLogProcessorActiavtions();

    // "LOG_<unix seconds>_<short|long|>_<pauseCounter>"
    std::string BatchName() const;
    void SetMode(LogSaverMode mode, std::unique_ptr<BaseLogProcessor> processor);
    LogSaverMode Mode() const { return logSavingMode_; }
    BaseLogProcessor& Processor() { return *logProcessor_; }
    const std::vector<std::string>& Logs() const { return logs_; }
    int PauseCounter() const { return pauseCounter_; }

private:
    void OnMessage(const std::string& text, const std::string& stackTrace, LogType type);

    LogSaverSettings settings_;
    LogSaverMode logSavingMode_ = LogSaverMode::Offline;
    LogCategory logCategory_ = LogCategory::Default;
    std::string matchID_, playerID_;
    std::vector<std::string> logs_;
    int pauseCounter_ = 0;
    int logCounter_ = 0;
    std::unique_ptr<BaseLogProcessor> logProcessor_;
    LogSubscription subscription_;
};

}  // namespace Devtools
