/*
 * Each command pairs a static Create, which fills the data to be sent, with an Execute that
 * applies that data on the agent running it. The commands that open a wait override OnHostTimeout
 * to let the flow continue, while the three announcements switch the host timeout off because
 * nothing is waited for. ConversationView gives the commands one common reading of the queue, so
 * their screens agree on the next speaker and on what the local player may do.
 */
#pragma once
// The discussions of the policy-card game: the opening and closing of a discussion, the
// reservation window, the floor given to a reserved speaker, and the announcements of
// reservations, cancellations and bought speech time.
#include <memory>
#include <string>
#include <vector>

#include "match/commands/ConversationCommandData.h"
#include "match/commands/policy/PolicyCommand.h"
#include "match/ports/PortUiData.h"

namespace BoardGame::Command {

// Shared terms of the family, from the local agent's queue.
struct ConversationView {
    // A copy taken at the time of the call; later changes in the queue do not show in it.
    static Kovra::Port::VoiceEntryMap AllVoiceEntries(const Logic::PolicyCardMatch& match);
    // A player id, or -1 for nobody.
    static int NextSpeaker(const Logic::PolicyCardMatch& match);
    static bool CanReserve(const Logic::PolicyCardMatch& match);
    static bool CanBuyExtraTime(const Logic::PolicyCardMatch& match);
    // True also when the local player has no entry in the queue.
    static bool IsMySpeechTimeZero(const Logic::PolicyCardMatch& match);
};

// Opens a window and finishes immediately; if the host's time runs out, the flow decides how the
// discussion goes on.
class WaitForPlayerReserveVoiceChat : public PolicyCommand<WaitForPlayerReserveVoiceChatCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<WaitForPlayerReserveVoiceChat> Create(Logic::GameModel& model);
    void Execute() override;
    void OnHostTimeout() override;
};

class StartConversationCommand : public PolicyCommand<StartConversationCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    // The state is sent as a number and checked again on arrival.
    static std::shared_ptr<StartConversationCommand> Create(Logic::GameModel& model, Logic::ConversationStateEnum state);
    void Execute() override;
    void OnHostTimeout() override;
};

// Has no timeout handling of its own, so it keeps what PolicyCommand gives it. It ends when the
// port reports back.
class FinishConversationCommand : public PolicyCommand<FinishConversationCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<FinishConversationCommand> Create(Logic::GameModel& model);
    void Execute() override;
};

class ActivateVoiceCommand : public PolicyCommand<ActivateVoiceCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    // Takes the figures from the creator's queue at this moment, so the queue has to be up to date
    // before the call.
    static std::shared_ptr<ActivateVoiceCommand> Create(Logic::GameModel& model, int currentSpeakerId);
    void Execute() override;
    void OnHostTimeout() override;
    // Ends the turn early if the lost player is the one speaking.
    void OnPlayerDisconnected(const DisconnectPlayerData& player) override;
};

// The player id stays text in the data and is parsed in Execute, where unreadable text becomes -1.
class AnnounceReservePlayerVoiceChatCommand : public PolicyCommand<AnnounceReservePlayerVoiceChatCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<AnnounceReservePlayerVoiceChatCommand> Create(Logic::GameModel& model,
                                                                         const std::string& playerId);
    void Execute() override;
    bool HasHostTimeout() const override { return false; }
};

class AnnounceCancelReservePlayerVoiceChatCommand
    : public PolicyCommand<AnnounceCancelReservePlayerVoiceChatCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<AnnounceCancelReservePlayerVoiceChatCommand> Create(Logic::GameModel& model,
                                                                               const std::string& playerId);
    void Execute() override;
    // Finishes within Execute, so the host has no wait to time.
    bool HasHostTimeout() const override { return false; }
};

class AnnounceRechargePlayerSpeechTimeForVoiceChatCommand
    : public PolicyCommand<AnnounceRechargePlayerSpeechTimeForVoiceChatCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<AnnounceRechargePlayerSpeechTimeForVoiceChatCommand> Create(Logic::GameModel& model,
                                                                                       const std::string& playerId,
                                                                                       const RecordObject& currency);
    // Changes the purchase count and the queue on the executing agent, and makes the buyer's agent
    // request a turn.
    void Execute() override;
    bool HasHostTimeout() const override { return false; }
};

}  // namespace BoardGame::Command
