/*
 * Keeps the policy game's boards, card piles, government, votes and phase flags as separate
 * models, each of which names itself with GetId and turns itself into JSON and back. Most derive
 * from GameStateRecord and need only a Fields list; BoardsModel and ElectionRoundCounterModel
 * write their JSON by hand. Small records such as PolicyCardModel and GameBoard are nested inside
 * the models. When a card is enacted, GameBoard::AddPolicy has to come first, since
 * GetCurrentPolicyActionType then answers for the slot that card filled. Player ids use -1 for
 * nobody.
 */
#pragma once
// State models of the policy-card game held by the game model and backed up under their ids.
// Each reads its fields in place, so callbacks (UpdateUi, onRefresh, increment listeners)
// survive a restore.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/commands/CommandRecords.h"
#include "match/engine/IGameStateData.h"

namespace BoardGame::Logic {

using Command::JsonFieldRecord;

// The numbers are what the JSON holds for a card's LawType or a board's partyPartyType, so
// renumbering breaks saved state. Only the keys of the saved boards use names instead.
enum class PartyType : int { NoN = -1, Fascist = 0, Liberal = 1 };
enum class BoardActionType : int {
    NoAction = 0,
    InspectAPlayer = 1,
    SpecialElection = 2,
    ExecuteAPlayer = 3,
    VetoPolicy = 4,
    InspectTop3Cards = 5,
};
enum class ConversationStateEnum : int { ElectionChancellor = 0, EnactPolicyCard = 1, Null = 2 };
enum class VetoState : int { None = 0, Requested = 1, Confirmed = 2, Declined = 3 };

// Found by argument-dependent lookup from the record reader, which refuses other numbers.
inline bool IsDefinedValue(PartyType v) { return static_cast<int>(v) >= -1 && static_cast<int>(v) <= 1; }
// The ranges rely on the enumerators being contiguous. Adding one means raising the upper bound
// here, or the reader refuses the new value.
inline bool IsDefinedValue(BoardActionType v) { return static_cast<int>(v) >= 0 && static_cast<int>(v) <= 5; }
inline bool IsDefinedValue(ConversationStateEnum v) { return static_cast<int>(v) >= 0 && static_cast<int>(v) <= 2; }
inline bool IsDefinedValue(VetoState v) { return static_cast<int>(v) >= 0 && static_cast<int>(v) <= 3; }

// Base of the state models: the record's field list gives the JSON, read in place.
template <typename Derived>
class GameStateRecord : public IGameStateData, public JsonFieldRecord<Derived> {
public:
    // Both bases declare ToJson and FromJson, so these overrides settle which one runs. The
    // qualified call matters: without it the function would call itself without end.
    void ToJson(Json& out) const override { JsonFieldRecord<Derived>::ToJson(out); }
    bool FromJson(const Json& in) override { return JsonFieldRecord<Derived>::FromJson(in); }
};

// Two cards are the same card when their ids are equal.
struct PolicyCardModel : JsonFieldRecord<PolicyCardModel> {
    int Id = 0;
    PartyType LawType = PartyType::NoN;
    PolicyCardModel() = default;
    PolicyCardModel(int id, PartyType type) : Id(id), LawType(type) {}
    int GetId() const { return Id; }
    PartyType GetType() const { return LawType; }
    // The type is left out on purpose of the comparison: FascistCardModel(4) equals
    // LiberalCardModel(4). Ids therefore have to be unique over the whole deck, not just within
    // one party.
    bool operator==(const PolicyCardModel& other) const { return Id == other.Id; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("Id", s.Id);
        v("LawType", s.LawType);
    }
};
// A function, despite its type-like name; like the next one it builds a plain PolicyCardModel with
// the party filled in.
inline PolicyCardModel FascistCardModel(int id) { return {id, PartyType::Fascist}; }
inline PolicyCardModel LiberalCardModel(int id) { return {id, PartyType::Liberal}; }

// The powers printed on one board slot.
struct BoardAction : JsonFieldRecord<BoardAction> {
    // A list, because one slot can grant several powers; an empty list is a slot without any.
    std::vector<BoardActionType> actionType;
    BoardAction() = default;
    explicit BoardAction(std::vector<BoardActionType> types) : actionType(std::move(types)) {}
    bool operator==(const BoardAction& o) const { return actionType == o.actionType; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("actionType", s.actionType);
    }
};

// One party's track. Slots fill from left to right, so the number of enacted cards alone tells
// which slot is current, and entry i of boardActions belongs to card i + 1.
struct GameBoard : JsonFieldRecord<GameBoard> {
    // Kept apart from boardActions, whose length the constructor does not compare with it. A slot
    // past the end of boardActions simply has no powers.
    int boardSize = 0;
    PartyType partyPartyType = PartyType::NoN;
    std::vector<BoardAction> boardActions;
    std::vector<PolicyCardModel> enactedCards;
    bool hasBoardUpdated = false;
    int startZulmekZone = 0;

