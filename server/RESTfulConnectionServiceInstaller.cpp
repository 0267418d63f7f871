/*
 * Creates and registers the server connection and the toast controller as services, and offers
 * both installers to the registry by name.
 */
#include "server/RESTfulConnectionServiceInstaller.h"

#include "ui/ToastController.h"

namespace {

class ToastController_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override { RegisterService(std::make_shared<ToastController>(), "ToastController"); }
};

}  // namespace

void RESTfulConnectionServiceInstaller::Install() {
    connection_ = std::make_shared<UnityServerConnection>();
    // Done before registering, so whoever finds the service already gets the configured time-out.
    connection_->UpdateTimeoutValue();
    RegisterService(connection_, "UnityServerConnection");
}

void RESTfulConnectionServiceInstaller::AddToRegistry() {
    // Only a factory is stored; each call of it makes a fresh installer.
    Foundation::ServiceInstallerRegistry::Register(Name, [] { return std::make_unique<RESTfulConnectionServiceInstaller>(); });
    Foundation::ServiceInstallerRegistry::Register("ToastController_ServiceInstaller",
                                                   [] { return std::make_unique<ToastController_ServiceInstaller>(); });
}
