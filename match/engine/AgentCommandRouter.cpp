#include "match/engine/AgentCommandRouter.h"

#include <algorithm>

#include "foundation/Utility.h"
#include "match/commands/CommandRegistry.h"
#include "match/commands/PlayerMessageCommandData.h"
#include "match/engine/CommandFactory.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/CommandInvoker.h"
#include "match/engine/GameModel.h"
#include "match/engine/SendGameDataCommand.h"
#include "match/rules/MatchStatsDataController.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Command::OpCode;
using Platform::Debug;

namespace {

constexpr int kMessageOpCode = static_cast<int>(OpCode::MessageCommand);
constexpr int kReactOpCode = static_cast<int>(OpCode::SendReact);

// Built by a player, not by the host.
bool IsPlayerBuilt(int opCode) { return opCode == kMessageOpCode || opCode == kReactOpCode; }

}  // namespace

AgentCommandRouter::AgentCommandRouter(GameModel& model, EssentialServices::Network::MatchStateNetworkModel& network,
                                       CommandInvoker& invoker, int localPlayerId)
    : model_(model), network_(network), invoker_(invoker), dealer_(&network, localPlayerId),
      localPlayerId_(localPlayerId), previousHostId_(network.GetHostLogicalId())
{
    dealer_.SetDecodeCallback([this](int op, const std::string& text, int sender) { OnMessage(op, text, sender); });
    model_.agentCommandRouter = this;
    model_.matchNetworkModel = &network_;
    model_.playerController->localPlayerId = localPlayerId;
    model_.commandFlow->SetDealer(&dealer_);
    network_.SetGameModel(&model_);
    if (network_.GetLocalLogicalId() < 0) network_.SetLocalLogicalId(localPlayerId);
    model_.gameStateDataManager.Register(&network_.unHandledRejoins);
    model_.matchStatsDataController =
        std::make_shared<MatchStatsDataController>(&network_, [this] { return IsLocalPlayerHost(); });

    network_.RegisterOnBecameHostCallback([this] { OnBecameHost(); });
    network_.RegisterOnLeaveCallbackForHost([this](int id) { OnPlayerLeft(id); });
    network_.RegisterOnLeaveCallbackForClient([this](int id) { OnPlayerLeft(id); });
    network_.RegisterOnRejoinCallbackForHost([this](int id) { OnHostRejoin(id); });
    network_.RegisterOnRejoinCallbackForClient([this](int id) { OnClientRejoin(id); });
    network_.RegisterOnHostDataRequestCallback([this](int id) { OnHostDataRequest(id); });
    network_.RegisterOnReadyToExecuteCallback([this] { OnReadyToExecute(); });
}

AgentCommandRouter::~AgentCommandRouter()
{
    model_.gameStateDataManager.UnRegister(&network_.unHandledRejoins);
    model_.matchStatsDataController.reset();
    if (model_.agentCommandRouter == this) model_.agentCommandRouter = nullptr;
    if (model_.commandFlow && model_.commandFlow->GetDealer() == &dealer_) model_.commandFlow->SetDealer(nullptr);
    network_.RegisterOnBecameHostCallback(nullptr);
    network_.RegisterOnLeaveCallbackForHost(nullptr);
    network_.RegisterOnLeaveCallbackForClient(nullptr);
    network_.RegisterOnRejoinCallbackForHost(nullptr);
    network_.RegisterOnRejoinCallbackForClient(nullptr);
    network_.RegisterOnHostDataRequestCallback(nullptr);
    network_.RegisterOnReadyToExecuteCallback(nullptr);
}

// While it catches up, a new host runs the stored history as the client it was.
bool AgentCommandRouter::IsLocalPlayerHost() const
{
    return !catchingUp_ && localPlayerId_ == network_.GetHostLogicalId();
}

void AgentCommandRouter::OnMessage(int opCode, const std::string& text, int senderLogicalId)
{
    if (opCode >= 0 && opCode <= 99) {
        if (IsLocalPlayerHost())
            HostDecoder(opCode, text, senderLogicalId);
        else
            ClientDecoder(opCode, text, senderLogicalId);
    } else if (opCode > 100 && opCode < 200) {
        network_.HandleSessionControlOpcode(opCode, text, IsLocalPlayerHost() || catchingUp_);
    }
    // Chat and lobby ranges have listeners of their own.
}

