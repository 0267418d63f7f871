#pragma once
// Agent controllers. An agent is one seat played in this process: its own game model (with
// its own command manager and game-state backup), its own invoker, network model and router.
// In-process agents must not share these, or they collide on state ids and command queues.
#include <functional>
#include <memory>
#include <vector>

#include "match/engine/AgentCommandRouter.h"
#include "match/engine/CommandInvoker.h"
#include "match/engine/GameModel.h"
#include "match/engine/OfflineMessageBus.h"

namespace BoardGame::Logic {

class SingleAgentGameplayController {
public:
    SingleAgentGameplayController(int playerId, std::unique_ptr<EssentialServices::Network::MatchStateNetworkModel> network,
                                  MatchRuleSet ruleSet = MatchRuleSet::NightAndDay);
    ~SingleAgentGameplayController();

    bool IsHost() const { return router->IsLocalPlayerHost(); }
    int PlayerId() const { return playerId_; }
    CommandManager& GetCommandManager() { return gameModel->commandManager; }

    std::unique_ptr<GameModel> gameModel;
    std::unique_ptr<CommandInvoker> invoker;
    std::unique_ptr<EssentialServices::Network::MatchStateNetworkModel> network;
    std::unique_ptr<AgentCommandRouter> router;

private:
    int playerId_;
};

// The presence status of the local seat when an online match starts.
enum class AgentStatus { Joined = 0, Rejoined = 1 };

class MultipleAgentGameplayController {
public:
    // Online: one agent over the online network model the networking area makes.
    MultipleAgentGameplayController(int playerCount, int playerId, AgentStatus agentStatus,
                                    MatchRuleSet ruleSet = MatchRuleSet::NightAndDay);
    // Offline: count agents on the offline message bus; agent 0 hosts, the others are bots.
    MultipleAgentGameplayController(int count, bool isOffline, MatchRuleSet ruleSet = MatchRuleSet::NightAndDay);
    ~MultipleAgentGameplayController();

    SingleAgentGameplayController* GetAgent(int index) const;
    std::vector<SingleAgentGameplayController*> GetClientAgents() const;
    std::vector<std::unique_ptr<SingleAgentGameplayController>> agents;
    EssentialServices::Network::MatchStateNetworkModel* onlineMessageTransferer = nullptr;
    EssentialServices::Network::OfflineMessageBus* Bus() const { return bus_.get(); }
    int PlayerCount() const { return playerCount_; }

    // How the networking area builds the online model (set at start-up by that area).
    static std::function<std::unique_ptr<EssentialServices::Network::MatchStateNetworkModel>(int playerId)>
        onlineNetworkModelFactory;

    // The online agent's set-up after its router: the areas that own these services set them
    // at start-up; they run in this order, and an unset one is skipped.
    struct AgentInstallers {
        std::function<void(SingleAgentGameplayController&)> voiceTime;
        std::function<void(SingleAgentGameplayController&)> timers;
        std::function<void(SingleAgentGameplayController&)> socket;
        std::function<void(SingleAgentGameplayController&)> inMatchChat;
    };
    static AgentInstallers onlineAgentInstallers;

private:
    std::shared_ptr<EssentialServices::Network::OfflineMessageBus> bus_;
    int playerCount_ = 0;
};

}  // namespace BoardGame::Logic
