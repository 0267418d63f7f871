#pragma once
// Base of every feature's service installer: Install builds the feature's service and
// registers it. Layer managers find installers of other features by name in the registry,
// so that a feature adds its installer without the layer knowing its type.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ServiceLocator.h"

namespace Foundation {

class AbstractSingleServiceInstaller {
public:
    virtual ~AbstractSingleServiceInstaller() = default;
    virtual void Install() = 0;

    // Registers the service, initialising the locator when needed, and logs
    // "[ServiceInstallers]: Installed service: [<name>]" (the type's own name by default).
    template <typename T>
    static void RegisterService(std::shared_ptr<T> service, std::string name = "") {
        if (!service) return;
        if (!ServiceLocator::IsInitialized()) ServiceLocator::Init();
        ServiceLocator::Register(service);
        LogInstalled(name.empty() ? ShortTypeName(TypeName<T>()) : name);
    }

    // "Features::Core::DataManager" -> "DataManager".
    static std::string ShortTypeName(const std::string& fullName);

private:
    static void LogInstalled(const std::string& name);
};

// Installers by name ("AdManager_ServiceInstaller"), filled by each feature at start-up.
class ServiceInstallerRegistry {
public:
    using Factory = std::function<std::unique_ptr<AbstractSingleServiceInstaller>()>;
    static void Register(const std::string& name, Factory factory);
    static bool Contains(const std::string& name);
    static std::unique_ptr<AbstractSingleServiceInstaller> Create(const std::string& name);
    // Runs the named installer; false with a warning when no feature registered it.
    static bool Run(const std::string& name);
    static void Clear();
};

}  // namespace Foundation