bool AgentCommandRouter::Queue(const CommandPtr& command, int opCode)
{
    if (!command) return false;
    // Every client follows the host's numbering; player-built texts carry their sender's, and
    // the game data for one rejoining player is outside the sequence the others received.
    if (!IsPlayerBuilt(opCode) && opCode != static_cast<int>(OpCode::SendGameData))
        model_.commandManager.SetReceiveCommandNumber(command->Number());
    if (command->HasHostTimeout()) {
        std::weak_ptr<Command::ICommand> weak = command;
        lastHostTimeoutName_ = command->GetCommandName();
        lastHostTimeoutCommand_ = command;
        missedHostTimeout_ = false;
        lastHostTimeout_ = [weak] {
            if (auto c = weak.lock()) c->OnHostTimeout();
        };
    }
    model_.commandManager.AddCommand(command);
    network_.SetNewCommand(command);
    if (stopLoadingOverlay) stopLoadingOverlay();
    return true;
}

bool AgentCommandRouter::HostDecoder(int opCode, const std::string& text, int senderLogicalId)
{
    // The host's game commands come only from itself; players send messages and reactions.
    if (!IsPlayerBuilt(opCode) && senderLogicalId != localPlayerId_ &&
        senderLogicalId != EssentialServices::Network::kUnknownSender) {
        Debug::LogError("[AgentCommandRouter] host got game command " + std::to_string(opCode) + " from player " +
                        std::to_string(senderLogicalId) + "; dropped");
        return false;
    }
    if (opCode == kMessageOpCode) Debug::Log("[MessageCommand] recive message " + text);
    CommandPtr command = CommandFactory::Create(model_, opCode, text, senderLogicalId);
    // The host runs the decoded copy of what it sent; that copy drives the flow on.
    if (command && opCode != kReactOpCode) {
        std::weak_ptr<Command::ICommand> weak = command;
        CommandFlow* flow = model_.commandFlow.get();
        command->SetOnComplete([flow, weak] {
            if (auto c = weak.lock()) flow->OnCommandFinished(*c);
        });
    }
    return Queue(command, opCode);
}

bool AgentCommandRouter::ClientDecoder(int opCode, const std::string& text, int senderLogicalId)
{
    if (opCode == kMessageOpCode) return false;  // only the host reads player messages
    if (!IsPlayerBuilt(opCode) && senderLogicalId != network_.GetHostLogicalId() &&
        senderLogicalId != EssentialServices::Network::kUnknownSender) {
        Debug::LogError("[AgentCommandRouter] game command " + std::to_string(opCode) + " from " +
                        std::to_string(senderLogicalId) + ", who is not the host; dropped");
        return false;
    }
    return Queue(CommandFactory::Create(model_, opCode, text, senderLogicalId), opCode);
}

int AgentCommandRouter::DecodeHistoryCommand(const std::vector<std::string>& texts)
{
    int queued = 0;
    for (const auto& text : texts) {
        auto parsed = Foundation::JsonSerializer::Parse(text, Command::CommandRegistry::StateMaxTextSize);
        int opCode = -1;
        if (!parsed || !parsed.value->is_object() ||
            !Foundation::JsonSerializer::Read(*parsed.value, "opCode", opCode)) {
            Debug::LogError("[AgentCommandRouter] history record (" + std::to_string(text.size()) +
                            " bytes) has no opcode; dropped");
            continue;
        }
        if (opCode == kMessageOpCode && !IsLocalPlayerHost()) continue;
        if (Queue(CommandFactory::Create(model_, opCode, text, EssentialServices::Network::kUnknownSender), opCode))
            ++queued;
    }
    return queued;
}

void AgentCommandRouter::BindCommonPortHostCallbacks()
{
    if (bindHostTimeoutToPort) bindHostTimeoutToPort([this] { OnHostTimeout(); });
}

void AgentCommandRouter::OnHostTimeout()
{
    if (catchingUp_) {
        // The step's time ran out while no host ran the match: the time-out is the new host's
        // once it has taken over.
        const auto last = lastHostTimeoutCommand_.lock();
        const auto& history = model_.commandManager.GetHistory();
        if (last && std::find(history.begin(), history.end(), last) != history.end()) missedHostTimeout_ = true;
        return;
    }
    if (!IsLocalPlayerHost() || !lastHostTimeout_) return;
    Debug::Log("LastCommandTimeOut: " + lastHostTimeoutName_);
    auto action = lastHostTimeout_;
    action();
}

bool AgentCommandRouter::HasLogicalId(int id) const { return network_.unHandledRejoins.Has(id); }
bool AgentCommandRouter::RemoveLogicalId(int id) { return network_.unHandledRejoins.Remove(id); }

