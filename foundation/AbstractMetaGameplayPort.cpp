/*
 * Holds process-wide registries: a map from class name to port factory, and the shared instances
 * that the Current functions return. Each is a function-local static built on first use, so code
 * that registers during static initialisation finds it ready. The currency helpers at the end
 * match names in lower case.
 */
#include "foundation/AbstractMetaGameplayPort.h"

#include "foundation/ApplicationSeams.h"

#include <cctype>

namespace Foundation {

namespace {
std::map<std::string, MetaGameplayPortFactory::Factory>& Ports() {
    static std::map<std::string, MetaGameplayPortFactory::Factory> ports;
    return ports;
}
}  // namespace

void MetaGameplayPortFactory::Register(const std::string& className, Factory factory) {
    // Registering a class name again replaces its earlier factory.
    Ports()[className] = std::move(factory);
}

std::shared_ptr<AbstractMetaGameplayPort> MetaGameplayPortFactory::Create(const std::string& className) {
    auto it = Ports().find(className);
    // A name registered with an empty function gives null, just as an unknown name does; calling
    // it would throw.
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

MatchItemListFetcher& MatchItemListFetcher::Current() {
    static MatchItemListFetcher fetcher;
    return fetcher;
}

WalletServiceFactories& WalletServiceFactories::Current() {
    static WalletServiceFactories current;
    return current;
}

std::string CurrencyKey(std::string name) {
    // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
    // char first.
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::string CurrenciesImageConfig::GetSprite(const std::string& currencyName) const {
    const std::string lower = CurrencyKey(currencyName);
    // Only the requested name is lowered: "GOLD" finds an entry stored as "gold", but not one
    // stored as "Gold". Without a match the result is empty.
    for (const auto& [name, sprite] : images)
        if (name == lower) return sprite;
    return {};
}

}  // namespace Foundation
