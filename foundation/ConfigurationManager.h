#pragma once
// Configuration assets copy their values into the entities they configure. A configurer
// serves one entity type; a later registration for a type replaces the earlier one.
// Configuring a type without a configurer logs an error and leaves the entity's defaults.
#include <memory>
#include <typeindex>
#include <vector>

#include "foundation/ServiceLocator.h"

namespace Foundation {

class ConfigurationManager;

// Type-erased side of a configurer.
class IConfigurer {
public:
    virtual ~IConfigurer() = default;
    virtual std::type_index EntityType() const = 0;
    virtual void ConfigureEntity(void* entity) = 0;
};

// Configures entities of type T.
template <typename T>
class Configurer : public IConfigurer {
public:
    virtual void Configure(T& entity) = 0;
    std::type_index EntityType() const final { return std::type_index(typeid(T)); }
    void ConfigureEntity(void* entity) final { Configure(*static_cast<T*>(entity)); }
};

// Base of configuration assets.
class ScriptableConfiguration : public std::enable_shared_from_this<ScriptableConfiguration> {
public:
    virtual ~ScriptableConfiguration() = default;
    // Registers the asset with the manager; a configurer asset registers itself for its entity
    // type by default. Must be held by a shared_ptr.
    virtual void RegisterSelf(ConfigurationManager& manager);
};

// A configuration asset that configures entities of type T.
template <typename T>
class ScriptableConfigurationFor : public ScriptableConfiguration, public Configurer<T> {};

// Base of the game-data assets kept by the game-logic data manager.
class ScriptableGameData {
public:
    virtual ~ScriptableGameData() = default;
};

// Base of the match screen's configuration assets.
class UIConfig : public ScriptableConfiguration {};

class ConfigurationManager : public IService {
public:
    void Register(std::shared_ptr<IConfigurer> configurer);
    template <typename T>
    void Register(std::shared_ptr<Configurer<T>> configurer) {
        Register(std::static_pointer_cast<IConfigurer>(std::move(configurer)));
    }

    // Hands the entity to T's configurer; false (with an error log) when there is none.
    template <typename T>
    bool Configure(T& entity) {
        auto c = ConfigurerFor(std::type_index(typeid(T)));
        if (!c) {
            ReportMissing(typeid(T));
            return false;
        }
        c->ConfigureEntity(&entity);
        return true;
    }

    // The registered configurer for an entity type, or null.
    std::shared_ptr<IConfigurer> ConfigurerFor(std::type_index entityType) const;
    // The registered configuration of configuration type C, or null.
    template <typename C>
    std::shared_ptr<C> FindConfigurer() const {
        for (const auto& c : configurers_)
            if (auto found = std::dynamic_pointer_cast<C>(c)) return found;
        return nullptr;
    }
    size_t Count() const { return configurers_.size(); }

private:
    static void ReportMissing(const std::type_info& type);
    std::vector<std::shared_ptr<IConfigurer>> configurers_;
};

// Holds the configuration assets of the app and registers them all.
class ConfigurationMaster {
public:
    std::vector<std::shared_ptr<ScriptableConfiguration>> configurations;
    void RegisterAll(ConfigurationManager& manager) const;
};

// Loads the configuration assets into the manager found in the service locator (or its own).
class UnityConfigurationManager {
public:
    ConfigurationMaster configurationMaster;
    std::shared_ptr<ConfigurationManager> manager;
    void Init();
};

}  // namespace Foundation