void AgentCommandRouter::RunAfterPendingCommands(int playerId)
{
    invoker_.AddToPendingCommandList([this, playerId] {
        if (!IsLocalPlayerHost() || !HasLogicalId(playerId)) return;
        // Everyone waiting is served now, all taken off the list before packing, so that the
        // backup each one gets lists them all as served, as the host's own does.
        const std::vector<int> waiting = network_.unHandledRejoins.logicalIds;
        for (int id : waiting) RemoveLogicalId(id);
        for (int id : waiting) {
            if (id >= model_.playerCount) {
                Debug::LogError("[AgentCommandRouter] rejoin of logical id " + std::to_string(id) +
                                ", who is not seated; dropped");
                continue;
            }
            SendGameDataTo(id);
        }
    });
}

void AgentCommandRouter::SendGameDataTo(int playerId)
{
    auto numbers = model_.commandFlow->NextNumbers();
    auto command = Command::SendGameDataCommand::Build(model_, numbers.commandNumber, numbers.dayNumber,
                                                       numbers.receiveCommandNumber, playerId);
    Debug::Log("[AgentCommandRouter] sending game data to " + std::to_string(playerId));
    model_.commandFlow->SendCommandToOnePlayer(command, playerId);
}

void AgentCommandRouter::RunDeferredActions()
{
    auto actions = std::move(deferred_);
    deferred_.clear();
    for (auto& action : actions)
        if (action) action();
}

void AgentCommandRouter::OnBecameHost()
{
    // A rejoiner made host while it waits for the game data (every player rejoins a match a
    // restarted server resumed) has nobody to send it: the stored history it holds is the
    // match. It runs that as a client (its bot's answers to the replayed steps are dropped
    // like any client's) and then takes over from the last command like any new host.
    if (catchingUp_) return;
    if (model_.IsInPendingMode()) {
        Debug::Log("[AgentCommandRouter] host before the game data came; running the stored history first");
        catchingUp_ = true;
        model_.EndPendingMode();
        invoker_.SetReadyToExecute();
        // The table that made it host lowers the new-command flag; the take-over needs it.
        CommandPtr last = network_.HasNewCommand() ? network_.GetNewCommand() : nullptr;
        invoker_.AddToPendingCommandList([this, last] {
            catchingUp_ = false;
            if (last && !network_.HasNewCommand()) network_.SetNewCommand(last);
            if (!IsLocalPlayerHost()) return;
            OnBecameHost();
            if (!missedHostTimeout_) return;
            missedHostTimeout_ = false;
            // Once the take-over's own steps have run and the flow has resumed (a frame after
            // they end), the step whose time is over times out.
            invoker_.AddToPendingCommandList([this] {
                invoker_.AddToPendingCommandList([this] { OnHostTimeout(); });
            });
        });
        return;
    }
    // Look at the last decoded command before lowering the flag, or the new host never sees it.
    CommandPtr last = network_.HasNewCommand() ? network_.GetNewCommand() : nullptr;
    network_.ResetNewCommandFlag();
    model_.hostChanged = true;
    auto& manager = model_.commandManager;
    manager.SetLastCommandNumber(std::max(manager.GetLastCommandNumber(), manager.recieveCommandNumber));
    previousHostId_ = localPlayerId_;
    invoker_.SetReadyToExecute();
    if (last) {
        bool recovered = hostRotationRecovery && hostRotationRecovery(last);
        if (!recovered) {
            Debug::LogWarning("[AgentCommandRouter] no recovery step for opcode " +
                              std::to_string(last->GetCommandOpCode()) + " after the host change");
            if (onNoRecoveryStep) onNoRecoveryStep(last);
        }
    }
    network_.ResendLastMessageToHost();
    network_.ResendLastNonGameFlowMessageToHost();
    // Rejoins the old host did not serve.
    for (int id : std::vector<int>(network_.unHandledRejoins.logicalIds)) RunAfterPendingCommands(id);
}

void AgentCommandRouter::OnHostChangedAsClient()
{
    model_.hostChanged = true;
    previousHostId_ = network_.GetHostLogicalId();
    network_.ResendLastMessageToHost();
    network_.ResendLastNonGameFlowMessageToHost();
}

