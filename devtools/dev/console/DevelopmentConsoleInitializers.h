#pragma once
// Developer builds only: how the console comes up. The configurable initializer asks the
// configuration manager for its switch and exclusions, then builds the console or hides it;
// the plain initializer needs no configuration manager. The installer
// "DeveloperConsole_ServiceInstaller" (the application manager's seam) makes the panel from
// the developer configuration file and registers it as the scene's development console.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "devtools/dev/console/DevelopmentConsole.h"
#include "foundation/ApplicationSeams.h"
#include "foundation/ConfigurationManager.h"

namespace Devtools::Dev {

class CofigurableDevelopmentConsoleInitilizer {
public:
    explicit CofigurableDevelopmentConsoleInitilizer(DevelopmentConsolePanel& panel, bool autoInitialize = false);
    void Init();
    void SetEnabled(bool on) { isEnabled = on; }
    void SetExcludedTypes(const std::vector<const OptionTypeInfo*>& types);

    bool autoInitialize = false;
    DevelopmentConsolePanel* panel;
    bool isEnabled = false;
    std::set<std::string> optionDefinitionsToExclude;  // full type names
};

class DevelopmentConsoleConfiguration : public Foundation::ScriptableConfigurationFor<CofigurableDevelopmentConsoleInitilizer> {
public:
    void Configure(CofigurableDevelopmentConsoleInitilizer& entity) override;
    bool isEnabled = false;
    std::vector<std::string> typeNameOfOptionsDefinitionsToExclude;
};

class DevelopmentConsoleInitializer {
public:
    DevelopmentConsoleInitializer(DevelopmentConsolePanel& panel, std::vector<std::string> typeNameOfOptionsDefinitionsToExclude);
};

// The panel of the running application, reached through Foundation::IDevelopmentConsole.
class DevelopmentConsoleService : public Foundation::IDevelopmentConsole {
public:
    DevelopmentConsoleService();
    ~DevelopmentConsoleService() override;
    void TogglePanel() override;
    DevelopmentConsolePanel& Panel() const { return *panel_; }

private:
    DevelopmentConsolePanel* panel_;
    int frameHook_ = 0;
};

void RegisterDevelopmentConsoleInstaller();

}  // namespace Devtools::Dev
