// Developer builds only: every recorded option-definition type, in registration order. A new
// type adds its tag here (a static library would drop a file that only registers itself).
#include <mutex>

#include "devtools/dev/console/DevOptions.h"

PV_DEV_OPTIONS_DECLARE(ExampleDevOptions1);
PV_DEV_OPTIONS_DECLARE(ExampleDevOptions2);
PV_DEV_OPTIONS_DECLARE(DeveloperSceneOptions);

namespace Devtools::Dev {

namespace {

std::vector<OptionTypeInfo>& Recorded() {
    static std::vector<OptionTypeInfo> types = {
        PvDevOptions_ExampleDevOptions1(),
        PvDevOptions_ExampleDevOptions2(),
        PvDevOptions_DeveloperSceneOptions(),
    };
    return types;
}

}  // namespace

const std::vector<OptionTypeInfo>& DevOptionsRegistry::Types() { return Recorded(); }

void DevOptionsRegistry::Add(OptionTypeInfo type) { Recorded().push_back(std::move(type)); }

const OptionTypeInfo* DevOptionsRegistry::Find(const std::string& fullName) {
    for (const auto& t : Recorded())
        if (t.fullName == fullName) return &t;
    return nullptr;
}

DevOptionsRegistry::Override::Override(std::vector<OptionTypeInfo> types) : saved_(std::move(Recorded())) {
    Recorded() = std::move(types);
}

DevOptionsRegistry::Override::~Override() { Recorded() = std::move(saved_); }

}  // namespace Devtools::Dev
