/*
 * Joins an agent to the ports of its seat and parts them again. Attach gives the model its ports
 * and sets up the screen before it wires the router; an agent without a router stops there. Detach
 * clears those links, then stops the ports' waits.
 */
#include "match/ports/SeatPorts.h"

#include "match/engine/GameplayControllers.h"
#include "match/ports/BotPorts.h"
#include "match/ports/ICommonPort.h"

namespace BoardGame::Kovra::Port {

void Attach(Logic::SingleAgentGameplayController& agent, ISeatPorts& ports)
{
    auto& model = *agent.gameModel;
    ICommonPort& common = ports.Common();
    model.SetPorts(&common, &ports.Selection(), &ports.AbilityUse());
    common.SetupGameScreen(model, nullptr);
    Logic::AgentCommandRouter* router = agent.router.get();
    if (!router) return;
    if (auto* abilities = ports.Abilities()) router->asyncAbilities = abilities;
    // Holds a reference to the common port and a raw router pointer, so both must live until
    // Detach clears it.
    router->bindHostTimeoutToPort = [&common, router](std::function<void()> onTimeout) {
        common.SetHostTimeoutCallbacks(std::move(onTimeout), [router] { return router->TakesHostTimeouts(); });
    };
    router->BindCommonPortHostCallbacks();
}

void Detach(Logic::SingleAgentGameplayController& agent, ISeatPorts& ports)
{
    ICommonPort& common = ports.Common();
    auto& model = *agent.gameModel;
    if (model.commonPort == &common) model.SetPorts(nullptr, nullptr, nullptr);
    if (auto* router = agent.router.get()) {
        if (ports.Abilities() && router->asyncAbilities == ports.Abilities()) router->asyncAbilities = nullptr;
        router->bindHostTimeoutToPort = nullptr;
    }
    // Drops the host test, which captured the raw router pointer.
    common.SetHostTimeoutCallbacks(nullptr, nullptr);
    ports.StopAllWaits();
}

SeatPortsFactory BotPortsFactory()
{
    // Captures nothing; each call builds new ports that the caller owns.
    return [](const SeatPortsRequest& request) -> std::unique_ptr<ISeatPorts> {
        return std::make_unique<BotPorts>(request.behaviours, request.timers);
    };
}

}  // namespace BoardGame::Kovra::Port
