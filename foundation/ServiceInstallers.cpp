/*
 * Installs two container services by passing their factories to one helper, which registers
 * whatever the factory makes.
 */
#include "foundation/ServiceInstallers.h"

#include "platform/core/Debug.h"

namespace Foundation {

namespace {

void InstallMade(const std::function<std::shared_ptr<IService>()>& make, const std::string& name) {
    // Calling an empty std::function would throw, so an unset factory is turned into null and
    // shares the error path of a factory that returns null.
    std::shared_ptr<IService> service = make ? make() : nullptr;
    if (!service) {
        Platform::Debug::LogError("[ServiceInstallers]: No " + name + " is available; not installed.");
        return;
    }
    AbstractSingleServiceInstaller::RegisterService(std::move(service), name);
}

}  // namespace

void AssetModelContainer_ServiceInstaller::Install() {
    InstallMade(InventoryServiceFactories::Current().createAssetModelContainer, "AssetModelContainer");
}

void InventoryContainer_ServiceInstaller::Install() {
    InstallMade(InventoryServiceFactories::Current().createInventoryContainer, "InventoryContainer");
}

}  // namespace Foundation
