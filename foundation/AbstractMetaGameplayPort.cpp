#include "foundation/AbstractMetaGameplayPort.h"

#include "foundation/ApplicationSeams.h"

namespace Foundation {

namespace {
std::map<std::string, MetaGameplayPortFactory::Factory>& Ports() {
    static std::map<std::string, MetaGameplayPortFactory::Factory> ports;
    return ports;
}
}  // namespace

void MetaGameplayPortFactory::Register(const std::string& className, Factory factory) {
    Ports()[className] = std::move(factory);
}

std::shared_ptr<AbstractMetaGameplayPort> MetaGameplayPortFactory::Create(const std::string& className) {
    auto it = Ports().find(className);
    return it == Ports().end() || !it->second ? nullptr : it->second();
}

void MetaGameplayPortFactory::Clear() { Ports().clear(); }

SocialServiceFactories& SocialServiceFactories::Current() {
    static SocialServiceFactories current;
    return current;
}

InventoryServiceFactories& InventoryServiceFactories::Current() {
    static InventoryServiceFactories current;
    return current;
}

}  // namespace Foundation
