/*
 * Translates opcodes to their enumerator names and back through one constant table, so both
 * directions agree by construction. Each lookup walks the table from the front and returns the
 * first match; a miss gives an empty view in one direction and nullopt in the other. The table is
 * separate from IsDefinedOpCode, which tests number ranges, so a new opcode has to be entered in
 * both places. There is no mutable state, hence no order of calls to respect.
 */
#include "match/commands/OpCode.h"

#include <array>
#include <utility>

namespace BoardGame::Command {

namespace {

// The size is 83 match opcodes (0 to 82) plus 6 lobby values, 89 in all, and must change with the
// list. With too small a size the code does not compile. With too large a size it does, but the
// spare entries are filled with opcode 0 and an empty name, so looking up an empty name would
// return SetupGame instead of nullopt. Adding a match opcode 83 therefore means a new enumerator,
// kLastMatchOpCode raised to 83, a size of 90 and a new entry here.
constexpr std::array<std::pair<OpCode, std::string_view>, 89> kNames{{
    {OpCode::SetupGame, "SetupGame"},
    {OpCode::StartGame, "StartGame"},
    {OpCode::ActivateVoice, "ActivateVoice"},
    {OpCode::AnnounceStartVote, "AnnounceStartVote"},
    {OpCode::WaitForInitialVote, "WaitForInitialVote"},
    {OpCode::AnnounceInitialVote, "AnnounceInitialVote"},
    {OpCode::AnnounceInitialVoteResults, "AnnounceInitialVoteResults"},
    {OpCode::UpdateFinalVotes, "UpdateFinalVotes"},
    {OpCode::WaitForMayorAction, "WaitForMayorAction"},
    {OpCode::AnnounceFinalVoteResults, "AnnounceFinalVoteResults"},
    {OpCode::WaitForFinalVote, "WaitForFinalVote"},
    {OpCode::UpdateVotes, "UpdateVotes"},
    {OpCode::RandomPlayerExit, "RandomPlayerExit"},
    {OpCode::AnnounceElectionResult, "AnnounceElectionResult"},
    {OpCode::WaitForLastMoveSelect, "WaitForLastMoveSelect"},
    {OpCode::AnnounceLastMove, "AnnounceLastMove"},
    {OpCode::WaitForVertigoSelect, "WaitForVertigoSelect"},
    {OpCode::WaitForGreenPathSelect, "WaitForGreenPathSelect"},
    {OpCode::WaitForRedCarpetSelect, "WaitForRedCarpetSelect"},
    {OpCode::WaitForBeautifulMindSelect, "WaitForBeautifulMindSelect"},
    {OpCode::WaitForElectChancellor, "WaitForElectChancellor"},
    {OpCode::AnnounceBeautifulMind, "AnnounceBeautifulMind"},
    {OpCode::AnnounceGreenPath, "AnnounceGreenPath"},
    {OpCode::AnnounceMayorAction, "AnnounceMayorAction"},
    {OpCode::DayAnnouncement, "DayAnnouncement"},
    {OpCode::EndOfTheNight, "EndOfTheNight"},
    {OpCode::SetFinalShot, "SetFinalShot"},
    {OpCode::SetVertigoOnPlayer, "SetVertigoOnPlayer"},
    {OpCode::UpdateNightActionSelection, "UpdateNightActionSelection"},
    {OpCode::HandleNight, "HandleNight"},
    {OpCode::AnnounceRedCarpet, "AnnounceRedCarpet"},
    {OpCode::WaitForNightActions, "WaitForNightActions"},
    {OpCode::MessageCommand, "MessageCommand"},
    {OpCode::AnnounceChallenge, "AnnounceChallenge"},
    {OpCode::SetChallengeSpeaker, "SetChallengeSpeaker"},
    {OpCode::WaitForHandshake, "WaitForHandshake"},
    {OpCode::AnnounceHandshakeSelect, "AnnounceHandshakeSelect"},
    {OpCode::AnnounceHandshakeResult, "AnnounceHandshakeResult"},
    {OpCode::EnactPolicyCommand, "EnactPolicyCommand"},
    {OpCode::SendGameData, "SendGameData"},
    {OpCode::Default, "Default"},
    {OpCode::FinishGame, "FinishGame"},
    {OpCode::ActivateSimVoice, "ActivateSimVoice"},
    {OpCode::SendReact, "SendReact"},
    {OpCode::EmptyCommand, "EmptyCommand"},
    {OpCode::ChangeGameState, "ChangeGameState"},
    {OpCode::ShowMessageGroup, "ShowMessageGroup"},
    {OpCode::GetChatHistory, "GetChatHistory"},
    {OpCode::WaitForChancellorCandidate, "WaitForChancellorCandidate"},
    {OpCode::AnnounceChancellorCandidate, "AnnounceChancellorCandidate"},
    {OpCode::ChangePresident, "ChangePresident"},
    {OpCode::WaitForPresidentDiscardCard, "WaitForPresidentDiscardCard"},
    {OpCode::AnnounceTop3StorageCardsToPresident, "AnnounceTop3StorageCardsToPresident"},
    {OpCode::PresidentDiscardCard, "PresidentDiscardCard"},
    {OpCode::WaitForExecutePlayer, "WaitForExecutePlayer"},
    {OpCode::AnnounceExecutedPlayer, "AnnounceExecutedPlayer"},
    {OpCode::AnnouncePresidentVetoConfirmStatus, "AnnouncePresidentVetoConfirmStatus"},
    {OpCode::WaitForPresidentConfirmVeto, "WaitForPresidentConfirmVeto"},
    {OpCode::WaitForSelectPlayerForInspect, "WaitForSelectPlayerForInspect"},
    {OpCode::AnnounceInspectedPlayerCard, "AnnounceInspectedPlayerCard"},
    {OpCode::AnnounceSelectedPlayerPartyToPresident, "AnnounceSelectedPlayerPartyToPresident"},
    {OpCode::WaitForPresidentSelectPlayerPartyType, "WaitForPresidentSelectPlayerPartyType"},
    {OpCode::WaitForPlayerReserveVoiceChat, "WaitForPlayerReserveVoiceChat"},
    {OpCode::AnnounceReserveVoiceChat, "AnnounceReserveVoiceChat"},
    {OpCode::AnnounceCancelReserve, "AnnounceCancelReserve"},
    {OpCode::AnnounceChaosReachedToMaximumCommand, "AnnounceChaosReachedToMaximumCommand"},
    {OpCode::AnnounceGovernmentCabinet, "AnnounceGovernmentCabinet"},
    {OpCode::WaitForSpecialElection, "WaitForSpecialElection"},
    {OpCode::AnnounceSpecialElection, "AnnounceSpecialElection"},
    {OpCode::AnnounceZulmekZone, "AnnounceZulmekZone"},
    {OpCode::StartConversation, "StartConversation"},
    {OpCode::FinishConversation, "FinishConversation"},
    {OpCode::AnnounceCabinetElectionResult, "AnnounceCabinetElectionResult"},
    {OpCode::SyncData, "SyncData"},
    {OpCode::HostRotation, "HostRotation"},
    {OpCode::ShuffleCards, "ShuffleCards"},
    {OpCode::AnnounceRejoinCompleted, "AnnounceRejoinCompleted"},
    {OpCode::WaitForChancellorEnactPolicy, "WaitForChancellorEnactPolicy"},
    {OpCode::WaitForChangeChancellor, "WaitForChangeChancellor"},
    {OpCode::AnnounceChangedChancellor, "AnnounceChangedChancellor"},
    {OpCode::CalculateDeserterPlayers, "CalculateDeserterPlayers"},
    {OpCode::AnnounceRechargeSpeechTimeForVoiceChat, "AnnounceRechargeSpeechTimeForVoiceChat"},
    {OpCode::AnnounceSendEmote, "AnnounceSendEmote"},
    {OpCode::InLobbyPlayers, "InLobbyPlayers"},
    {OpCode::Acknowledge, "Acknowledge"},
    {OpCode::PlayersIsReady, "PlayersIsReady"},
    {OpCode::StartMatch, "StartMatch"},
    {OpCode::LeaveLobby, "LeaveLobby"},
    {OpCode::LobbyDeletion, "LobbyDeletion"},
}};

}  // namespace

// The returned view points into a string literal, which lives as long as the program, so callers
// may keep it without copying.
std::string_view OpCodeName(OpCode code)
{
    // Searches by value because position and opcode part ways after 82: InLobbyPlayers is 173 but
    // sits at index 83, so indexing by opcode would run past the end.
    for (const auto& [value, name] : kNames)
        if (value == code) return name;
    // Reached for a number without an entry, for example 175, which lies in a gap between the
    // lobby values.
    return {};
}

// Expects the enumerator's spelling, not that of a command class: "ShuffleCards" gives 75, while
// "ShuffleCommand" gives nullopt.
std::optional<OpCode> OpCodeFromName(std::string_view name)
{
    // The comparison covers the full length and is case-sensitive, so "setupgame" or a name with a
    // trailing space finds nothing.
    for (const auto& [value, text] : kNames)
        if (text == name) return value;
    // An optional is needed because no opcode can stand for failure: 0 is SetupGame, and Default
    // is a real entry with the value 40.
    return std::nullopt;
}

}  // namespace BoardGame::Command