    // Needed because BoardsModel::FromJson builds an empty board and then reads into it.
    GameBoard() = default;
    GameBoard(int size, PartyType type, std::vector<BoardAction> actions, int zulmekZone)
        : boardSize(size), partyPartyType(type), boardActions(std::move(actions)), startZulmekZone(zulmekZone) {}

    int GetEnactedPolicyCount() const { return static_cast<int>(enactedCards.size()); }
    // True at exactly boardSize cards: a board of 5 is full with the fifth. A default-built board
    // has size 0 and so counts as full with no cards.
    bool IsBoardSlotsFull() const { return GetEnactedPolicyCount() == boardSize; }
    // Does not check for a free slot; ask IsBoardSlotsFull beforehand.
    void AddPolicy(const PolicyCardModel& card)
    {
        enactedCards.push_back(card);
        // Nothing in this struct lowers the flag again, and it is saved with the board, so whoever
        // reacts to the update has to clear it.
        hasBoardUpdated = true;
    }
    // The powers of the slot the last card filled; empty before the first enactment.
    std::vector<BoardActionType> GetCurrentPolicyActionType() const;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("boardSize", s.boardSize);
        v("partyPartyType", s.partyPartyType);
        v("boardActions", s.boardActions);
        v("enactedCards", s.enactedCards);
        v("hasBoardUpdated", s.hasBoardUpdated);
        v("startZulmekZone", s.startZulmekZone);
    }
};

class BoardsModel : public IGameStateData {
public:
    // Keyed by party, so there is at most one board for each. Indexing with [] creates an empty
    // board for a missing party; use find to test for one.
    std::map<PartyType, GameBoard> boards;
    std::vector<BoardActionType> pendingBoardActions;
    bool refreshRequested = false;
    // Starts as a function that does nothing, so a refresh can be requested before a screen has
    // attached itself.
    std::function<void()> onRefresh = [] {};
    int playerCount = 0;

    // The key under which the model is backed up. It has to differ from the ids of the other
    // models and stay the same, or an earlier backup no longer finds its model.
    std::string GetId() const override { return "GBrdM"; }
    void ToJson(Json& out) const override;
    bool FromJson(const Json& in) override;

    const std::vector<BoardActionType>& PendingBoardActions() const { return pendingBoardActions; }
    // Replaces the whole list and does not append; an empty vector clears what was pending.
    void SetPendingBoardActions(std::vector<BoardActionType> actions) { pendingBoardActions = std::move(actions); }
    bool RefreshRequested() const { return refreshRequested; }
    // True: notify the board screen once, then fall back to false.
    void SetRefreshRequested(bool value);
};

// The three piles of policy cards. The model has no method that moves a card, so the code that
// does so must take it out of one pile when adding it to another; a card left in both would be
// saved twice.
class DeckModel : public GameStateRecord<DeckModel> {
public:
    std::vector<PolicyCardModel> storageCards;  // the last card is the top of the pile
    std::vector<PolicyCardModel> discardedCards;
    std::vector<PolicyCardModel> drewCards;
    std::function<void()> UpdateUi;  // set by the screen; not part of the state

