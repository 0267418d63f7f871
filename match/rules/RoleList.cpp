/*
 * Maps the match enumerations to names and back, and sorts message kinds into groups. The name
 * tables are indexed by the enumerators' numbers, so table order and enum order must change
 * together. NameAt serves the four name functions, while the FromInt functions turn an unchecked
 * number into an enumerator or an empty optional. The role table also feeds RoleListFromName and
 * the EnumNames table used for configuration files.
 */
#include "match/rules/RoleList.h"

#include <array>

namespace BoardGame::Logic {
namespace {

// Position is the enum value, so reserved numbers need an entry as well; leaving out Reserved10
// would make 12 read as "None". An extra name does not compile, but a missing one leaves an empty
// name at the end.
constexpr std::array<std::string_view, RoleListCount> kRoleNames = {
    "Mayor", "NormalKovra", "DieHard", "Godfather", "NormalCitizen", "Doctor",
    "DrLecter", "Detective", "Professional", "Psychiatrist", "Reserved10", "Reserved11",
    "TempKovra", "None", "Liberal", "Fascist", "Zulmek", "Radical"};

constexpr std::array<std::string_view, 4> kSideNames = {"Kovra", "Citizen", "Reserved2",
                                                        "Reserved3"};

constexpr std::array<std::string_view, MessageOpcodesCount> kMessageNames = {
    "DoctorAction", "ProfessionalAction", "DetectiveAction", "DieHardAction",
    "PsychiatristAction", "KovraAction", "DrLecterHealAction", "Reserved7", "MayorAction",
    "InitialVote", "FinalVote", "LastMoveSelect", "VertigoSelect", "GreenPathSelect",
    "RedCarpetSelect", "BeautifulMindSelect", "TempKovraAction", "RequestChallenge",
    "AcceptChallenge", "HandshakeSelect", "ActivateVoice", "ChatMessage", "GetChatHistory",
    "Reserved23", "ChancellorCandidate", "ElectionVote", "PresidentDiscardCard",
    "ChancellorDiscardPolicy", "ExecutePlayer", "InspectSelect", "VetoConfirm",
    "ReserveVoiceChat", "CancelVoiceChatReserve", "DeclarePlayerPartyType", "SpecialElection",
    "ChangeChancellor", "RechargeSpeechTime", "SendEmote"};

constexpr std::array<std::string_view, NightActionStateCount> kStateNames = {
    "Reserved0", "KovraShot", "Heal", "Inquiry", "Silence", "ProfessionalShot",
    "AbilityUse", "MayorDecision", "Reserved8", "Vertigo", "FinalShot", "RedCarpet",
    "GreenPath", "BeautifulMind", "Handshake", "FinalVote", "NoPopup", "DrLecterShot",
    "Reserved18", "GodfatherAction", "Reserved20", "YesNoChoice", "ExecutePlayer",
    "InspectPlayer", "SpecialElection", "ChancellorCandidate", "ChangeChancellorCandidate"};

// Gives an empty view for a number outside the table, so a bad value cast to an enum can still be
// logged. For roles, 17 gives "Radical" and 18 gives the empty view.
template <typename Array>
std::string_view NameAt(const Array& names, int value) {
    if (value < 0 || value >= static_cast<int>(names.size())) return {};
    return names[static_cast<size_t>(value)];
}

}  // namespace

std::string_view RoleListName(RoleList role) { return NameAt(kRoleNames, static_cast<int>(role)); }
std::string_view TeamsideRoleName(TeamsideRole side) {
    return NameAt(kSideNames, static_cast<int>(side));
}
std::string_view MessageOpcodesName(MessageOpcodes kind) {
    return NameAt(kMessageNames, static_cast<int>(kind));
}
std::string_view NightActionStateName(NightActionState state) {
    return NameAt(kStateNames, static_cast<int>(state));
}

std::optional<RoleList> RoleListFromInt(int value) {
    if (value < 0 || value >= RoleListCount) return std::nullopt;
    return static_cast<RoleList>(value);
}
// The sides have no count constant: a fifth side needs this bound, the size of kSideNames and its
// names changed together.
std::optional<TeamsideRole> TeamsideRoleFromInt(int value) {
    if (value < 0 || value > 3) return std::nullopt;
    return static_cast<TeamsideRole>(value);
}
std::optional<MessageOpcodes> MessageOpcodesFromInt(int value) {
    if (value < 0 || value >= MessageOpcodesCount) return std::nullopt;
    return static_cast<MessageOpcodes>(value);
}
std::optional<NightActionState> NightActionStateFromInt(int value) {
    if (value < 0 || value >= NightActionStateCount) return std::nullopt;
    return static_cast<NightActionState>(value);
}
// Compares exactly, so "Doctor" gives 5 and "doctor" gives nothing. Reserved names and "None" are
// found like the others.
std::optional<RoleList> RoleListFromName(std::string_view name) {
    for (int i = 0; i < RoleListCount; ++i) {
        if (kRoleNames[static_cast<size_t>(i)] == name) return static_cast<RoleList>(i);
    }
    return std::nullopt;
}

bool IsRepeatAllowedMessage(MessageOpcodes kind) {
    return kind == MessageOpcodes::InitialVote || kind == MessageOpcodes::HandshakeSelect;
}

// Shares no kind with IsRepeatAllowedMessage: FinalVote is listed here, InitialVote there. A new
// kind falls to the default and counts as not excluded.
bool IsExcludedFromDuplicateCheck(MessageOpcodes kind) {
    switch (kind) {
        case MessageOpcodes::RequestChallenge:
        case MessageOpcodes::FinalVote:
        case MessageOpcodes::ReserveVoiceChat:
        case MessageOpcodes::CancelVoiceChatReserve:
        case MessageOpcodes::KovraAction:
        case MessageOpcodes::RechargeSpeechTime:
        case MessageOpcodes::SendEmote:
            return true;
        default:
            return false;
    }
}

bool IsHostStepMessage(MessageOpcodes kind) {
    const int v = static_cast<int>(kind);
    // ActivateVoice is 20, and the range runs from ChancellorCandidate (24) to SendEmote (37).
    // ChatMessage, GetChatHistory and Reserved23 (21 to 23) fall between and are left out; a kind
    // numbered 38 would need the upper bound raised.
    return v == static_cast<int>(MessageOpcodes::ActivateVoice) || (v >= 24 && v <= 37);
}

}  // namespace BoardGame::Logic

const std::vector<std::pair<BoardGame::Logic::RoleList, std::string_view>>&
Foundation::EnumNames<BoardGame::Logic::RoleList>::Table() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const auto table = [] {
        std::vector<std::pair<BoardGame::Logic::RoleList, std::string_view>> t;
        for (int i = 0; i < BoardGame::Logic::RoleListCount; ++i)
            t.emplace_back(static_cast<BoardGame::Logic::RoleList>(i),
                           BoardGame::Logic::kRoleNames[static_cast<size_t>(i)]);
        return t;
    }();
    return table;
}
