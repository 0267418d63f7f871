// The policy-card game's commands, one row each (set-up, start, phase change and finish share
// their opcodes and records with the other rule set, not their classes).
#include "match/commands/CommandTable.h"
#include "match/commands/policy/ConversationCommands.h"
#include "match/commands/policy/ElectionCommands.h"
#include "match/commands/policy/ExecutiveCommands.h"
#include "match/commands/policy/LegislativeCommands.h"
#include "match/commands/policy/MatchSetupCommands.h"
#include "match/commands/policy/UpkeepCommands.h"

namespace BoardGame::Command {

// Describes the same 44 opcodes that RegisterPolicyCardCommands binds to classes. The two lists
// are kept by hand and in different orders, so a new command needs a row here and an Add line
// there, with the same opcode, class and record type in both. Nothing in either place compares
// them. An opcode with an Add line but no kind in the registry still runs, but
// PolicyCommand::GetCommandName then falls back to the plain text "PolicyCommand".
const CommandTable& PolicyCardCommandTable()
{
    // A row gives the opcode, class, record type, name literal, a flag and a text size limit. The
    // literal is data of its own and can't be derived from the class: AnnounceChancellorCandidate
    // has "AnnounceCancellerCandidate", PresidentDiscardCard has "PresidentDiscardCards", and
    // CalculateDeserterPlayers has a literal ending in "CommandData". Copy it exactly wherever it
    // is compared. The flag is false in eight rows, among them UpdateVotes, HostRotation and
    // AnnounceSendEmote. SyncData alone takes StateMaxTextSize, since its record carries a backup
    // of the whole game state. The array takes its length from the rows, so adding one needs no
    // count changed.
    static const CommandKind rows[] = {
        PARDAVEL_COMMAND_ROW(SetupGame, SetupGameCommand, SetupGameCommandData, "SetupGame", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(StartGame, StartGameCommand, StartGameCommandData, "StartGame", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(ActivateVoice, ActivateVoiceCommand, ActivateVoiceCommandData, "ActivateVoiceCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(UpdateVotes, UpdateVotesCommand, UpdateVotesCommandData, "UpdateVotesCommand", false, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceElectionResult, AnnounceElectionResultCommand, AnnounceElectionResultCommandData, "AnnounceElectionResult", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForElectChancellor, WaitForElectChancellorCommand, WaitForElectChancellorCommandData, "WaitForElectChancellorCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(EnactPolicyCommand, EnactPolicyCommand, EnactPolicyCommandData, "EnactPolicyCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(FinishGame, FinishGameCommand, FinishGameCommandData, "FinishGame", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(ChangeGameState, ChangeGameStateCommand, ChangeGameStateCommandData, "ChangeGameStateCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForChancellorCandidate, WaitForChancellorCandidateCommand, WaitForChancellorCandidateCommandData, "WaitForChancellorCandidateCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceChancellorCandidate, AnnounceChancellorCandidateCommand, AnnounceChancellorCandidateCommandData, "AnnounceCancellerCandidate", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(ChangePresident, ChangePresidentCommand, ChangePresidentCommandData, "ChangePresidentCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForPresidentDiscardCard, WaitForPresidentDiscardCommand, WaitForPresidentDiscardCommandData, "WaitForPresidentDiscardCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceTop3StorageCardsToPresident, AnnounceTop3StorageCardsToPresidentCommand, AnnounceTop3StorageCardsToPresidentCommandData, "AnnounceTop3StorageCardsToPresidentCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(PresidentDiscardCard, AnnouncePresidentDiscardCardsCommand, AnnouncePresidentDiscardCardsCommandData, "PresidentDiscardCards", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForExecutePlayer, WaitForExecutePlayerCommand, WaitForExecutePlayerCommandData, "WaitForExecutePlayerCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceExecutedPlayer, AnnounceExecuteCommand, AnnounceExecuteCommandData, "AnnounceExecuteCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnouncePresidentVetoConfirmStatus, AnnouncePresidentVetoConfirmStatusCommand, AnnouncePresidentConfirmStatusCommandData, "AnnouncePresidentVetoConfirmStatusCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForPresidentConfirmVeto, WaitForPresidentConfirmVetoCommand, WaitForPresidentConfirmVetoCommandData, "WaitForPresidentConfirmVetoCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForSelectPlayerForInspect, WaitForSelectPlayerForInspectCommand, WaitForSelectPlayerForInspectCommandData, "WaitForSelectPlayerForInspectCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceInspectedPlayerCard, AnnounceInspectPlayerCardCommand, AnnounceInspectPlayerCommandData, "AnnounceInspectPlayerCardCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceSelectedPlayerPartyToPresident, AnnounceSelectedPlayerForInspectCommand, AnnounceSelectedPlayerForInspectCommandData, "AnnounceSelectedPlayerForInspectCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForPresidentSelectPlayerPartyType, WaitForPresidentDeclaresPlayerPartyTypeCommand, WaitForPresidentDeclaresPlayerPartyTypeCommandData, "WaitForPresidentDeclaresPlayerPartyTypeCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForPlayerReserveVoiceChat, WaitForPlayerReserveVoiceChat, WaitForPlayerReserveVoiceChatCommandData, "WaitForPlayerReserveVoiceChat", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceReserveVoiceChat, AnnounceReservePlayerVoiceChatCommand, AnnounceReservePlayerVoiceChatCommandData, "AnnounceReservePlayerVoiceChatCommand", false, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceCancelReserve, AnnounceCancelReservePlayerVoiceChatCommand, AnnounceCancelReservePlayerVoiceChatCommandData, "AnnounceCancelReservePlayerVoiceChatCommand", false, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceChaosReachedToMaximumCommand, AnnounceChaosReachedToMaximumCommand, AnnounceChaosReachedToMaximumCommandData, "AnnounceChaosReachedToMaximumCommandData", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceGovernmentCabinet, AnnounceGovernmentCabinetCommand, AnnounceGovernmentCabinetCommandData, "AnnounceGovernmentCabinetCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForSpecialElection, WaitForSpecialElectionCommand, WaitForSpecialElectionCommandData, "WaitForSpecialElectionCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceSpecialElection, AnnounceSpecialElectionCommand, AnnounceSpecialElectionCommandData, "AnnounceSpecialElectionCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceZulmekZone, AnnounceZulmekZoneCommand, AnnounceZulmekZoneCommandData, "AnnounceZulmekZoneCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(StartConversation, StartConversationCommand, StartConversationCommandData, "StartConversationCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(FinishConversation, FinishConversationCommand, FinishConversationCommandData, "FinishConversationCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceCabinetElectionResult, AnnounceCabinetElectionResultCommand, AnnounceCabinetElectionResultCommandData, "AnnounceCabinetElectionResultCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(SyncData, SyncDataCommand, SyncDataCommandData, "SyncDataCommand", false, StateMaxTextSize),
        PARDAVEL_COMMAND_ROW(HostRotation, HostRotationCommand, HostRotationCommandData, "HostRotationCommand", false, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(ShuffleCards, ShuffleCommand, ShuffleCommandData, "ShuffleCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceRejoinCompleted, AnnounceRejoinCompletedCommand, AnnounceRejoinCompletedCommandData, "AnnounceRejoinCompletedCommand", false, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForChancellorEnactPolicy, WaitForChancellorEnactPolicyCommand, WaitForChancellorEnactPolicyCommandData, "WaitForChancellorEnactPolicyCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForChangeChancellor, WaitForChangeChancellorCandidateCommand, WaitForChangeChancellorCandidateCommandData, "WaitForChangeChancellorCandidateCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceChangedChancellor, AnnounceChangedChancellorCommand, AnnounceChangedChancellorCommandData, "AnnounceChangedChancellorCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(CalculateDeserterPlayers, CalculateDeserterPlayersCommand, CalculateDeserterPlayersCommandData, "CalculateDeserterPlayersCommandData", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceRechargeSpeechTimeForVoiceChat, AnnounceRechargePlayerSpeechTimeForVoiceChatCommand, AnnounceRechargePlayerSpeechTimeForVoiceChatCommandData, "AnnounceRechargePlayerSpeechTimeForVoiceChatCommand", false, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceSendEmote, AnnounceSendEmoteCommand, AnnounceSendEmoteCommandData, "AnnounceSendEmoteCommand", false, DefaultMaxTextSize),
    };
    // The rows are static as well and are declared first, so they exist before the table is built
    // and stay valid for as long as it does, whether the table copies them or only refers to them.
    // A plain local array would be gone after the first call. Both are set up on the first call,
    // and the language makes that set-up happen once even if several threads arrive together.
    static const CommandTable table(rows);
    // Every call returns this same object by reference, so a caller may keep the reference or the
    // address for the rest of the run.
    return table;
}

}  // namespace BoardGame::Command
