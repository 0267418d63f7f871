#pragma once
// The shared vocabulary of a match. Every value travels as its integer number in commands,
// player messages and records, so the numbers below must never change.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/JsonSerializer.h"

namespace BoardGame::Logic {

// Role type of a player.
enum class RoleList : int {
    Mayor = 0,
    NormalKovra = 1,
    DieHard = 2,
    Godfather = 3,
    NormalCitizen = 4,
    Doctor = 5,
    DrLecter = 6,
    Detective = 7,
    Professional = 8,
    Psychiatrist = 9,
    Reserved10 = 10,
    Reserved11 = 11,
    TempKovra = 12,
    None = 13,  // no role, no guess, not in the match
    Liberal = 14,
    Fascist = 15,
    Zulmek = 16,
    Radical = 17,
};
inline constexpr int RoleListCount = 18;

// Side of a player. Reserved2 and Reserved3 list the same players as Citizen.
enum class TeamsideRole : int {
    Kovra = 0,
    Citizen = 1,
    Reserved2 = 2,
    Reserved3 = 3,
};

// Kind of a player message sent to the host (MessageCommandData.messageOpcode).
enum class MessageOpcodes : int {
    DoctorAction = 0,
    ProfessionalAction = 1,
    DetectiveAction = 2,
    DieHardAction = 3,
    PsychiatristAction = 4,
    KovraAction = 5,
    DrLecterHealAction = 6,
    Reserved7 = 7,
    MayorAction = 8,
    InitialVote = 9,
    FinalVote = 10,
    LastMoveSelect = 11,
    VertigoSelect = 12,
    GreenPathSelect = 13,
    RedCarpetSelect = 14,
    BeautifulMindSelect = 15,
    TempKovraAction = 16,
    RequestChallenge = 17,
    AcceptChallenge = 18,
    HandshakeSelect = 19,
    ActivateVoice = 20,
    ChatMessage = 21,
    GetChatHistory = 22,
    Reserved23 = 23,
    ChancellorCandidate = 24,
    ElectionVote = 25,
    PresidentDiscardCard = 26,
    ChancellorDiscardPolicy = 27,
    ExecutePlayer = 28,
    InspectSelect = 29,
    VetoConfirm = 30,
    ReserveVoiceChat = 31,
    CancelVoiceChatReserve = 32,
    DeclarePlayerPartyType = 33,
    SpecialElection = 34,
    ChangeChancellor = 35,
    RechargeSpeechTime = 36,
    SendEmote = 37,
};
inline constexpr int MessageOpcodesCount = 38;

// The dialogue the screen shows while a player chooses.
enum class NightActionState : int {
    Reserved0 = 0,
    KovraShot = 1,
    Heal = 2,
    Inquiry = 3,
    Silence = 4,
    ProfessionalShot = 5,
    AbilityUse = 6,
    MayorDecision = 7,
    Reserved8 = 8,
    Vertigo = 9,
    FinalShot = 10,
    RedCarpet = 11,
    GreenPath = 12,
    BeautifulMind = 13,
    Handshake = 14,
    FinalVote = 15,
    NoPopup = 16,
    DrLecterShot = 17,
    Reserved18 = 18,
    GodfatherAction = 19,
    Reserved20 = 20,
    YesNoChoice = 21,
    ExecutePlayer = 22,
    InspectPlayer = 23,
    SpecialElection = 24,
    ChancellorCandidate = 25,
    ChangeChancellorCandidate = 26,
};
inline constexpr int NightActionStateCount = 27;

// Names as written in the enumerations (logs, configuration keys).
std::string_view RoleListName(RoleList role);
std::string_view TeamsideRoleName(TeamsideRole side);
std::string_view MessageOpcodesName(MessageOpcodes kind);
std::string_view NightActionStateName(NightActionState state);

// Checked conversions from numbers received from a peer, server or file.
std::optional<RoleList> RoleListFromInt(int value);
std::optional<TeamsideRole> TeamsideRoleFromInt(int value);
std::optional<MessageOpcodes> MessageOpcodesFromInt(int value);
std::optional<NightActionState> NightActionStateFromInt(int value);
// By name (case-sensitive), for configuration files that spell roles out.
std::optional<RoleList> RoleListFromName(std::string_view name);

// Kinds whose identical repeat the command checker accepts (initial vote, handshake).
bool IsRepeatAllowedMessage(MessageOpcodes kind);
// Kinds the command checker never tests for duplicates.
bool IsExcludedFromDuplicateCheck(MessageOpcodes kind);
// Kinds the host's message dispatch acts on.
bool IsHostStepMessage(MessageOpcodes kind);

}  // namespace BoardGame::Logic

// Configuration files may spell roles by name; the wire form stays the number.
template <>
struct Foundation::EnumNames<BoardGame::Logic::RoleList> {
    static const std::vector<std::pair<BoardGame::Logic::RoleList, std::string_view>>& Table();
};
