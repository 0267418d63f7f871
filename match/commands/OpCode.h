#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace BoardGame::Command {

// Match-state opcodes. Written as their number in JSON and used as the wire opcode.
// 0..82 are consecutive; the lobby values are sparse (173..186) and carry no command.
enum class OpCode : int {
    SetupGame = 0,
    StartGame = 1,
    ActivateVoice = 2,
    AnnounceStartVote = 3,
    WaitForInitialVote = 4,
    AnnounceInitialVote = 5,  // decoded as UpdateInitialVotesCommand
    AnnounceInitialVoteResults = 6,
    UpdateFinalVotes = 7,
    WaitForMayorAction = 8,
    AnnounceFinalVoteResults = 9,
    WaitForFinalVote = 10,
    UpdateVotes = 11,
    RandomPlayerExit = 12,
    AnnounceElectionResult = 13,
    WaitForLastMoveSelect = 14,
    AnnounceLastMove = 15,
    WaitForVertigoSelect = 16,
    WaitForGreenPathSelect = 17,
    WaitForRedCarpetSelect = 18,
    WaitForBeautifulMindSelect = 19,
    WaitForElectChancellor = 20,
    AnnounceBeautifulMind = 21,
    AnnounceGreenPath = 22,
    AnnounceMayorAction = 23,
    DayAnnouncement = 24,
    EndOfTheNight = 25,
    SetFinalShot = 26,
    SetVertigoOnPlayer = 27,
    UpdateNightActionSelection = 28,
    HandleNight = 29,
    AnnounceRedCarpet = 30,
    WaitForNightActions = 31,
    MessageCommand = 32,
    AnnounceChallenge = 33,
    SetChallengeSpeaker = 34,
    WaitForHandshake = 35,
    AnnounceHandshakeSelect = 36,
    AnnounceHandshakeResult = 37,
    EnactPolicyCommand = 38,
    SendGameData = 39,
    Default = 40,  // no command
    FinishGame = 41,
    ActivateSimVoice = 42,
    SendReact = 43,
    EmptyCommand = 44,
    ChangeGameState = 45,
    ShowMessageGroup = 46,  // no command
    GetChatHistory = 47,    // no command
    WaitForChancellorCandidate = 48,
    AnnounceChancellorCandidate = 49,
    ChangePresident = 50,
    WaitForPresidentDiscardCard = 51,
    AnnounceTop3StorageCardsToPresident = 52,
    PresidentDiscardCard = 53,  // decoded as AnnouncePresidentDiscardCardsCommand
    WaitForExecutePlayer = 54,
    AnnounceExecutedPlayer = 55,  // decoded as AnnounceExecuteCommand
    AnnouncePresidentVetoConfirmStatus = 56,
    WaitForPresidentConfirmVeto = 57,
    WaitForSelectPlayerForInspect = 58,
    AnnounceInspectedPlayerCard = 59,             // AnnounceInspectPlayerCardCommand
    AnnounceSelectedPlayerPartyToPresident = 60,  // AnnounceSelectedPlayerForInspectCommand
    WaitForPresidentSelectPlayerPartyType = 61,   // WaitForPresidentDeclaresPlayerPartyTypeCommand
    WaitForPlayerReserveVoiceChat = 62,
    AnnounceReserveVoiceChat = 63,  // AnnounceReservePlayerVoiceChatCommand
    AnnounceCancelReserve = 64,     // AnnounceCancelReservePlayerVoiceChatCommand
    AnnounceChaosReachedToMaximumCommand = 65,
    AnnounceGovernmentCabinet = 66,
    WaitForSpecialElection = 67,
    AnnounceSpecialElection = 68,
    AnnounceZulmekZone = 69,
    StartConversation = 70,
    FinishConversation = 71,
    AnnounceCabinetElectionResult = 72,
    SyncData = 73,
    HostRotation = 74,
    ShuffleCards = 75,  // decoded as ShuffleCommand
    AnnounceRejoinCompleted = 76,
    WaitForChancellorEnactPolicy = 77,
    WaitForChangeChancellor = 78,  // WaitForChangeChancellorCandidateCommand
    AnnounceChangedChancellor = 79,
    CalculateDeserterPlayers = 80,
    AnnounceRechargeSpeechTimeForVoiceChat = 81,  // AnnounceRechargePlayerSpeechTimeForVoiceChatCommand
    AnnounceSendEmote = 82,

    // Lobby channel; no command class, receivers ignore them on the match channel.
    InLobbyPlayers = 173,
    Acknowledge = 174,
    PlayersIsReady = 176,
    StartMatch = 178,
    LeaveLobby = 184,
    LobbyDeletion = 186,
};

inline constexpr int kLastMatchOpCode = 82;

constexpr bool IsLobbyOpCode(int value)
{
    return value == 173 || value == 174 || value == 176 || value == 178 || value == 184 ||
           value == 186;
}

// True when the number is a member of the enumeration (match or lobby value).
constexpr bool IsDefinedOpCode(int value)
{
    return (value >= 0 && value <= kLastMatchOpCode) || IsLobbyOpCode(value);
}

// The enumerator's name ("SetupGame", "AnnounceInitialVote", ...); empty for undefined values.
std::string_view OpCodeName(OpCode code);

// Enumerator by exact name; nullopt when unknown.
std::optional<OpCode> OpCodeFromName(std::string_view name);

}  // namespace BoardGame::Command
