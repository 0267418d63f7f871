/*
 * Builds the developer console's panel from stored settings and drives it once per frame.
 * DevelopmentConsoleService creates the panel, registers a configuration holding the loaded
 * settings, then runs an initializer that asks the configuration manager to fill in its switch and
 * exclusions. An enabled console gets a manager built with the names of the excluded option types;
 * a disabled one is only hidden. The configuration has to be registered before Init runs, because
 * Init reads the switch right after configuring.
 */
#include "devtools/dev/console/DevelopmentConsoleInitializers.h"

#include "devtools/dev/DeveloperSettings.h"
#include "foundation/AbstractSingleServiceInstaller.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

namespace Devtools::Dev {

namespace {

// Order and duplicates of the input are kept, and the result holds no null pointers, which lets
// Names dereference each entry unchecked.
std::vector<const OptionTypeInfo*> Resolve(const std::vector<std::string>& names) {
    std::vector<const OptionTypeInfo*> types;
    for (const auto& n : names)
        if (const auto* t = ReflectionUtilities::GetType(n)) types.push_back(t);  // an unknown name excludes nothing
    return types;
}

std::set<std::string> Names(const std::vector<const OptionTypeInfo*>& types) {
    std::set<std::string> names;
    for (const auto* t : types) names.insert(t->fullName);
    return names;
}

class DeveloperConsole_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override { RegisterService(std::make_shared<DevelopmentConsoleService>(), "DevelopmentConsole"); }
};

}  // namespace

CofigurableDevelopmentConsoleInitilizer::CofigurableDevelopmentConsoleInitilizer(DevelopmentConsolePanel& p, bool autoInit)
    : autoInitialize(autoInit), panel(&p) {
    // Every member already has its value here, so Init can run from the constructor. isEnabled is
    // still false at this point, so on this path only a configuration can turn the console on.
    if (autoInitialize) Init();
}

void CofigurableDevelopmentConsoleInitilizer::SetExcludedTypes(const std::vector<const OptionTypeInfo*>& types) {
    optionDefinitionsToExclude = Names(types);
}

void CofigurableDevelopmentConsoleInitilizer::Init() {
    if (auto configurations = Foundation::ServiceLocator::TryFind<Foundation::ConfigurationManager>())
        configurations->Configure(*this);
    else
        Platform::Debug::LogError("[DevelopmentConsole]: no configuration manager; the console stays as it was set");
    if (!isEnabled) {
        panel->SetActive(false);
        return;
    }
    panel->SetActive(true);
    panel->Init(std::make_shared<DevelopmentConsoleManager>(optionDefinitionsToExclude));
}

void DevelopmentConsoleConfiguration::Configure(CofigurableDevelopmentConsoleInitilizer& entity) {
    entity.SetEnabled(isEnabled);
    entity.SetExcludedTypes(Resolve(typeNameOfOptionsDefinitionsToExclude));
}

DevelopmentConsoleInitializer::DevelopmentConsoleInitializer(DevelopmentConsolePanel& panel,
                                                             std::vector<std::string> typeNameOfOptionsDefinitionsToExclude) {
    panel.Init(std::make_shared<DevelopmentConsoleManager>(Names(Resolve(typeNameOfOptionsDefinitionsToExclude))));
}

DevelopmentConsoleService::DevelopmentConsoleService() {
    panel_ = &Platform::Ui::UiRoot::Create<DevelopmentConsolePanel>("DevelopmentConsolePanel");
    const auto settings = DeveloperSettings::Load();
    auto configurations = Foundation::ServiceLocator::TryFind<Foundation::ConfigurationManager>();
    if (!configurations) {
        configurations = std::make_shared<Foundation::ConfigurationManager>();
        // Init looks the manager up through the service locator, so a newly made one must be
        // registered there before the initializer runs.
        Foundation::ServiceLocator::Register(configurations);
    }
    auto configuration = std::make_shared<DevelopmentConsoleConfiguration>();
    configuration->isEnabled = settings.consoleEnabled;
    configuration->typeNameOfOptionsDefinitionsToExclude = settings.excludedOptionTypes;
    configurations->Register(std::static_pointer_cast<Foundation::Configurer<CofigurableDevelopmentConsoleInitilizer>>(configuration));
    CofigurableDevelopmentConsoleInitilizer initializer(*panel_);
    initializer.Init();
    if (initializer.isEnabled) {
        // Update comes before EndFrame because EndFrame forgets which keys went down; the other
        // way round, the panel would miss this frame's key presses.
        frameHook_ = Platform::Loop::Main().AddFrameHook([this] {
            panel_->Update();
            Keyboard::Current().EndFrame();
        });
    }
}

DevelopmentConsoleService::~DevelopmentConsoleService() {
    // The hook's lambda uses this and panel_, so it is removed before the panel is destroyed. Zero
    // means no hook was added, as with a disabled console.
    if (frameHook_) Platform::Loop::Main().RemoveFrameHook(frameHook_);
    Platform::Ui::UiRoot::Destroy("DevelopmentConsolePanel");
}

void DevelopmentConsoleService::TogglePanel() {
    // Hidden (disabled by its configuration): the report popup's toggle does nothing.
    if (panel_->ActiveSelf()) panel_->Toggle();
}

void RegisterDevelopmentConsoleInstaller() {
    Foundation::ServiceInstallerRegistry::Register("DeveloperConsole_ServiceInstaller",
                                                   [] { return std::make_unique<DeveloperConsole_ServiceInstaller>(); });
}

}  // namespace Devtools::Dev
