#pragma once
// The log facilities' settings, read from the build's asset (devtools/assets/LogSettings.json).
// The log key is only here (PARDAVEL_LOG_KEY overrides it) and is never logged; the
// repository's asset holds a development key, a deployment ships its own.
#include <string>

namespace Devtools {

enum class LogSaverMode { Offline = 0, Online = 1, Hybrid = 2 };
enum class LogLength { Normal = 0, WithStackTrace = 1 };
enum class LogCategory { Default = 0, Meta = 1, Gameplay = 2 };

struct LogCollectorSettings {
    std::string log_encryption_key;
    std::string characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";  // the report-code alphabet
    int thisSceneName = 0;                                              // the upload's category
    int codeLength = 6;
    size_t maxLines = 20000;  // the in-memory list drops its oldest lines beyond this
};

struct LogSaverSettings {
    bool isActive = false;
    LogLength logLength = LogLength::Normal;
    int batchSize = 100;
    size_t maxFiles = 50;  // batch files kept in the data folder, the oldest removed first
};

struct LogSettings {
    LogCollectorSettings collector;
    LogSaverSettings saver;

    static std::string DefaultFile();
    // A missing or unreadable file logs an error and gives the defaults (no key).
    static LogSettings Load(const std::string& file = DefaultFile());
    static LogSettings FromJsonText(const std::string& text);
};

}  // namespace Devtools
