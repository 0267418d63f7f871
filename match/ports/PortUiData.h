/*
 * Plain value records without methods: the sender fills in the fields and the receiver reads them.
 * Defaults mark what was not set: -1 for a player id, NoN for a party and the clock's epoch for a
 * time. Callbacks start empty, and calling an empty std::function throws, so test one before
 * running it. Permission flags do not share one default, so check each record before leaving a
 * flag out.
 */
#pragma once
// Records the match logic hands to the ports: the screen data of the policy-card steps, the
// speaking-turn windows and the callback shapes shared by the three ports.
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "match/commands/CommandRecords.h"
#include "match/commands/messages/PlayerMessageRecords.h"
#include "match/engine/PolicyStateModels.h"
#include "match/rules/LastMoveConfig.h"
#include "match/rules/QueueBaseVoiceChatPriorityProviderService.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Logic {
// Declared without its fields, which is enough for the const reference in ChatMessageAction; code
// that reads a message needs the full definition.
struct ChatMessage;  // in-match chat record
}

namespace BoardGame::Kovra::Port {

using DateTime = std::chrono::system_clock::time_point;
using Action = std::function<void()>;
using BoolAction = std::function<void(bool)>;
using IntAction = std::function<void(int)>;
using BoolQuery = std::function<bool()>;
using PolicySelectionAction = std::function<void(const Logic::PolicySelection&)>;
using PartyTypeAction = std::function<void(Logic::PartyType)>;
using PlayerRoleAction = std::function<void(int playerId, Logic::RoleList role)>;
using VoiceEntry = Logic::QueueBaseVoiceChatPlayerData;
using VoiceEntryMap = std::map<int, VoiceEntry>;
// The offered last-move cards and the card-back texture.
using LastMoveOffer = std::pair<std::vector<Logic::LastMoveStruct>, std::string>;
using LastMoveAction = std::function<void(Command::LastMove)>;
// (isInitialVote, defence player ids)
using DefenceInfo = std::pair<bool, std::vector<int>>;


// Seat callbacks bound to the agent's command router.
using ReactAction = std::function<void(const std::string& react)>;
using ChallengeAction = std::function<void(int getterId, int giverId)>;
using EmoteAction = std::function<void(int senderId, int getterId, const std::string& emoteName)>;
using SpectatorsRoleQuery = std::function<std::vector<Logic::RoleList>()>;
using LastInquiryDateQuery = std::function<DateTime()>;
using RechargeAction = std::function<void(int currencyId)>;
using ChatMessageAction = std::function<void(Logic::MessageOpcodes, const Logic::ChatMessage&)>;

struct ActivateVoiceUiData {
    bool canSpeak = false;
    int currentSpeakerId = -1;
    VoiceEntry playerVoiceChatData;
    Action doneAction;
    // A point in time despite its name, so it cannot stand in for a number of seconds such as the
    // spentTime that the presenter's StartTimer takes.
    DateTime spentTime{};
    bool canEmotion = false;
    BoolAction activateTalkAbility;
    // A list, so it keeps the order it was filled in and would also keep a repeated id; the map
    // below holds one entry per key and is walked in ascending key order.
    std::vector<int> playerWhoReserveTurn;
    Action StartEpochTime;
    // Open by default, unlike canSpeak, canEmotion and canBuyExtraTime: a sender that means to
    // forbid reserving has to clear it.
    bool CanReserveOrCancel = true;
    VoiceEntryMap allPlayerVoiceChatData;
    int nextSpeakerId = -1;
    bool IsMySpeechTimeZero = false;
    bool canBuyExtraTime = false;
};

struct WaitForPlayerReserveVoiceChatUiData {
    DateTime SpentTime{};
    bool IsAbleToReserve = true;
    VoiceEntryMap allPlayerVoiceChatData;
    int nextPlayerId = -1;
    bool CanBuyExtraTime = false;
    bool IsMySpeechTimeZero = false;
};

struct StartConversationUiData {
    DateTime SpentTime{};
    int PlayerId = -1;
    // A separate value beside the map, so replacing the entry in one leaves the other as it was;
    // fill both from the same state.
    VoiceEntry MyVoiceChatData;
    VoiceEntryMap PlayersVoiceChatData;
    bool IsAbleToReserve = true;
};

struct FinishConversationUiData {
    DateTime SpentTime{};
    Action DoneAction;
};

// The two permissions have opposite defaults: a record with only its ids filled in refuses
// registering (canRegister) and allows reserving (CanReserve).
struct AnnounceReservePlayerVoiceChatUiData {
    int playerId = -1;
    bool canRegister = false;
    bool AmIRequestToReserve = false;
    bool CanReserve = true;
    int nextSpeakerId = -1;
};

struct AnnounceCancelReservePlayerVoiceChatUiData {
    int PlayerId = -1;
    bool CanReserve = true;
    int nextSpeakerId = -1;
};

struct AnnounceRechargePlayerSpeechTimeForVoiceChatCommandUIData {
    int playerId = -1;
    bool AmIRequestToRechargeSpeechTime = false;
};

struct AnnounceSendEmoteCommandUIData {
    int SenderId = -1;
    int GetterId = -1;
    std::string EmoteName;
};

struct InspectTop3CardsUiData {
    bool IsPlayerPresident = false;
    // The vector does not enforce the three of the type's name; readers should go by its size,
    // which is 0 until it is filled.
    std::vector<Logic::PolicyCardModel> CardsToBeInspected;
    DateTime TimeSentCommandFromHostUtc{};
};

struct AnnounceInspectedPlayerCardUiData {
    int playerId = -1;
    Logic::PartyType groupType = Logic::PartyType::NoN;
    DateTime sendTime{};
};

// The list and the flag are independent: players may be listed while canSelect is false, so a
// filled list alone does not permit a choice.
struct WaitForSelectPlayerForInspectUiData {
    std::vector<int> availablePlayers;
    bool canSelect = false;
    DateTime sendTime{};
};

// The answer record of the inspection prompt.
using WaitForSelectPlayerForInspectMessageData = Command::WaitForSelectPlayerForInspectMessageData;

struct AnnounceSelectedPlayerForInspectUiData {
    int presidentId = -1;
    // NoN until a party is filled in, so it has to be told apart from a real result before it is
    // shown.
    Logic::PartyType selectedPlayerPartyType = Logic::PartyType::NoN;
    Action doneAction;
    DateTime spentTime{};
    bool amIPresident = false;
    int selectedPlayerId = -1;
};

struct WaitForPresidentDeclaresPlayerPartyTypeUiData {
    int presidentId = -1;
    int selectedPlayerId = -1;
    DateTime spentTime{};
    bool canSelectPlayerType = false;
};

struct ExecutePlayerData {
    DateTime sendTime{};
    int presidentId = -1;
    // Empty by default, which leaves nobody to choose even when canSelect is true.
    std::vector<int> avaiableplayer;
    bool canSelect = false;
};

struct WaitForSpecialElectionUiData {
    bool canSelectPlayer = false;
    std::vector<int> playerIdsForSpecialElection;
    DateTime spentTime{};  // holds the send time
};

struct AnnounceSpecialElectionUiData {
    int selectedPlayerForSpecialElection = -1;
    Action doneAction;
    bool amIPresident = false;
    // Separate from amIPresident, and nothing here excludes both being true or both false, so test
    // each one for itself.
    bool amISpecialPresident = false;
    DateTime spentTime{};
};

struct WaitForChangeChancellorCandidateUiData {
    int presidentId = -1;
    std::vector<int> availablePlayers;
    DateTime spentTime{};  // holds the send time
    bool canISelect = false;
};

struct AnnounceChangedChancellorUiData {
    int presidentId = -1;
    int newChancellorId = -1;
    // Nothing ties this flag to newChancellorId. The sender keeps the two in agreement, and an id
    // of -1 names no player.
    bool isCabinetChanged = false;
    Action doneAction;
};

struct AnnounceCabinetElectionResultUiData {
    int presidentId = -1;
    int chancellorId = -1;
    bool IsElectionsuccessful = false;
    // A count, so unlike the ids beside it its unset value is 0 and cannot be told from a real
    // zero.
    int SelectedElectionCount = 0;
    DateTime spentTime{};
    Action doneAction;
};

struct EnactPolicyCardUiData {
    DateTime spentTime{};
    Action doneAction;
    // Can hold several cards, in the order they were added, or none.
    std::vector<Logic::PolicyCardModel> enactedPolicies;
};

// Each cause has its own number, so reordering the lines changes nothing, while renumbering
// changes what a cast to int gives: LiberalsExecutedRadical is 7 wherever it stands.
enum class FinishGameWinCause : int {
    None = 0,
    EnactedLiberalsPolicies = 1,
    ZulmekExecuted = 2,
    EnactedFascistsPolicies = 3,
    ZulmekChancellor = 4,
    RadicalExecutedNormalFasciste = 5,
    RadicalExecutedZulmek = 6,
    LiberalsExecutedRadical = 7,
    ZulmekExecutedRadical = 8,
    NormalFascisteExecutedRadical = 9,
};

struct FinishGameUiData {
    // None means that no cause was filled in; it is a value to handle, not a way of winning.
    FinishGameWinCause finishGameWinCause = FinishGameWinCause::None;
};

}  // namespace BoardGame::Kovra::Port