    std::string GetId() const override { return "DkMd"; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("storageCards", s.storageCards);
        v("discardedCards", s.discardedCards);
        v("drewCards", s.drewCards);
    }
};

// Counts rounds and tells listeners about each step. Only IncrementRound notifies; setting,
// resetting or restoring the counter is silent, so a display that depends on listeners needs its
// own update after those.
class ElectionRoundCounterModel : public IGameStateData {
public:
    std::string GetId() const override { return "ERndCM"; }
    void ToJson(Json& out) const override { out["_governmentCounter"] = _governmentCounter; }
    bool FromJson(const Json& in) override;

    int GetRoundCounter() const { return _governmentCounter; }
    void SetRoundCounter(int n) { _governmentCounter = n; }
    void IncrementRound();
    void ResetRoundCounter() { _governmentCounter = 0; }
    // Returns a handle for UnregisterOnIncrement.
    int RegisterOnIncrement(std::function<void()> action);
    // An unknown or already removed handle is ignored, so calling this twice does no harm.
    void UnregisterOnIncrement(int handle);
    size_t ListenerCount() const { return listeners_.size(); }

private:
    int _governmentCounter = 0;
    // Ordered by handle, which means listeners run in the order they registered.
    std::map<int, std::function<void()>> listeners_;
    int nextHandle_ = 1;
};

// The current and the previous government as player ids. The four fields are independent: changing
// presidentId does not fill previousPresidentId, so the old value must be copied before it is
// overwritten.
class GovernmentCabinetModel : public GameStateRecord<GovernmentCabinetModel> {
public:
    int presidentId = -1;
    int chancellorId = -1;
    int previousPresidentId = -1;
    int previousChancellorId = -1;
    std::string GetId() const override { return "GCM"; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("presidentId", s.presidentId);
        v("chancellorId", s.chancellorId);
        v("previousPresidentId", s.previousPresidentId);
        v("previousChancellorId", s.previousChancellorId);
    }
};

// The veto state of the current legislative phase.
class VetoInfo : public GameStateRecord<VetoInfo> {
public:
    VetoState state = VetoState::None;
    bool isAbilityActive = false;
    // An ordinary saved field, not the backup key; that is the fixed string from GetId.
    std::string ID;

    VetoInfo() = default;
    explicit VetoInfo(VetoState s) : state(s) {}
    std::string GetId() const override { return "VI"; }
    // ID takes no part: two infos with the same state and ability flag are equal even if their ID
    // differs.
    bool operator==(const VetoInfo& o) const { return state == o.state && isAbilityActive == o.isAbilityActive; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("state", s.state);
        v("isAbilityActive", s.isAbilityActive);
        v("ID", s.ID);
    }
};

// One legislative phase's cards. Note the constructor takes (all, discarded, selected) while
// the fields run all, selected, discarded.
struct PolicySelection : JsonFieldRecord<PolicySelection> {
    std::vector<PolicyCardModel> allCards;
    std::vector<PolicyCardModel> selectedCards;
    std::vector<PolicyCardModel> discardedCards;
    VetoInfo vetoInfo;

    PolicySelection() = default;
    PolicySelection(std::vector<PolicyCardModel> all, std::vector<PolicyCardModel> discarded,
                    std::vector<PolicyCardModel> selected)
        : allCards(std::move(all)), selectedCards(std::move(selected)), discardedCards(std::move(discarded)) {}
    // Copies only the state and the ability flag, so vetoInfo.ID stays empty here. The selected
    // and discarded lists start empty as well.
    PolicySelection(const VetoInfo& veto, std::vector<PolicyCardModel> all) : allCards(std::move(all))
    {
        vetoInfo.state = veto.state;
        vetoInfo.isAbilityActive = veto.isAbilityActive;
    }
    // For a message about the veto alone: all three card lists stay empty. Being explicit, it
    // keeps a bare VetoState from turning into a selection unnoticed.
    explicit PolicySelection(VetoState vetoState) { vetoInfo.state = vetoState; }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("allCards", s.allCards);
        v("selectedCards", s.selectedCards);
        v("discardedCards", s.discardedCards);
        v("vetoInfo", s.vetoInfo);
    }
};

