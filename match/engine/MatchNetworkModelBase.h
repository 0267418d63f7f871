#pragma once
// The network model between the match logic and the game-server client. The base holds the
// five presence callbacks; MatchStateNetworkModel adds what the agent command router reads
// (host id, the last decoded command, resends to a new host, the 143/199 callbacks).
// The online model (game-server client) derives from MatchStateNetworkModel; offline agents use
// OfflineMatchStateNetworkModel over the offline message bus.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/engine/ICommand.h"
#include "match/engine/IMessageTransferer.h"
#include "match/engine/UnHandledRejoins.h"

namespace BoardGame::Logic {
class GameModel;
}

namespace EssentialServices::Network {

class MatchNetworkModelBase {
public:
    using IdCallback = std::function<void(int logicalId)>;

    MatchNetworkModelBase(bool isOffline, bool isFriendly) : isOffline_(isOffline), isFriendly_(isFriendly) {}
    virtual ~MatchNetworkModelBase() = default;

    void RegisterOnBecameHostCallback(std::function<void()> callback) { onBecameHost = std::move(callback); }
    void RegisterOnLeaveCallbackForHost(IdCallback callback) { onLeaveForHost = std::move(callback); }
    void RegisterOnLeaveCallbackForClient(IdCallback callback) { onLeaveForClient = std::move(callback); }
    void RegisterOnRejoinCallbackForHost(IdCallback callback) { onRejoinForHost = std::move(callback); }
    void RegisterOnRejoinCallbackForClient(IdCallback callback);

    // Fired by the presence handling of the subclass (and by tests).
    void NotifyBecameHost() { if (onBecameHost) onBecameHost(); }
    void NotifyLeaveForHost(int id) { if (onLeaveForHost) onLeaveForHost(id); }
    void NotifyLeaveForClient(int id) { if (onLeaveForClient) onLeaveForClient(id); }
    void NotifyRejoinForHost(int id) { if (onRejoinForHost) onRejoinForHost(id); }
    void NotifyRejoinForClient(int id) { if (onRejoinForClient) onRejoinForClient(id); }

    bool IsOffline() const { return isOffline_; }
    bool IsFriendly() const { return isFriendly_; }

protected:
    std::function<void()> onBecameHost;
    IdCallback onLeaveForHost;
    IdCallback onLeaveForClient;
    IdCallback onRejoinForHost;
    IdCallback onRejoinForClient;

private:
    bool isOffline_;
    bool isFriendly_;
};

class MatchStateNetworkModel : public MatchNetworkModelBase, public BaseMessageTransferer {
public:
    using CommandPtr = std::shared_ptr<BoardGame::Command::ICommand>;

    explicit MatchStateNetworkModel(bool isOffline) : MatchNetworkModelBase(isOffline, false) {}

    void SetGameModel(BoardGame::Logic::GameModel* model) { gameModel = model; }
    BoardGame::Logic::GameModel* GetGameModel() const { return gameModel; }

    void SetHostLogicalId(int id);
    void UpdateHostId(int id) { SetHostLogicalId(id); }
    int GetHostLogicalId() const { return hostLogicalId; }

    // This agent's own logical id: a message to the host while this agent hosts is handed to
    // its own listeners, as transports never echo.
    void SetLocalLogicalId(int id) { localLogicalId = id; }
    int GetLocalLogicalId() const { return localLogicalId; }
    void SendToHost(int opCode, const std::string& text);
    // Sends a command's text to the host only.
    void SendCommandToHost(const BoardGame::Command::ICommand& command, int opCode);
    void ResendLastMessageToHost();
    void ResendLastNonGameFlowMessageToHost();
    void SetLastGameFlowCommand(CommandPtr command) { lastGameFlowCommand = std::move(command); }
    void SetLastNonGameFlowCommand(CommandPtr command) { lastNonGameFlowCommand = std::move(command); }
    void ClearLastGameFlowCommand() { lastGameFlowCommand.reset(); }
    void ClearLastNonGameFlowCommand() { lastNonGameFlowCommand.reset(); }

    void SetNewCommand(CommandPtr command)
    {
        newCommand = std::move(command);
        hasNewCommand = true;
    }
    CommandPtr GetNewCommand() const { return newCommand; }
    bool HasNewCommand() const { return hasNewCommand; }
    void ResetNewCommandFlag();

    void RegisterOnStartCallback(std::function<void()> callback) { onStartCallback = std::move(callback); }
    void RegisterOnHostDataRequestCallback(std::function<void(int)> callback) { onHostDataRequestCallback = std::move(callback); }
    void RegisterOnReadyToExecuteCallback(std::function<void()> callback) { onReadyToExecuteCallback = std::move(callback); }

    // The match-control opcodes that reach the match logic: 143 start, 199 rejoin data request.
    // isHost is whether this agent hosts; 199's payload is the rejoined player's logical id.
    void HandleSessionControlOpcode(int opCode, const std::string& text, bool isHost);

    BoardGame::Logic::UnHandledRejoins unHandledRejoins;

protected:
    BoardGame::Logic::GameModel* gameModel = nullptr;
    int hostLogicalId = 0;
    int localLogicalId = -1;
    CommandPtr newCommand;
    bool hasNewCommand = false;
    CommandPtr lastGameFlowCommand;
    CommandPtr lastNonGameFlowCommand;
    std::function<void()> onStartCallback;
    std::function<void(int)> onHostDataRequestCallback;
    std::function<void()> onReadyToExecuteCallback;
};

}  // namespace EssentialServices::Network
