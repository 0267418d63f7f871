/*
 * Binds each policy-card opcode to the class that runs it. RegisterPolicyCardCommands registers
 * the message commands first and then calls Add once per opcode, which puts a maker into
 * CommandFactory. When the factory calls that maker, it looks at the model's rule set: a
 * policy-card model gets the class named here, built from the decoded record, and another model is
 * handed to the maker that held the opcode before. The choice is made for each command, so models
 * of both rule sets can live in one process.
 */
#include "match/commands/policy/PolicyCommandRegistration.h"

#include "match/commands/messages/MessageCommand.h"
#include "match/commands/policy/ConversationCommands.h"
#include "match/commands/policy/ElectionCommands.h"
#include "match/commands/policy/ExecutiveCommands.h"
#include "match/commands/policy/LegislativeCommands.h"
#include "match/commands/policy/MatchSetupCommands.h"
#include "match/commands/policy/UpkeepCommands.h"
#include "match/engine/CommandFactory.h"

namespace BoardGame::Logic {

namespace {

// A model of the other rule set keeps the class registered before for the opcode.
template <typename TCommand, typename TData>
void Add(Command::OpCode opCode)
{
    // The maker needs its predecessor, but Register hands that back only after it has taken the
    // new maker. The lambda therefore captures a shared slot, which the assignment fills once
    // Register returns. Capturing the Maker itself by value would freeze it while still empty.
    auto previous = std::make_shared<CommandFactory::Maker>();
    *previous = CommandFactory::Register(
        opCode, [previous](GameModel& model, std::unique_ptr<Command::CommandData> record, int sender) -> CommandPtr {
            // The rule set is read at the time of the call, not at registration. If the opcode had
            // no earlier maker, the slot is empty and a model of another rule set gets null
            // instead of a call through an empty function.
            if (model.ruleSet != MatchRuleSet::PolicyCard)
                return *previous ? (*previous)(model, std::move(record), sender) : nullptr;
            // The cast checks that the record has the type paired with the opcode. A null record
            // fails it too, so both cases end in a null command.
            auto* typed = dynamic_cast<TData*>(record.get());
            if (!typed) return nullptr;
            // The content is moved into the command, and the emptied record is freed when the
            // maker returns. The command holds the model by plain pointer, so the model must
            // outlive it. The sender matters only to the earlier maker.
            return std::make_shared<TCommand>(&model, std::move(*typed));
        });
}

}  // namespace

// Call it before the factory has to build a policy-card command. Makers already present for these
// opcodes become the fallback for other rule sets.
void RegisterPolicyCardCommands()
{
    // A function-local static runs its initialiser once, even when threads race to the first call.
    // A second run would wrap each maker around itself and lengthen the fallback chain.
    static const bool registered = [] {
        using namespace Command;
        using O = OpCode;
        RegisterMessageCommands();
        // Each line pairs an opcode, a class and its record type. The compiler checks only that
        // the class can be built from the record, not that the opcode carries that record.
        Add<SetupGameCommand, SetupGameCommandData>(O::SetupGame);
        Add<StartGameCommand, StartGameCommandData>(O::StartGame);
        Add<ChangeGameStateCommand, ChangeGameStateCommandData>(O::ChangeGameState);
        Add<FinishGameCommand, FinishGameCommandData>(O::FinishGame);
        Add<ChangePresidentCommand, ChangePresidentCommandData>(O::ChangePresident);
        Add<WaitForChancellorCandidateCommand, WaitForChancellorCandidateCommandData>(O::WaitForChancellorCandidate);
        Add<AnnounceChancellorCandidateCommand, AnnounceChancellorCandidateCommandData>(O::AnnounceChancellorCandidate);
        Add<WaitForChangeChancellorCandidateCommand, WaitForChangeChancellorCandidateCommandData>(O::WaitForChangeChancellor);
        Add<AnnounceChangedChancellorCommand, AnnounceChangedChancellorCommandData>(O::AnnounceChangedChancellor);
        Add<WaitForElectChancellorCommand, WaitForElectChancellorCommandData>(O::WaitForElectChancellor);
        Add<UpdateVotesCommand, UpdateVotesCommandData>(O::UpdateVotes);
        Add<AnnounceElectionResultCommand, AnnounceElectionResultCommandData>(O::AnnounceElectionResult);
        Add<AnnounceGovernmentCabinetCommand, AnnounceGovernmentCabinetCommandData>(O::AnnounceGovernmentCabinet);
        Add<AnnounceCabinetElectionResultCommand, AnnounceCabinetElectionResultCommandData>(O::AnnounceCabinetElectionResult);
        Add<WaitForPresidentDiscardCommand, WaitForPresidentDiscardCommandData>(O::WaitForPresidentDiscardCard);
        // The prompt and the announcement have similar opcodes. If the two were swapped the code
        // would still compile, but each record would fail the other's cast and both commands would
        // come out null.
        Add<AnnouncePresidentDiscardCardsCommand, AnnouncePresidentDiscardCardsCommandData>(O::PresidentDiscardCard);
        Add<WaitForChancellorEnactPolicyCommand, WaitForChancellorEnactPolicyCommandData>(O::WaitForChancellorEnactPolicy);
        Add<WaitForPresidentConfirmVetoCommand, WaitForPresidentConfirmVetoCommandData>(O::WaitForPresidentConfirmVeto);
        Add<AnnouncePresidentVetoConfirmStatusCommand, AnnouncePresidentConfirmStatusCommandData>(O::AnnouncePresidentVetoConfirmStatus);
        // This name is both an opcode and a class; the O:: prefix selects the opcode.
        Add<EnactPolicyCommand, EnactPolicyCommandData>(O::EnactPolicyCommand);
        Add<AnnounceChaosReachedToMaximumCommand, AnnounceChaosReachedToMaximumCommandData>(O::AnnounceChaosReachedToMaximumCommand);
        Add<AnnounceZulmekZoneCommand, AnnounceZulmekZoneCommandData>(O::AnnounceZulmekZone);
        Add<WaitForSpecialElectionCommand, WaitForSpecialElectionCommandData>(O::WaitForSpecialElection);
        Add<AnnounceSpecialElectionCommand, AnnounceSpecialElectionCommandData>(O::AnnounceSpecialElection);
        Add<AnnounceTop3StorageCardsToPresidentCommand, AnnounceTop3StorageCardsToPresidentCommandData>(O::AnnounceTop3StorageCardsToPresident);
        Add<WaitForSelectPlayerForInspectCommand, WaitForSelectPlayerForInspectCommandData>(O::WaitForSelectPlayerForInspect);
        Add<AnnounceSelectedPlayerForInspectCommand, AnnounceSelectedPlayerForInspectCommandData>(O::AnnounceSelectedPlayerPartyToPresident);
        Add<WaitForPresidentDeclaresPlayerPartyTypeCommand, WaitForPresidentDeclaresPlayerPartyTypeCommandData>(O::WaitForPresidentSelectPlayerPartyType);
        Add<AnnounceInspectPlayerCardCommand, AnnounceInspectPlayerCommandData>(O::AnnounceInspectedPlayerCard);
        Add<WaitForExecutePlayerCommand, WaitForExecutePlayerCommandData>(O::WaitForExecutePlayer);
        Add<AnnounceExecuteCommand, AnnounceExecuteCommandData>(O::AnnounceExecutedPlayer);
        Add<WaitForPlayerReserveVoiceChat, WaitForPlayerReserveVoiceChatCommandData>(O::WaitForPlayerReserveVoiceChat);
        Add<StartConversationCommand, StartConversationCommandData>(O::StartConversation);
        Add<FinishConversationCommand, FinishConversationCommandData>(O::FinishConversation);
        Add<ActivateVoiceCommand, ActivateVoiceCommandData>(O::ActivateVoice);
        Add<AnnounceReservePlayerVoiceChatCommand, AnnounceReservePlayerVoiceChatCommandData>(O::AnnounceReserveVoiceChat);
        Add<AnnounceCancelReservePlayerVoiceChatCommand, AnnounceCancelReservePlayerVoiceChatCommandData>(O::AnnounceCancelReserve);
        Add<AnnounceRechargePlayerSpeechTimeForVoiceChatCommand, AnnounceRechargePlayerSpeechTimeForVoiceChatCommandData>(O::AnnounceRechargeSpeechTimeForVoiceChat);
        Add<HostRotationCommand, HostRotationCommandData>(O::HostRotation);
        Add<SyncDataCommand, SyncDataCommandData>(O::SyncData);
        Add<AnnounceRejoinCompletedCommand, AnnounceRejoinCompletedCommandData>(O::AnnounceRejoinCompleted);
        Add<ShuffleCommand, ShuffleCommandData>(O::ShuffleCards);
        Add<CalculateDeserterPlayersCommand, CalculateDeserterPlayersCommandData>(O::CalculateDeserterPlayers);
        Add<AnnounceSendEmoteCommand, AnnounceSendEmoteCommandData>(O::AnnounceSendEmote);
        // The value only gives the static something to hold; the registrations are the point.
        return true;
    }();
    (void)registered;
}

}  // namespace BoardGame::Logic
