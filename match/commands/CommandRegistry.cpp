#include "match/commands/CommandRegistry.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <typeinfo>

#include "foundation/JsonSerializer.h"
#include "match/commands/CommandDataList.h"
#include "match/commands/CommandJson.h"
#include "platform/core/Debug.h"

namespace BoardGame::Command {

namespace {

template <typename TData>
std::unique_ptr<CommandData> Create()
{
    return std::make_unique<TData>();
}

// One row per opcode that has a command class, in opcode order. CheckEndGame has none: its
// record keeps opcode 0, and 0 belongs to SetupGame. Built on first use, so that code running
// during static initialisation (benchmark registration) sees it complete.
std::span<const CommandKind> Kinds()
{
    static const CommandKind kinds[] = {
    {OpCode::SetupGame, "SetupGameCommand", "SetupGameCommandData", "SetupGame", true, false, CommandRegistry::DefaultMaxTextSize, &Create<SetupGameCommandData>, typeid(SetupGameCommandData)},
    {OpCode::StartGame, "StartGameCommand", "StartGameCommandData", "StartGame", true, false, CommandRegistry::DefaultMaxTextSize, &Create<StartGameCommandData>, typeid(StartGameCommandData)},
    {OpCode::ActivateVoice, "ActivateVoiceCommand", "ActivateVoiceCommandData", "ActivateVoiceCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<ActivateVoiceCommandData>, typeid(ActivateVoiceCommandData)},
    {OpCode::AnnounceStartVote, "AnnounceStartVoteCommand", "AnnounceStartVoteCommandData", "Announce Start Vote", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceStartVoteCommandData>, typeid(AnnounceStartVoteCommandData)},
    {OpCode::WaitForInitialVote, "WaitForInitialVoteCommand", "WaitForInitialVoteCommandData", " WaitForInitialVote", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForInitialVoteCommandData>, typeid(WaitForInitialVoteCommandData)},
    {OpCode::AnnounceInitialVote, "UpdateInitialVotesCommand", "UpdateInitialVotesCommandData", "UpdateInitalVotes", true, false, CommandRegistry::DefaultMaxTextSize, &Create<UpdateInitialVotesCommandData>, typeid(UpdateInitialVotesCommandData)},
    {OpCode::AnnounceInitialVoteResults, "AnnounceInitialVoteResultsCommand", "AnnounceInitialVoteResultsCommandData", "AnnounceInitialVoteResults", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceInitialVoteResultsCommandData>, typeid(AnnounceInitialVoteResultsCommandData)},
    {OpCode::UpdateFinalVotes, "UpdateFinalVotesCommand", "UpdateFinalVotesCommandData", "UpdateFinalVotes", true, false, CommandRegistry::DefaultMaxTextSize, &Create<UpdateFinalVotesCommandData>, typeid(UpdateFinalVotesCommandData)},
    {OpCode::WaitForMayorAction, "WaitForMayorActionCommand", "WaitForMayorActionCommandData", "WaitForMayorAction", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForMayorActionCommandData>, typeid(WaitForMayorActionCommandData)},
    {OpCode::AnnounceFinalVoteResults, "AnnounceFinalVoteResultsCommand", "AnnounceFinalVoteResultsCommandData", "AnnounceFinalVoteResults", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceFinalVoteResultsCommandData>, typeid(AnnounceFinalVoteResultsCommandData)},
    {OpCode::WaitForFinalVote, "WaitForFinalVoteCommand", "WaitForFinalVoteCommandData", "WaitForFinalVote", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForFinalVoteCommandData>, typeid(WaitForFinalVoteCommandData)},
    {OpCode::UpdateVotes, "UpdateVotesCommand", "UpdateVotesCommandData", "UpdateVotesCommand", false, false, CommandRegistry::DefaultMaxTextSize, &Create<UpdateVotesCommandData>, typeid(UpdateVotesCommandData)},
    {OpCode::RandomPlayerExit, "RandomPlayerExitCommand", "RandomPlayerExitCommandData", "RandomPlayerExit", true, false, CommandRegistry::DefaultMaxTextSize, &Create<RandomPlayerExitCommandData>, typeid(RandomPlayerExitCommandData)},
    {OpCode::AnnounceElectionResult, "AnnounceElectionResultCommand", "AnnounceElectionResultCommandData", "AnnounceElectionResult", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceElectionResultCommandData>, typeid(AnnounceElectionResultCommandData)},
    {OpCode::WaitForLastMoveSelect, "WaitForLastMoveSelectCommand", "WaitForLastMoveSelectCommandData", "WaitForLastMoveSelect", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForLastMoveSelectCommandData>, typeid(WaitForLastMoveSelectCommandData)},
    {OpCode::AnnounceLastMove, "AnnounceLastMoveCommand", "AnnounceLastMoveCommandData", "AnnounceLastMove", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceLastMoveCommandData>, typeid(AnnounceLastMoveCommandData)},
    {OpCode::WaitForVertigoSelect, "WaitForVertigoSelectCommand", "WaitForVertigoSelectCommandData", "WaitForVertigoSelect", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForVertigoSelectCommandData>, typeid(WaitForVertigoSelectCommandData)},
    {OpCode::WaitForGreenPathSelect, "WaitForGreenPathSelectCommand", "WaitForGreenPathSelectCommandData", "WaitForGreenPathSelect", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForGreenPathSelectCommandData>, typeid(WaitForGreenPathSelectCommandData)},
    {OpCode::WaitForRedCarpetSelect, "WaitForRedCarpetSelectCommand", "WaitForRedCarpetSelectCommandData", "WaitForRedCarpetSelect", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForRedCarpetSelectCommandData>, typeid(WaitForRedCarpetSelectCommandData)},
    {OpCode::WaitForBeautifulMindSelect, "WaitForBeautifulMindSelectCommand", "WaitForBeautifulMindSelectCommandData", "waitForBeautifulMindSelect", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForBeautifulMindSelectCommandData>, typeid(WaitForBeautifulMindSelectCommandData)},
    {OpCode::WaitForElectChancellor, "WaitForElectChancellorCommand", "WaitForElectChancellorCommandData", "WaitForElectChancellorCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForElectChancellorCommandData>, typeid(WaitForElectChancellorCommandData)},
    {OpCode::AnnounceBeautifulMind, "AnnounceBeautifulMindCommand", "AnnounceBeautifulMindCommandData", "AnnounceBeautifulMind", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceBeautifulMindCommandData>, typeid(AnnounceBeautifulMindCommandData)},
    {OpCode::AnnounceGreenPath, "AnnounceGreenPathCommand", "AnnounceGreenPathCommandData", "AnnounceGreenPath", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceGreenPathCommandData>, typeid(AnnounceGreenPathCommandData)},
    {OpCode::AnnounceMayorAction, "AnnounceMayorActionCommand", "AnnounceMayorActionCommandData", "AnnounceMayorAction", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceMayorActionCommandData>, typeid(AnnounceMayorActionCommandData)},
    {OpCode::DayAnnouncement, "DayAnnouncementCommand", "DayAnnouncementCommandData", "DayAnnouncement", true, false, CommandRegistry::DefaultMaxTextSize, &Create<DayAnnouncementCommandData>, typeid(DayAnnouncementCommandData)},
    {OpCode::EndOfTheNight, "EndOfTheNightCommand", "EndOfTheNightCommandData", "EndOfTheNight", true, false, CommandRegistry::DefaultMaxTextSize, &Create<EndOfTheNightCommandData>, typeid(EndOfTheNightCommandData)},
    {OpCode::SetFinalShot, "SetFinalShotCommand", "SetFinalShotCommandData", "SetFinalShot", true, false, CommandRegistry::DefaultMaxTextSize, &Create<SetFinalShotCommandData>, typeid(SetFinalShotCommandData)},
    {OpCode::SetVertigoOnPlayer, "SetVertigoOnPlayerCommand", "SetVertigoOnPlayerCommandData", "SetVertigoOnPlayer", true, false, CommandRegistry::DefaultMaxTextSize, &Create<SetVertigoOnPlayerCommandData>, typeid(SetVertigoOnPlayerCommandData)},
    {OpCode::UpdateNightActionSelection, "UpdateNightActionSelectionCommand", "UpdateNightActionSelectionCommandData", "UpdateNightActions", true, false, CommandRegistry::DefaultMaxTextSize, &Create<UpdateNightActionSelectionCommandData>, typeid(UpdateNightActionSelectionCommandData)},
    {OpCode::HandleNight, "HandleNightCommand", "HandleNightCommandData", "HandleNightCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<HandleNightCommandData>, typeid(HandleNightCommandData)},
    {OpCode::AnnounceRedCarpet, "AnnounceRedCarpetCommand", "AnnounceRedCarpetCommandData", "AnnounceRedCarpet", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceRedCarpetCommandData>, typeid(AnnounceRedCarpetCommandData)},
    {OpCode::WaitForNightActions, "WaitForNightActionsCommand", "WaitForNightActionsCommandData", "WaitForNightActions", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForNightActionsCommandData>, typeid(WaitForNightActionsCommandData)},
    {OpCode::MessageCommand, "MessageCommand", "MessageCommandData", "MessageCommand", false, true, CommandRegistry::DefaultMaxTextSize, &Create<MessageCommandData>, typeid(MessageCommandData)},
    {OpCode::AnnounceChallenge, "AnnounceChallengeCommand", "AnnounceChallengeCommandData", "AnnounceChallenge", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceChallengeCommandData>, typeid(AnnounceChallengeCommandData)},
    {OpCode::SetChallengeSpeaker, "SetChallengeSpeakerCommand", "SetChallengeSpeakerCommandData", "SetChallengeSpeaker", true, false, CommandRegistry::DefaultMaxTextSize, &Create<SetChallengeSpeakerCommandData>, typeid(SetChallengeSpeakerCommandData)},
    {OpCode::WaitForHandshake, "WaitForHandshakeCommand", "WaitForHandshakeCommandData", "WaitForHandshake", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForHandshakeCommandData>, typeid(WaitForHandshakeCommandData)},
    {OpCode::AnnounceHandshakeSelect, "AnnounceHandshakeSelectCommand", "AnnounceHandshakeSelectCommandData", "AnnounceHandshakeSelect", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceHandshakeSelectCommandData>, typeid(AnnounceHandshakeSelectCommandData)},
    {OpCode::AnnounceHandshakeResult, "AnnounceHandshakeResultCommand", "AnnounceHandshakeResultCommandData", "AnnounceHandshakeResult", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceHandshakeResultCommandData>, typeid(AnnounceHandshakeResultCommandData)},
    {OpCode::EnactPolicyCommand, "EnactPolicyCommand", "EnactPolicyCommandData", "EnactPolicyCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<EnactPolicyCommandData>, typeid(EnactPolicyCommandData)},
    {OpCode::SendGameData, "SendGameDataCommand", "SendGameDataCommandData", "SendGameData", false, false, CommandRegistry::StateMaxTextSize, &Create<SendGameDataCommandData>, typeid(SendGameDataCommandData)},
    {OpCode::FinishGame, "FinishGameCommand", "FinishGameCommandData", "FinishGame", true, false, CommandRegistry::DefaultMaxTextSize, &Create<FinishGameCommandData>, typeid(FinishGameCommandData)},
    {OpCode::ActivateSimVoice, "ActivateSimVoiceCommand", "ActivateSimVoiceCommandData", "ActivateSimVoice", true, false, CommandRegistry::DefaultMaxTextSize, &Create<ActivateSimVoiceCommandData>, typeid(ActivateSimVoiceCommandData)},
    {OpCode::SendReact, "SendReactCommand", "SendReactCommandData", "SendReactCommand", false, false, CommandRegistry::DefaultMaxTextSize, &Create<SendReactCommandData>, typeid(SendReactCommandData)},
    {OpCode::EmptyCommand, "EmptyCommand", "EmptyCommandData", "EmptyCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<EmptyCommandData>, typeid(EmptyCommandData)},
    {OpCode::ChangeGameState, "ChangeGameStateCommand", "ChangeGameStateCommandData", "ChangeGameStateCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<ChangeGameStateCommandData>, typeid(ChangeGameStateCommandData)},
    {OpCode::WaitForChancellorCandidate, "WaitForChancellorCandidateCommand", "WaitForChancellorCandidateCommandData", "WaitForChancellorCandidateCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForChancellorCandidateCommandData>, typeid(WaitForChancellorCandidateCommandData)},
    {OpCode::AnnounceChancellorCandidate, "AnnounceChancellorCandidateCommand", "AnnounceChancellorCandidateCommandData", "AnnounceCancellerCandidate", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceChancellorCandidateCommandData>, typeid(AnnounceChancellorCandidateCommandData)},
    {OpCode::ChangePresident, "ChangePresidentCommand", "ChangePresidentCommandData", "ChangePresidentCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<ChangePresidentCommandData>, typeid(ChangePresidentCommandData)},
    {OpCode::WaitForPresidentDiscardCard, "WaitForPresidentDiscardCommand", "WaitForPresidentDiscardCommandData", "WaitForPresidentDiscardCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForPresidentDiscardCommandData>, typeid(WaitForPresidentDiscardCommandData)},
    {OpCode::AnnounceTop3StorageCardsToPresident, "AnnounceTop3StorageCardsToPresidentCommand", "AnnounceTop3StorageCardsToPresidentCommandData", "AnnounceTop3StorageCardsToPresidentCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceTop3StorageCardsToPresidentCommandData>, typeid(AnnounceTop3StorageCardsToPresidentCommandData)},
    {OpCode::PresidentDiscardCard, "AnnouncePresidentDiscardCardsCommand", "AnnouncePresidentDiscardCardsCommandData", "PresidentDiscardCards", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnouncePresidentDiscardCardsCommandData>, typeid(AnnouncePresidentDiscardCardsCommandData)},
    {OpCode::WaitForExecutePlayer, "WaitForExecutePlayerCommand", "WaitForExecutePlayerCommandData", "WaitForExecutePlayerCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForExecutePlayerCommandData>, typeid(WaitForExecutePlayerCommandData)},
    {OpCode::AnnounceExecutedPlayer, "AnnounceExecuteCommand", "AnnounceExecuteCommandData", "AnnounceExecuteCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceExecuteCommandData>, typeid(AnnounceExecuteCommandData)},
    {OpCode::AnnouncePresidentVetoConfirmStatus, "AnnouncePresidentVetoConfirmStatusCommand", "AnnouncePresidentConfirmStatusCommandData", "AnnouncePresidentVetoConfirmStatusCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnouncePresidentConfirmStatusCommandData>, typeid(AnnouncePresidentConfirmStatusCommandData)},
    {OpCode::WaitForPresidentConfirmVeto, "WaitForPresidentConfirmVetoCommand", "WaitForPresidentConfirmVetoCommandData", "WaitForPresidentConfirmVetoCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForPresidentConfirmVetoCommandData>, typeid(WaitForPresidentConfirmVetoCommandData)},
    {OpCode::WaitForSelectPlayerForInspect, "WaitForSelectPlayerForInspectCommand", "WaitForSelectPlayerForInspectCommandData", "WaitForSelectPlayerForInspectCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForSelectPlayerForInspectCommandData>, typeid(WaitForSelectPlayerForInspectCommandData)},
    {OpCode::AnnounceInspectedPlayerCard, "AnnounceInspectPlayerCardCommand", "AnnounceInspectPlayerCommandData", "AnnounceInspectPlayerCardCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceInspectPlayerCommandData>, typeid(AnnounceInspectPlayerCommandData)},
    {OpCode::AnnounceSelectedPlayerPartyToPresident, "AnnounceSelectedPlayerForInspectCommand", "AnnounceSelectedPlayerForInspectCommandData", "AnnounceSelectedPlayerForInspectCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceSelectedPlayerForInspectCommandData>, typeid(AnnounceSelectedPlayerForInspectCommandData)},
    {OpCode::WaitForPresidentSelectPlayerPartyType, "WaitForPresidentDeclaresPlayerPartyTypeCommand", "WaitForPresidentDeclaresPlayerPartyTypeCommandData", "WaitForPresidentDeclaresPlayerPartyTypeCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForPresidentDeclaresPlayerPartyTypeCommandData>, typeid(WaitForPresidentDeclaresPlayerPartyTypeCommandData)},
    {OpCode::WaitForPlayerReserveVoiceChat, "WaitForPlayerReserveVoiceChat", "WaitForPlayerReserveVoiceChatCommandData", "WaitForPlayerReserveVoiceChat", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForPlayerReserveVoiceChatCommandData>, typeid(WaitForPlayerReserveVoiceChatCommandData)},
    {OpCode::AnnounceReserveVoiceChat, "AnnounceReservePlayerVoiceChatCommand", "AnnounceReservePlayerVoiceChatCommandData", "AnnounceReservePlayerVoiceChatCommand", false, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceReservePlayerVoiceChatCommandData>, typeid(AnnounceReservePlayerVoiceChatCommandData)},
    {OpCode::AnnounceCancelReserve, "AnnounceCancelReservePlayerVoiceChatCommand", "AnnounceCancelReservePlayerVoiceChatCommandData", "AnnounceCancelReservePlayerVoiceChatCommand", false, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceCancelReservePlayerVoiceChatCommandData>, typeid(AnnounceCancelReservePlayerVoiceChatCommandData)},
    {OpCode::AnnounceChaosReachedToMaximumCommand, "AnnounceChaosReachedToMaximumCommand", "AnnounceChaosReachedToMaximumCommandData", "AnnounceChaosReachedToMaximumCommandData", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceChaosReachedToMaximumCommandData>, typeid(AnnounceChaosReachedToMaximumCommandData)},
    {OpCode::AnnounceGovernmentCabinet, "AnnounceGovernmentCabinetCommand", "AnnounceGovernmentCabinetCommandData", "AnnounceGovernmentCabinetCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceGovernmentCabinetCommandData>, typeid(AnnounceGovernmentCabinetCommandData)},
    {OpCode::WaitForSpecialElection, "WaitForSpecialElectionCommand", "WaitForSpecialElectionCommandData", "WaitForSpecialElectionCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForSpecialElectionCommandData>, typeid(WaitForSpecialElectionCommandData)},
    {OpCode::AnnounceSpecialElection, "AnnounceSpecialElectionCommand", "AnnounceSpecialElectionCommandData", "AnnounceSpecialElectionCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceSpecialElectionCommandData>, typeid(AnnounceSpecialElectionCommandData)},
    {OpCode::AnnounceZulmekZone, "AnnounceZulmekZoneCommand", "AnnounceZulmekZoneCommandData", "AnnounceZulmekZoneCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceZulmekZoneCommandData>, typeid(AnnounceZulmekZoneCommandData)},
    {OpCode::StartConversation, "StartConversationCommand", "StartConversationCommandData", "StartConversationCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<StartConversationCommandData>, typeid(StartConversationCommandData)},
    {OpCode::FinishConversation, "FinishConversationCommand", "FinishConversationCommandData", "FinishConversationCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<FinishConversationCommandData>, typeid(FinishConversationCommandData)},
    {OpCode::AnnounceCabinetElectionResult, "AnnounceCabinetElectionResultCommand", "AnnounceCabinetElectionResultCommandData", "AnnounceCabinetElectionResultCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceCabinetElectionResultCommandData>, typeid(AnnounceCabinetElectionResultCommandData)},
    {OpCode::SyncData, "SyncDataCommand", "SyncDataCommandData", "SyncDataCommand", false, false, CommandRegistry::StateMaxTextSize, &Create<SyncDataCommandData>, typeid(SyncDataCommandData)},
    {OpCode::HostRotation, "HostRotationCommand", "HostRotationCommandData", "HostRotationCommand", false, false, CommandRegistry::DefaultMaxTextSize, &Create<HostRotationCommandData>, typeid(HostRotationCommandData)},
    {OpCode::ShuffleCards, "ShuffleCommand", "ShuffleCommandData", "ShuffleCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<ShuffleCommandData>, typeid(ShuffleCommandData)},
    {OpCode::AnnounceRejoinCompleted, "AnnounceRejoinCompletedCommand", "AnnounceRejoinCompletedCommandData", "AnnounceRejoinCompletedCommand", false, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceRejoinCompletedCommandData>, typeid(AnnounceRejoinCompletedCommandData)},
    {OpCode::WaitForChancellorEnactPolicy, "WaitForChancellorEnactPolicyCommand", "WaitForChancellorEnactPolicyCommandData", "WaitForChancellorEnactPolicyCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForChancellorEnactPolicyCommandData>, typeid(WaitForChancellorEnactPolicyCommandData)},
    {OpCode::WaitForChangeChancellor, "WaitForChangeChancellorCandidateCommand", "WaitForChangeChancellorCandidateCommandData", "WaitForChangeChancellorCandidateCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<WaitForChangeChancellorCandidateCommandData>, typeid(WaitForChangeChancellorCandidateCommandData)},
    {OpCode::AnnounceChangedChancellor, "AnnounceChangedChancellorCommand", "AnnounceChangedChancellorCommandData", "AnnounceChangedChancellorCommand", true, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceChangedChancellorCommandData>, typeid(AnnounceChangedChancellorCommandData)},
    {OpCode::CalculateDeserterPlayers, "CalculateDeserterPlayersCommand", "CalculateDeserterPlayersCommandData", "CalculateDeserterPlayersCommandData", true, false, CommandRegistry::DefaultMaxTextSize, &Create<CalculateDeserterPlayersCommandData>, typeid(CalculateDeserterPlayersCommandData)},
    {OpCode::AnnounceRechargeSpeechTimeForVoiceChat, "AnnounceRechargePlayerSpeechTimeForVoiceChatCommand", "AnnounceRechargePlayerSpeechTimeForVoiceChatCommandData", "AnnounceRechargePlayerSpeechTimeForVoiceChatCommand", false, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceRechargePlayerSpeechTimeForVoiceChatCommandData>, typeid(AnnounceRechargePlayerSpeechTimeForVoiceChatCommandData)},
    {OpCode::AnnounceSendEmote, "AnnounceSendEmoteCommand", "AnnounceSendEmoteCommandData", "AnnounceSendEmoteCommand", false, false, CommandRegistry::DefaultMaxTextSize, &Create<AnnounceSendEmoteCommandData>, typeid(AnnounceSendEmoteCommandData)},
    };
    return {kinds, std::size(kinds)};
}

constexpr int kTableSize = kLastMatchOpCode + 1;

// Index from opcode to row, built once.
const std::array<const CommandKind*, kTableSize>& Index()
{
    static const auto index = [] {
        std::array<const CommandKind*, kTableSize> table{};
        for (const CommandKind& kind : Kinds()) table[static_cast<size_t>(kind.opCode)] = &kind;
        return table;
    }();
    return index;
}

void Drop(int opCode, size_t size, std::string_view why)
{
    Platform::Debug::LogError("[CommandRegistry] dropped command opcode " + std::to_string(opCode) +
                              " (" + std::to_string(size) + " bytes): " + std::string(why));
}

}  // namespace

std::span<const CommandKind> CommandRegistry::All() { return Kinds(); }

const CommandKind* CommandRegistry::Find(int opCode)
{
    if (opCode < 0 || opCode >= kTableSize) return nullptr;
    return Index()[static_cast<size_t>(opCode)];
}

bool CommandRegistry::HasHostTimeout(OpCode opCode)
{
    const CommandKind* kind = Find(opCode);
    return kind != nullptr && kind->hasHostTimeout;
}

namespace {

// Every agent on one bus decodes the same broadcast text in turn, so the last text's parsed
// tree is kept and the others read it instead of parsing the text again. Only successes are
// kept; the records are still read one by one from the shared, unchanged tree.
std::shared_ptr<const Json> ParsedTree(int opCode, std::string_view text, size_t maxTextSize)
{
    struct LastParsed {
        int opCode = -1;
        std::string text;
        std::shared_ptr<const Json> tree;
    };
    static constexpr size_t kMaxKeptText = 64 * 1024;
    thread_local LastParsed last;
    if (last.tree && last.opCode == opCode && last.text == text) return last.tree;
    auto parsed = JsonSerializer::Parse(text, maxTextSize);
    if (!parsed) {
        Drop(opCode, text.size(), "malformed JSON: " + parsed.error);
        return nullptr;
    }
    auto tree = std::make_shared<const Json>(std::move(*parsed.value));
    if (text.size() <= kMaxKeptText) last = LastParsed{opCode, std::string(text), tree};
    return tree;
}

}  // namespace

std::unique_ptr<CommandData> CommandRegistry::Decode(int opCode, std::string_view text)
{
    const CommandKind* kind = Find(opCode);
    if (kind == nullptr) {
        Drop(opCode, text.size(), "no command for this opcode");
        return nullptr;
    }
    if (text.size() > kind->maxTextSize) {
        Drop(opCode, text.size(), "text larger than " + std::to_string(kind->maxTextSize) + " bytes");
        return nullptr;
    }
    try {
        std::shared_ptr<const Json> tree = ParsedTree(opCode, text, kind->maxTextSize);
        if (!tree) return nullptr;
        const Json& json = *tree;
        if (!json.is_object()) {
            Drop(opCode, text.size(), "record is not an object");
            return nullptr;
        }
        // Strict base fields first: every record, also those whose reader is lenient.
        CommandData base;
        ReadCommandDataBase(base, json);
        if (static_cast<int>(base.opCode) != opCode) {
            Drop(opCode, text.size(),
                 "record carries opcode " + std::to_string(static_cast<int>(base.opCode)));
            return nullptr;
        }
        std::unique_ptr<CommandData> data = kind->create();
        if (auto* strict = dynamic_cast<StrictCommandRecord*>(data.get())) {
            strict->ReadStrict(json);
        } else if (!data->FromJson(json)) {
            Drop(opCode, text.size(), std::string(kind->dataClass) + ": wrong shape");
            return nullptr;
        }
        return data;
    } catch (const std::exception& e) {
        Drop(opCode, text.size(), std::string(kind->dataClass) + ": " + e.what());
    } catch (...) {
        Drop(opCode, text.size(), std::string(kind->dataClass) + ": unknown error");
    }
    return nullptr;
}

std::optional<std::string> CommandRegistry::Encode(const CommandData& data)
{
    const int opCode = static_cast<int>(data.opCode);
    const CommandKind* kind = Find(opCode);
    if (kind == nullptr) {
        Platform::Debug::LogError("[CommandRegistry] refused to send opcode " + std::to_string(opCode) +
                                  ": no command for this opcode");
        return std::nullopt;
    }
    if (std::type_index(typeid(data)) != kind->dataType) {
        Platform::Debug::LogError("[CommandRegistry] refused to send a record as opcode " +
                                  std::to_string(opCode) + ": it is not a " +
                                  std::string(kind->dataClass));
        return std::nullopt;
    }
    try {
        Json json = Json::object();
        data.ToJson(json);
        return JsonSerializer::Dump(json);
    } catch (const std::exception& e) {
        Platform::Debug::LogError("[CommandRegistry] could not write opcode " + std::to_string(opCode) +
                                  ": " + e.what());
        return std::nullopt;
    }
}

std::unique_ptr<CommandData> CommandRegistry::NewData(OpCode opCode, int commandNumber, int dayNumber,
                                                      int receiveCommandNumber)
{
    const CommandKind* kind = Find(opCode);
    if (kind == nullptr) return nullptr;
    std::unique_ptr<CommandData> data = kind->create();
    // Same effect as the base constructor: name literal, then the three numbers.
    const CommandData named(kind->commandName, commandNumber, dayNumber, receiveCommandNumber);
    data->commandTimer = named.commandTimer;
    data->commandNumber = named.commandNumber;
    data->dayNumber = named.dayNumber;
    data->receiveCommandNumber = named.receiveCommandNumber;
    data->SetOpCode(opCode);
    return data;
}

}  // namespace BoardGame::Command
