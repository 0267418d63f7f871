#pragma once
// The host's command flow, present on every client. This is the framework both rule sets
// build on: numbering and sending, the voice steps, the list builders and guards, and the hooks
// (start step, next-step handler) that each rule set's flow fills in.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/engine/CommandManager.h"
#include "match/engine/IVoiceChatService.h"
#include "match/engine/PolicyStateModels.h"

namespace BoardGame::Logic {

class GameModel;
class CommandDealer;

struct CommandNumbers {
    int commandNumber = 0;
    int dayNumber = 0;
    int receiveCommandNumber = 0;
};

class CommandFlow {
public:
    explicit CommandFlow(GameModel& model);
    virtual ~CommandFlow() = default;
    CommandFlow(const CommandFlow&) = delete;
    CommandFlow& operator=(const CommandFlow&) = delete;

    void SetDealer(CommandDealer* dealer) { dealer_ = dealer; }
    CommandDealer* GetDealer() const { return dealer_; }

    // The three numbers of a new command: next number, day counter, last received number.
    CommandNumbers NextNumbers();

    // Checked against the phase table, completion set to the next-step handler, sent to all
    // (the host's own copy reaches its own queue through the dealer). False when refused.
    bool SendCommandToAll(const CommandPtr& command);
    // The same to one player: the host by default (the network model's host id).
    bool SendCommandToOnePlayer(const CommandPtr& command, int playerId = -1);

    // Called by the model when the match starts: creates the voice room and runs the start
    // step once the room has answered (at once without a voice service).
    virtual void StartFlow();
    // The next-step handler every sent command completes into.
    virtual void OnCommandFinished(Command::ICommand& command);

    std::function<void()> startStep;
    std::function<void(Command::ICommand&)> nextStepHandler;

    // ---- fields the commands set or read ----
    EssentialServices::Network::IVoiceChatService* voiceSystem = nullptr;
    int firstSpeakerId = -1;
    int currentSpeakerId = -1;
    bool hasFirstSpoken = false;
    int maxNightActionCount = 0;
    int startedHandshakesCount = 0;
    int handshakeChooserId = -1;
    std::vector<int> handshakeChoices;
    std::chrono::system_clock::time_point waitForStartTime{};
    bool canCurrentSpeakerGiveChallenge = true;
    int challengeSpeakerId = -1;
    std::string voiceRoomId;
    std::function<void()> pendingVoiceTimeout;  // cleared by the election command

    // ---- voice steps (nothing happens without a voice service) ----
    void CreateRoom(std::function<void(const std::string&)> done);
    // Deaf outside the discussion (5) and defence (7) phases.
    void JoinVoiceRoom(const std::string& roomId);
    void DeafenVoice();
    void UndeafenVoice();
    void TryStopTalking();
    void StopTalking();
    void SetTalking(bool talking);
    // An in-game hidden-side player hears and talks at night; everybody else is deafened.
    void SetupNightVoice();
    void SetChallengeSpeakerId(int id);
    bool CanCurrentSpeakerGiveChallenge() const { return canCurrentSpeakerGiveChallenge; }

    // ---- list builders and guards ----
    // In-game players in seat order from startSeat, wrapping, without the silenced player.
    std::vector<int> BuildSpeakingOrder(int startSeat) const;
    // In-game players from the first speaker, wrapping, without an active green path / red
    // carpet target.
    std::vector<int> BuildToBeVotedList() const;
    // The speaking order from the first speaker, kept for the players in defence.
    std::vector<int> BuildDefendersOrder() const;
    // Uniform draw among the tied players (-1 for none).
    static int BreakTie(const std::vector<int>& tied);
    // No night without a temporary killer when fewer than 4 players remain.
    bool CanOpenNight() const;
    // The set-up command is not built past the first government.
    bool CanSetupGame() const;

    // ---- policy-card helpers ----
    static bool IsChaosFull(int currentChaos, int maxChaosCorruption) { return currentChaos >= maxChaosCorruption; }
    // First card discarded, second and third selected, veto None.
    static PolicySelection MakeDefaultPolicySelection(const std::vector<PolicyCardModel>& cards);

    // The request that removes the local out-of-game player from the match on the main server;
    // its transport is a seam (the server path is not given).
    std::function<void(std::function<void()> onSuccess, std::function<void(const std::string&)> onFailure)> killRequest;
    void RequestKill();

protected:
    GameModel& model_;
    CommandDealer* dealer_ = nullptr;

private:
    // The phase check of every outgoing command; logged when refused.
    bool IsSendableNow(const Command::ICommand& command) const;
    // A voice answer may come after the match is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace BoardGame::Logic
