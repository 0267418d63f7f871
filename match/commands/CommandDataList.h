#pragma once
// Every command record of the table, for code that visits all kinds (tests, tools).
#include <tuple>

#include "match/commands/ConversationCommandData.h"
#include "match/commands/ElectionCommandData.h"
#include "match/commands/ExecutiveCommandData.h"
#include "match/commands/LastMoveCommandData.h"
#include "match/commands/LegislativeCommandData.h"
#include "match/commands/MatchSetupCommandData.h"
#include "match/commands/NightCommandData.h"
#include "match/commands/PlayerMessageCommandData.h"
#include "match/commands/SpeechCommandData.h"
#include "match/commands/UpkeepCommandData.h"
#include "match/commands/VotingCommandData.h"
#include "match/engine/BasicCommand.h"

namespace BoardGame::Command {

// In opcode order, one per registered kind.
using AllCommandDataTypes = std::tuple<
    SetupGameCommandData,
    StartGameCommandData,
    ActivateVoiceCommandData,
    AnnounceStartVoteCommandData,
    WaitForInitialVoteCommandData,
    UpdateInitialVotesCommandData,
    AnnounceInitialVoteResultsCommandData,
    UpdateFinalVotesCommandData,
    WaitForMayorActionCommandData,
    AnnounceFinalVoteResultsCommandData,
    WaitForFinalVoteCommandData,
    UpdateVotesCommandData,
    RandomPlayerExitCommandData,
    AnnounceElectionResultCommandData,
    WaitForLastMoveSelectCommandData,
    AnnounceLastMoveCommandData,
    WaitForVertigoSelectCommandData,
    WaitForGreenPathSelectCommandData,
    WaitForRedCarpetSelectCommandData,
    WaitForBeautifulMindSelectCommandData,
    WaitForElectChancellorCommandData,
    AnnounceBeautifulMindCommandData,
    AnnounceGreenPathCommandData,
    AnnounceMayorActionCommandData,
    DayAnnouncementCommandData,
    EndOfTheNightCommandData,
    SetFinalShotCommandData,
    SetVertigoOnPlayerCommandData,
    UpdateNightActionSelectionCommandData,
    HandleNightCommandData,
    AnnounceRedCarpetCommandData,
    WaitForNightActionsCommandData,
    MessageCommandData,
    AnnounceChallengeCommandData,
    SetChallengeSpeakerCommandData,
    WaitForHandshakeCommandData,
    AnnounceHandshakeSelectCommandData,
    AnnounceHandshakeResultCommandData,
    EnactPolicyCommandData,
    SendGameDataCommandData,
    FinishGameCommandData,
    ActivateSimVoiceCommandData,
    SendReactCommandData,
    EmptyCommandData,
    ChangeGameStateCommandData,
    WaitForChancellorCandidateCommandData,
    AnnounceChancellorCandidateCommandData,
    ChangePresidentCommandData,
    WaitForPresidentDiscardCommandData,
    AnnounceTop3StorageCardsToPresidentCommandData,
    AnnouncePresidentDiscardCardsCommandData,
    WaitForExecutePlayerCommandData,
    AnnounceExecuteCommandData,
    AnnouncePresidentConfirmStatusCommandData,
    WaitForPresidentConfirmVetoCommandData,
    WaitForSelectPlayerForInspectCommandData,
    AnnounceInspectPlayerCommandData,
    AnnounceSelectedPlayerForInspectCommandData,
    WaitForPresidentDeclaresPlayerPartyTypeCommandData,
    WaitForPlayerReserveVoiceChatCommandData,
    AnnounceReservePlayerVoiceChatCommandData,
    AnnounceCancelReservePlayerVoiceChatCommandData,
    AnnounceChaosReachedToMaximumCommandData,
    AnnounceGovernmentCabinetCommandData,
    WaitForSpecialElectionCommandData,
    AnnounceSpecialElectionCommandData,
    AnnounceZulmekZoneCommandData,
    StartConversationCommandData,
    FinishConversationCommandData,
    AnnounceCabinetElectionResultCommandData,
    SyncDataCommandData,
    HostRotationCommandData,
    ShuffleCommandData,
    AnnounceRejoinCompletedCommandData,
    WaitForChancellorEnactPolicyCommandData,
    WaitForChangeChancellorCandidateCommandData,
    AnnounceChangedChancellorCommandData,
    CalculateDeserterPlayersCommandData,
    AnnounceRechargePlayerSpeechTimeForVoiceChatCommandData,
    AnnounceSendEmoteCommandData>;

}  // namespace BoardGame::Command
