/*
 * Keeps one configurer per entity type in a vector and finds it by a linear search on EntityType.
 * Init settles which manager to use, then has every configuration asset register itself with it
 * through RegisterSelf.
 */
#include "foundation/ConfigurationManager.h"

#include "platform/core/Debug.h"

namespace Foundation {

void ScriptableConfiguration::RegisterSelf(ConfigurationManager& manager) {
    std::shared_ptr<ScriptableConfiguration> self;
    // shared_from_this throws when no shared_ptr owns the asset, for example one on the stack.
    // That becomes a log line and the asset stays unregistered.
    try {
        self = shared_from_this();
    } catch (const std::bad_weak_ptr&) {
        Platform::Debug::LogError("[ConfigurationManager]: " + TypeName(typeid(*this)) +
                                  " must be held by a shared_ptr to register itself.");
        return;
    }
    // An asset that is not a configurer gives null here and is skipped without a log line.
    if (auto configurer = std::dynamic_pointer_cast<IConfigurer>(self)) manager.Register(std::move(configurer));
}

void ConfigurationManager::Register(std::shared_ptr<IConfigurer> configurer) {
    if (!configurer) {
        Platform::Debug::LogError("[ConfigurationManager]: Cannot register a null configurer.");
        return;
    }
    const std::type_index type = configurer->EntityType();
    for (auto& c : configurers_) {
        if (c->EntityType() == type) {
            // Replaced in place, so Count and the search order of FindConfigurer do not change.
            c = std::move(configurer);
            return;
        }
    }
    configurers_.push_back(std::move(configurer));
}

std::shared_ptr<IConfigurer> ConfigurationManager::ConfigurerFor(std::type_index entityType) const {
    for (const auto& c : configurers_)
        if (c->EntityType() == entityType) return c;
    return nullptr;
}

void ConfigurationManager::ReportMissing(const std::type_info& type) {
    Platform::Debug::LogError("[ConfigurationManager]: No configurer is registered for " + TypeName(type) +
                              "; its defaults are kept.");
}

void ConfigurationMaster::RegisterAll(ConfigurationManager& manager) const {
    for (const auto& c : configurations)
        if (c) c->RegisterSelf(manager);
}

void UnityConfigurationManager::Init() {
    // A manager set beforehand is used as it is and is not put in the service locator.
    if (!manager) manager = ServiceLocator::TryFind<ConfigurationManager>();
    if (!manager) {
        manager = std::make_shared<ConfigurationManager>();
        ServiceLocator::Register(manager);
    }
    configurationMaster.RegisterAll(*manager);
}

}  // namespace Foundation
