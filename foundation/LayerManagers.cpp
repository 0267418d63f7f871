/*
 * Runs a layer's installers by name, one after another, and logs how many succeeded.
 */
#include "foundation/LayerManagers.h"

#include "foundation/AbstractSingleServiceInstaller.h"
#include "platform/core/Debug.h"

namespace Foundation {

int FeatureLayerManager::Build() {
    int ran = 0;
    // A name that Run answers with false isn't counted, and the later installers still run.
    for (const auto& name : installers)
        if (ServiceInstallerRegistry::Run(name)) ++ran;
    Platform::Debug::Log("[" + layerName_ + "Manager]: " + std::to_string(ran) + " of " +
                         std::to_string(installers.size()) + " installers ran.");
    return ran;
}

}  // namespace Foundation
