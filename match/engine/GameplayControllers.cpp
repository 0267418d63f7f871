/*
 * Builds and tears down the agents of a match, each with its own model, invoker, network model and
 * router. An online match gets one agent over a factory-made network model, then runs the
 * installers on it; an offline match gets one agent per seat, all joined by a single message bus.
 * The parts refer to each other by reference or raw pointer, so the order of construction and
 * destruction matters throughout.
 */
#include "match/engine/GameplayControllers.h"

#include "foundation/ServiceLocator.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using EssentialServices::Network::MatchStateNetworkModel;
using EssentialServices::Network::OfflineMatchStateNetworkModel;
using EssentialServices::Network::OfflineMessageBus;

std::function<std::unique_ptr<MatchStateNetworkModel>(int)> MultipleAgentGameplayController::onlineNetworkModelFactory;
MultipleAgentGameplayController::AgentInstallers MultipleAgentGameplayController::onlineAgentInstallers;

SingleAgentGameplayController::SingleAgentGameplayController(int playerId, std::unique_ptr<MatchStateNetworkModel> net,
                                                             MatchRuleSet ruleSet)
    : playerId_(playerId)
{
    gameModel = std::make_unique<GameModel>(ruleSet);
    invoker = std::make_unique<CommandInvoker>();
    network = std::move(net);
    // Comes after the other three because it is built from references to them.
    router = std::make_unique<AgentCommandRouter>(*gameModel, *network, *invoker, playerId);
    gameModel->SetCommandInvoker(invoker.get());
}

SingleAgentGameplayController::~SingleAgentGameplayController()
{
    // Users go before what they use: the router first, then the model's pointer to the invoker is
    // cleared before the invoker dies. Default member destruction would remove the network and
    // invoker ahead of the model.
    router.reset();
    if (gameModel) gameModel->SetCommandInvoker(nullptr);
    invoker.reset();
    gameModel.reset();
    network.reset();
}

MultipleAgentGameplayController::MultipleAgentGameplayController(int playerCount, int playerId, AgentStatus agentStatus,
                                                                 MatchRuleSet ruleSet)
    : playerCount_(playerCount)
{
    std::unique_ptr<MatchStateNetworkModel> net;
    if (onlineNetworkModelFactory) net = onlineNetworkModelFactory(playerId);
    if (!net) {
        Platform::Debug::LogError("[MultipleAgentGameplayController] no online network model; the agent runs unconnected");
        net = std::make_unique<OfflineMatchStateNetworkModel>(nullptr, playerId);
    }
    // Must be read before the move on the next line empties net. It is a borrowed pointer, valid
    // only while the agent keeps its network model.
    onlineMessageTransferer = net.get();
    agents.push_back(std::make_unique<SingleAgentGameplayController>(playerId, std::move(net), ruleSet));
    auto& agent = *agents.back();
    for (auto* install : {&onlineAgentInstallers.voiceTime, &onlineAgentInstallers.timers,
                          &onlineAgentInstallers.socket, &onlineAgentInstallers.inMatchChat})
        if (*install) (*install)(agent);
    // A rejoining seat parks what it receives until the host's game data arrives.
    if (agentStatus == AgentStatus::Rejoined) agents.back()->gameModel->StartPendingMode();
}

MultipleAgentGameplayController::MultipleAgentGameplayController(int count, bool isOffline, MatchRuleSet ruleSet)
    : playerCount_(count)
{
    if (!isOffline) Platform::Debug::LogWarning("[MultipleAgentGameplayController] built offline agents for an online match");
    bus_ = Foundation::ServiceLocator::TryFind<OfflineMessageBus>();
    // A bus found in the service locator is shared with its other holders; otherwise this
    // controller makes a private one.
    if (!bus_) bus_ = std::make_shared<OfflineMessageBus>();
    for (int i = 0; i < count; ++i) {
        auto net = std::make_unique<OfflineMatchStateNetworkModel>(bus_.get(), i);
        net->SetHostLogicalId(0);
        agents.push_back(std::make_unique<SingleAgentGameplayController>(i, std::move(net), ruleSet));
        // Seat 0 is the host and the only non-bot: a count of 4 makes seats 1, 2 and 3 bots.
        agents.back()->gameModel->playerController->isBot = i != 0;
        // Only agent 0 gets StartMatch; every agent's queue must still run.
        agents.back()->invoker->SetReadyToExecute();
    }
}

MultipleAgentGameplayController::~MultipleAgentGameplayController()
{
    // The agents' network models were given a raw bus pointer. Since bus_ is declared after
    // agents, it would otherwise be released first.
    agents.clear();
}

SingleAgentGameplayController* MultipleAgentGameplayController::GetAgent(int index) const
{
    if (index < 0 || index >= static_cast<int>(agents.size())) return nullptr;
    return agents[index].get();
}

std::vector<SingleAgentGameplayController*> MultipleAgentGameplayController::GetClientAgents() const
{
    std::vector<SingleAgentGameplayController*> bots;
    // Skips agent 0, so an online match, with its single agent, gives an empty list.
    for (size_t i = 1; i < agents.size(); ++i) bots.push_back(agents[i].get());
    return bots;
}

}  // namespace BoardGame::Logic
