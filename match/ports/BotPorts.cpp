#include "match/ports/BotPorts.h"

#include "match/engine/GameplayControllers.h"

namespace BoardGame::Kovra::Port {

BotPorts::BotPorts(const Logic::AIBehaviorRepository* repository, Logic::TimersConfig timers)
    : presenter(nullptr, std::move(timers)),
      common(presenter, repository),
      selection(presenter, repository),
      ability(presenter, repository)
{
}

BotPorts::~BotPorts() { Detach(); }

void BotPorts::Attach(Logic::SingleAgentGameplayController& agent)
{
    Detach();
    agent_ = &agent;
    auto& model = *agent.gameModel;
    model.SetPorts(&common, &selection, &ability);
    common.SetupGameScreen(model, nullptr);
    Logic::AgentCommandRouter* router = agent.router.get();
    if (!router) return;
    router->asyncAbilities = common.Abilities();
    router->bindHostTimeoutToPort = [this, router](std::function<void()> onTimeout) {
        common.SetHostTimeoutCallbacks(std::move(onTimeout), [router] { return router->IsLocalPlayerHost(); });
    };
    router->BindCommonPortHostCallbacks();
}

void BotPorts::Detach()
{
    if (!agent_) return;
    auto& model = *agent_->gameModel;
    if (model.commonPort == &common) model.SetPorts(nullptr, nullptr, nullptr);
    if (auto* router = agent_->router.get()) {
        if (router->asyncAbilities == common.Abilities()) router->asyncAbilities = nullptr;
        router->bindHostTimeoutToPort = nullptr;
    }
    common.SetHostTimeoutCallbacks(nullptr, nullptr);
    presenter.StopAllWaits();
    agent_ = nullptr;
}

}  // namespace BoardGame::Kovra::Port