void AgentCommandRouter::OnPlayerLeft(int logicalId)
{
    Debug::Log("[AgentCommandRouter] player " + std::to_string(logicalId) + " left");
    auto& players = *model_.playerController;
    // The time of leaving: the absence rules (deserter, dead by absence) count from it.
    players.offlinePlayers.Add(logicalId, double(Foundation::Utility::GetUtcTime(Foundation::Utility::GetDateTimeUtc())));
    if (std::find(players.disconnectedPlayers.begin(), players.disconnectedPlayers.end(), logicalId) ==
        players.disconnectedPlayers.end())
        players.disconnectedPlayers.push_back(logicalId);
    if (logicalId == previousHostId_ && !IsLocalPlayerHost()) OnHostChangedAsClient();
}

void AgentCommandRouter::OnHostRejoin(int logicalId)
{
    // Back in the table is not yet ready: he may still be reading the stored history, which
    // would then run over the state he was sent. He is served on his rejoin request (199).
    if (!IsLocalPlayerHost() && !catchingUp_) return;
    Debug::Log("[AgentCommandRouter] logical id " + std::to_string(logicalId) + " is back; served on its request");
}

void AgentCommandRouter::OnClientRejoin(int logicalId)
{
    auto& players = *model_.playerController;
    players.offlinePlayers.Remove(logicalId);
    std::erase(players.disconnectedPlayers, logicalId);
}

void AgentCommandRouter::OnHostDataRequest(int logicalId)
{
    // A host still catching up itself (every player rejoins a match a restarted server
    // resumed) has no seats until its history has run: the seat is checked when served.
    if (logicalId < 0 || (model_.playerCount > 0 && logicalId >= model_.playerCount)) {
        Debug::LogError("[AgentCommandRouter] 199 for logical id " + std::to_string(logicalId) +
                        ", who is not seated; dropped");
        return;
    }
    network_.unHandledRejoins.Add(logicalId);
    // Served by the take-over once the history has run.
    if (!catchingUp_) RunAfterPendingCommands(logicalId);
}

void AgentCommandRouter::OnReadyToExecute()
{
    invoker_.SetReadyToExecute();
    model_.EndPendingMode();
}

void AgentCommandRouter::SendPlayerMessage(MessageOpcodes kind, const std::string& payloadJson, bool gameFlow)
{
    auto& manager = model_.commandManager;
    auto data = Command::CommandRegistry::MakeData<Command::MessageCommandData>(
        OpCode::MessageCommand, manager.GetNewCommandNumber(), model_.GetDayCounter(), manager.recieveCommandNumber);
    data.message = payloadJson;
    data.messageOpcode = kind;
    auto command = std::make_shared<RecordCommand>(std::make_unique<Command::MessageCommandData>(data),
                                                   "MessageCommand", false);
    if (gameFlow)
        network_.SetLastGameFlowCommand(command);
    else
        network_.SetLastNonGameFlowCommand(command);
    dealer_.SendCommandToAllUsers(*command);
}

void AgentCommandRouter::SendVoiceReserveRequest()
{
    Json payload = Json::object();
    payload["Item1"] = localPlayerId_;
    SendPlayerMessage(MessageOpcodes::ReserveVoiceChat, payload.dump(), false);
}

void AgentCommandRouter::SendChatMessage(int opCode, const std::string& message)
{
    dealer_.SendMessage(opCode, message, std::nullopt);
}

void AgentCommandRouter::RequestChatHistory()
{
    SendPlayerMessage(MessageOpcodes::GetChatHistory, "\"\"", false);
}

void AgentCommandRouter::OnReactToCurrentSpeaker(const std::string& react, int sender)
{
    if (asyncAbilities) asyncAbilities->SendReact(react, model_.commandFlow->currentSpeakerId, sender);
}

void AgentCommandRouter::OnRequestChallenge()
{
    if (asyncAbilities) asyncAbilities->RequestChallenge();
}

void AgentCommandRouter::OnAcceptChallenge(int requesterId)
{
    if (challengeAcceptSent) return;
    challengeAcceptSent = true;
    if (asyncAbilities) asyncAbilities->AcceptChallenge(requesterId);
}

void AgentCommandRouter::OnSendEmote(const std::string& emote)
{
    if (asyncAbilities) asyncAbilities->SendEmote(emote);
}

void AgentCommandRouter::OnReserve()
{
    if (asyncAbilities) asyncAbilities->ReserveVoiceChat();
}

void AgentCommandRouter::OnRechargeSpeechTime(const MatchItemCurrency& currency)
{
    if (asyncAbilities) asyncAbilities->RechargeSpeechTime(currency);
}

void AgentCommandRouter::OnCancelReservation()
{
    if (asyncAbilities) asyncAbilities->CancelVoiceChatReserve();
}

}  // namespace BoardGame::Logic
