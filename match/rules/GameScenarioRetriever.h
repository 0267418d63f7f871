#pragma once
// Carries a match type's own role set from the join flow to the logic configurer, which uses
// it for one match and then clears it.
#include <memory>
#include <optional>

#include "foundation/ServiceLocator.h"
#include "match/rules/GameCardNumberConfig.h"

namespace BoardGame::Logic {

class GameScenarioRetriever {
public:
    virtual ~GameScenarioRetriever() = default;
    virtual void SetGameScenario(std::optional<RolesConfig> rolesConfig) = 0;
    virtual std::optional<RolesConfig> GetGameScenario() const = 0;
};

class GameScenarioRetrieverImplementation : public GameScenarioRetriever, public Foundation::IService {
public:
    void SetGameScenario(std::optional<RolesConfig> rolesConfig) override {
        _retrievedScenario = std::move(rolesConfig);
    }
    std::optional<RolesConfig> GetGameScenario() const override { return _retrievedScenario; }

private:
    std::optional<RolesConfig> _retrievedScenario;
};

class ScenarioRetriever_Installer {
public:
    // Creates the retriever and registers it in the service locator.
    static std::shared_ptr<GameScenarioRetrieverImplementation> Install() {
        auto retriever = std::make_shared<GameScenarioRetrieverImplementation>();
        Foundation::ServiceLocator::Register(retriever);
        return retriever;
    }
};

}  // namespace BoardGame::Logic
