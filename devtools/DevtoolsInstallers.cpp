/*
 * Registers named factories with Foundation::ServiceInstallerRegistry, each making one installer
 * on request. An installer's Install() loads LogSettings, builds its service around the matching
 * part and registers it. The collector is registered only when enabled, while the log saver
 * service is registered without such a check and ties its saver to the application's pauses and
 * end.
 */
#include "devtools/DevtoolsInstallers.h"

#include <memory>

#include "devtools/logs/LogCollectorManager.h"
#include "devtools/logs/LogSaver.h"
#include "foundation/AbstractSingleServiceInstaller.h"
#include "platform/core/ApplicationFocus.h"
#ifdef PARDAVEL_DEV_OPTIONS
#include "devtools/dev/console/DevelopmentConsoleInitializers.h"
#endif

namespace Devtools {

namespace {

class LogCollector_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override {
        auto collector = std::make_shared<LogCollectorManager>(LogSettings::Load().collector);
        if (!collector->IsEnabled()) return;  // log sending is off: nothing is collected
        // Started before it is registered, so the registered collector has already had its Start()
        // call.
        collector->Start();
        RegisterService(collector, "LogCollectorManager");
    }
};

// The application's log saver, in offline mode: its batch is written when the application is
// paused and when it ends.
class LogSaverService : public Foundation::IService {
public:
    explicit LogSaverService(LogSaverSettings settings) : saver(settings) {
        saver.Start();
        // The listener captures this, so the handle is kept and given back in the destructor.
        pauseListener_ = Platform::ApplicationFocus::AddPauseListener([this](bool paused) { saver.OnApplicationPause(paused); });
    }
    ~LogSaverService() override {
        // Removed first, so that no later pause reaches a saver that is past its quit step or
        // destroyed.
        Platform::ApplicationFocus::RemoveListener(pauseListener_);
        saver.OnApplicationQuit();
    }
    LogSaver saver;

private:
    int pauseListener_ = 0;
};

class LogSaver_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override { RegisterService(std::make_shared<LogSaverService>(LogSettings::Load().saver), "LogSaver"); }
};

}  // namespace

void RegisterDevtoolsInstallers() {
    Foundation::ServiceInstallerRegistry::Register("LogSaver_ServiceInstaller",
                                                   [] { return std::make_unique<LogSaver_ServiceInstaller>(); });
    Foundation::ServiceInstallerRegistry::Register("LogCollector_ServiceInstaller",
                                                   [] { return std::make_unique<LogCollector_ServiceInstaller>(); });
#ifdef PARDAVEL_DEV_OPTIONS
    Dev::RegisterDevelopmentConsoleInstaller();
#endif
}

}  // namespace Devtools
