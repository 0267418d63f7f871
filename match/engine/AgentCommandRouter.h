#pragma once
// One per agent: decodes what the agent receives into commands and queues them, answers the
// network model's presence callbacks (host change, leave, rejoin, the 199 data request), serves
// rejoined players, and sends the local player's requests to the host.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/engine/CommandDealer.h"
#include "match/engine/CommandManager.h"
#include "match/engine/MatchNetworkModelBase.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Logic {

class GameModel;
class CommandInvoker;

// The currency record of a match item (the speech-time recharge carries one).
struct MatchItemCurrency {
    int id = 0;
    int type = 0;
    std::string name;
    int priority = 0;
    std::string image;
};

// The anytime abilities the seat callbacks forward to (built with the ports).
class IAsyncAbilities {
public:
    virtual ~IAsyncAbilities() = default;
    virtual void SendReact(const std::string& react, int receiver, int sender) = 0;
    virtual void RequestChallenge() = 0;
    virtual void AcceptChallenge(int requesterId) = 0;
    virtual void SendEmote(const std::string& emote) = 0;
    virtual void ReserveVoiceChat() = 0;
    virtual void RechargeSpeechTime(const MatchItemCurrency& currency) = 0;
    virtual void CancelVoiceChatReserve() = 0;
};

class AgentCommandRouter {
public:
    AgentCommandRouter(GameModel& model, EssentialServices::Network::MatchStateNetworkModel& network,
                       CommandInvoker& invoker, int localPlayerId);
    ~AgentCommandRouter();
    AgentCommandRouter(const AgentCommandRouter&) = delete;
    AgentCommandRouter& operator=(const AgentCommandRouter&) = delete;

    CommandDealer& Dealer() { return dealer_; }
    GameModel& Model() { return model_; }
    int LocalPlayerId() const { return localPlayerId_; }

    // ---- decoding ----
    // The dealer's decode callback: commands 0..99 by opcode; 101..199 to the session control.
    void OnMessage(int opCode, const std::string& text, int senderLogicalId);
    // Queues a decoded command; false (logged) when the text was dropped.
    bool HostDecoder(int opCode, const std::string& text, int senderLogicalId);
    bool ClientDecoder(int opCode, const std::string& text, int senderLogicalId);
    // The stored history: each text is one command record (its opCode read first).
    int DecodeHistoryCommand(const std::vector<std::string>& texts);
    bool IsLocalPlayerHost() const;
    // Whether the port's host time-outs come here: the host's, and a new host's while it
    // catches up (it keeps the current step's time-out for after the take-over).
    bool TakesHostTimeouts() const { return IsLocalPlayerHost() || catchingUp_; }

    // ---- host time-out ----
    // Hands the common port the host-only time-out step (see OnHostTimeout).
    void BindCommonPortHostCallbacks();
    std::function<void(std::function<void()>)> bindHostTimeoutToPort;  // set by the port layer
    // Runs the last game-flow command's OnHostTimeout (host only).
    void OnHostTimeout();

    // ---- rejoins ----
    bool HasLogicalId(int id) const;
    bool RemoveLogicalId(int id);
    // Serves a rejoined player once the queue is empty: the host sends him the game data.
    void RunAfterPendingCommands(int playerId);
    void SendGameDataTo(int playerId);

    // ---- deferred actions ----
    void AddDeferredAction(std::function<void()> action) { deferred_.push_back(std::move(action)); }
    void RunDeferredActions();
    void ClearDeferredActions() { deferred_.clear(); }
    size_t DeferredCount() const { return deferred_.size(); }

    // ---- presence callbacks ----
    void OnBecameHost();
    void OnPlayerLeft(int logicalId);  // host and client leave share it
    void OnHostRejoin(int logicalId);
    void OnClientRejoin(int logicalId);
    void OnHostDataRequest(int logicalId);  // 199 on the host
    void OnReadyToExecute();                // 199 on every agent
    // Called when the host changed and this agent stays a client.
    void OnHostChangedAsClient();

    // The new host's recovery of the last command's flow: answers true when its flow has a
    // recovery step for the command. When it has none (or no hook is set), onNoRecoveryStep runs.
    std::function<bool(const CommandPtr&)> hostRotationRecovery;
    std::function<void(const CommandPtr&)> onNoRecoveryStep;

    // ---- the local player's requests ----
    // A player message of a given kind to the host (sent to all; only the host reads 32).
    void SendPlayerMessage(MessageOpcodes kind, const std::string& payloadJson, bool gameFlow);
    void SendVoiceReserveRequest();
    void SendChatMessage(int opCode, const std::string& message);
    void RequestChatHistory();

    // ---- seat callbacks -> AsyncAbilities ----
    IAsyncAbilities* asyncAbilities = nullptr;
    bool challengeAcceptSent = false;  // cleared by the voice-activation command
    void OnReactToCurrentSpeaker(const std::string& react, int sender);
    void OnRequestChallenge();
    void OnAcceptChallenge(int requesterId);  // at most once per speaker turn
    void OnSendEmote(const std::string& emote);
    void OnReserve();
    void OnRechargeSpeechTime(const MatchItemCurrency& currency);
    void OnCancelReservation();

    // Stops the loading overlay once a received command is decoded (set by the port layer).
    std::function<void()> stopLoadingOverlay;

private:
    bool Queue(const CommandPtr& command, int opCode);

    GameModel& model_;
    EssentialServices::Network::MatchStateNetworkModel& network_;
    CommandInvoker& invoker_;
    CommandDealer dealer_;
    int localPlayerId_;
    int previousHostId_;
    std::function<void()> lastHostTimeout_;
    std::string lastHostTimeoutName_;
    std::vector<std::function<void()>> deferred_;
    // Host before any host sent it the game: it runs the stored history before taking over.
    bool catchingUp_ = false;
    // The last command with a host time-out, and whether its time ran out while catching up.
    std::weak_ptr<Command::ICommand> lastHostTimeoutCommand_;
    bool missedHostTimeout_ = false;
};

}  // namespace BoardGame::Logic
