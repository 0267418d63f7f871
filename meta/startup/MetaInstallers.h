#pragma once
// The meta area's registrations with the application foundation, in one place: every built
// feature's installer by its documented name, the start-up tasks they fill, and which layer
// runs each installer.
#include <string>
#include <vector>

namespace Features {

struct MetaLayerFeatures {
    std::vector<std::string> core, global, layerOne, layerTwo, layerThree;
};

// Registers the installers (call before the application manager wakes).
void RegisterMetaInstallers();
// The installers the meta area adds to each layer, in order.
MetaLayerFeatures MetaFeaturesByLayer();

}  // namespace Features