// The simple models of the rule set: plain fields, backed up as they are.
class SpecialElectionModel : public GameStateRecord<SpecialElectionModel> {
public:
    int selectedPlayerForSpecialElectionPresidential = -1;
    std::string GetId() const override { return "SPEM"; }
    void SetPresidentPlayerId(int id) { selectedPlayerForSpecialElectionPresidential = id; }
    int GetPresidentPlayerId() const { return selectedPlayerForSpecialElectionPresidential; }
    void Reset() { selectedPlayerForSpecialElectionPresidential = -1; }
    // Compares with -1 and not with 0, because player 0 can be chosen. It stays true until Reset,
    // so an election that has used the choice has to be followed by that call.
    bool HaveSpecialElection() const { return selectedPlayerForSpecialElectionPresidential != -1; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("selectedPlayerForSpecialElectionPresidential", s.selectedPlayerForSpecialElectionPresidential);
    }
};

class ZulmekZoneModel : public GameStateRecord<ZulmekZoneModel> {
public:
    bool isZulmekZoneActive = false;
    // Set by the election that made the leader chancellor while the zone was active: the one
    // moment that decides the match, never re-read from a later candidate or older votes.
    bool isZulmekElectedInZone = false;
    std::string GetId() const override { return "ZZM"; }
    void SetZulmekZoneState(bool on) { isZulmekZoneActive = on; }
    bool GetZulmekZoneState() const { return isZulmekZoneActive; }
    // Clears only the zone flag. isZulmekElectedInZone keeps its value, so a new match needs that
    // one cleared separately.
    void ResetZulmekZone() { isZulmekZoneActive = false; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("isZulmekZoneActive", s.isZulmekZoneActive);
        v("isZulmekElectedInZone", s.isZulmekElectedInZone);
    }
};

class PartyKnowledgeModel : public GameStateRecord<PartyKnowledgeModel> {
public:
    bool zulmekKnowsOtherFascists = false;
    std::string GetId() const override { return "pkmd"; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("zulmekKnowsOtherFascists", s.zulmekKnowsOtherFascists);
    }
};

class ElectionDataModel : public GameStateRecord<ElectionDataModel> {
public:
    // Holds whatever votes were put in last; the model itself neither clears the list nor checks
    // it for two votes by one player.
    std::vector<Command::PlayerVoteData> allPlayerVoteData;
    std::string GetId() const override { return "EDM"; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("allPlayerVoteData", s.allPlayerVoteData);
    }
};

class ConversationGameStateModel : public GameStateRecord<ConversationGameStateModel> {
public:
    // Null has the value 2, not 0, so the start value must be written out: a zero-initialised
    // state would read as ElectionChancellor.
    ConversationStateEnum state = ConversationStateEnum::Null;
    std::string GetId() const override { return "CSM"; }
    void SetState(ConversationStateEnum s) { state = s; }
    ConversationStateEnum GetState() const { return state; }
    void ResetState() { state = ConversationStateEnum::Null; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("state", s.state);
    }
};

class ExecutionModel : public GameStateRecord<ExecutionModel> {
public:
    // Kept in the order of insertion, with no check for an id that is already there.
    std::vector<int> executedIds;
    std::string GetId() const override { return "ExcnMd"; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("executedIds", s.executedIds);
    }
};

class BoardActionsModel : public GameStateRecord<BoardActionsModel> {
public:
    // The two flags are independent and have no reset method, so the code that sets one is also
    // responsible for lowering it; both survive a backup and restore.
    bool doesLastPolicyEnactWithoutPresident = false;
    bool isBeforeBoardActionState = false;
    std::string GetId() const override { return "GBAM"; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("doesLastPolicyEnactWithoutPresident", s.doesLastPolicyEnactWithoutPresident);
        v("isBeforeBoardActionState", s.isBeforeBoardActionState);
    }
};

}  // namespace BoardGame::Logic
