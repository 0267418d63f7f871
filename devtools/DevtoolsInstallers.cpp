#include "devtools/DevtoolsInstallers.h"

#include <memory>

#include "devtools/logs/LogCollectorManager.h"
#include "foundation/AbstractSingleServiceInstaller.h"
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
        collector->Start();
        RegisterService(collector, "LogCollectorManager");
    }
};

}  // namespace

void RegisterDevtoolsInstallers() {
    Foundation::ServiceInstallerRegistry::Register("LogCollector_ServiceInstaller",
                                                   [] { return std::make_unique<LogCollector_ServiceInstaller>(); });
#ifdef PARDAVEL_DEV_OPTIONS
    Dev::RegisterDevelopmentConsoleInstaller();
#endif
}

}  // namespace Devtools
