#pragma once
// The policy-card state models that the engine's model file does not hold, and the holder that
// registers every policy-card model of a game model with its state backup in the fixed order.
// The cards, boards and the engine-held models (boards, cabinet, veto, deck ...) are the
// engine's own types; this file adds the rest of the rule set's state.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "match/engine/PolicyStateModels.h"

namespace BoardGame::Logic {

class GameModel;
class IGameStateDataManager;

using Command::JsonFieldRecord;

// Board kinds: same data as the generic board, one per party.
struct FascistBoard : GameBoard {
    using GameBoard::GameBoard;
};
struct LiberalBoard : GameBoard {
    using GameBoard::GameBoard;
};

// Model of the board screen; it carries nothing.
class BoardPresenterModel {};

// One card face of the configuration: type, image and id.
class LawCardScriptableObject {
public:
    PartyType GetType() const { return _lawCardType; }
    void SetType(PartyType type) { _lawCardType = type; }
    const std::string& GetSprite() const { return cardImage; }
    void SetImage(std::string image) { cardImage = std::move(image); }
    void SetCardId(int id) { Id = id; }

    PartyType _lawCardType = PartyType::NoN;
    std::string cardImage;
    int Id = 0;
};

// The cards in the government's hands during a legislative phase.
class PresidentCardsModel : public GameStateRecord<PresidentCardsModel> {
public:
    std::vector<PolicyCardModel> presidentCards;
    std::string GetId() const override { return "PCM"; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("presidentCards", s.presidentCards);
    }
};

struct PlayerRechargeData : JsonFieldRecord<PlayerRechargeData> {
    int playerId = 0;
    int totalCountReserved = 0;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playerId", s.playerId);
        v("totalCountReserved", s.totalCountReserved);
    }
};

// How often each player bought extra speaking time.
class ExtraTimeModel : public GameStateRecord<ExtraTimeModel> {
public:
    std::vector<PlayerRechargeData> playersRecharge;
    std::string GetId() const override { return "RchgModl"; }
    void AddRechargeForPlayer(int playerId);
    int GetRechargeCount(int playerId) const;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playersRecharge", s.playersRecharge);
    }
};

class RadicalInfo : public GameStateRecord<RadicalInfo> {
public:
    int winReason = 0;
    bool isRadicalWon = false;
    std::string GetId() const override { return "rim"; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("winReason", s.winReason);
        v("isRadicalWon", s.isRadicalWon);
    }
};

class InspectTop3CardsModel : public GameStateRecord<InspectTop3CardsModel> {
public:
    std::vector<PolicyCardModel> topPolicyCards;
    std::string GetId() const override { return "InT3cM"; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("topPolicyCards", s.topPolicyCards);
    }
};

class InspectPlayerCardModel : public GameStateRecord<InspectPlayerCardModel> {
public:
    int selectedPlayerId = 0;  // nothing sets it before the first inspection
    std::string GetId() const override { return "IPCM"; }
    int GetSelectedPlayerId() const { return selectedPlayerId; }
    void SetSelectedPlayerId(int id) { selectedPlayerId = id; }
    void RefreshSelectedPlayerId() { selectedPlayerId = -1; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("selectedPlayerId", s.selectedPlayerId);
    }
};

// Commands executed since the last enactment.
class EnactedCardsDistance : public GameStateRecord<EnactedCardsDistance> {
public:
    int CommandsSentFromLastCommand = 0;
    std::string GetId() const override { return "ecsDce"; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("CommandsSentFromLastCommand", s.CommandsSentFromLastCommand);
    }
};

// Held by the game model, not backed up.
class ElectionModel {
public:
    using DateTime = std::chrono::system_clock::time_point;
    DateTime ElectionStartDateTime() const { return electionStartDateTime_; }
    void SetElectionStartDateTime(DateTime time) { electionStartDateTime_ = time; }

private:
    DateTime electionStartDateTime_{};
};

struct DeserterPlayer : JsonFieldRecord<DeserterPlayer> {
    std::string uuid;  // the deserter's account id
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("uuid", s.uuid);
    }
};

class AllDeserterPlayers : public GameStateRecord<AllDeserterPlayers> {
public:
    std::vector<DeserterPlayer> deserterPlayers;
    std::vector<int> deserterPlayerIds;
    std::string GetId() const override { return "ADsrPsM"; }
    bool IsDeserter(int playerId) const;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("deserterPlayers", s.deserterPlayers);
        v("deserterPlayerIds", s.deserterPlayerIds);
    }
};

class ConversationReserveGameStateModel : public GameStateRecord<ConversationReserveGameStateModel> {
public:
    bool canShowWaitForPlayerReserve = false;
    std::string GetId() const override { return "CRSM"; }
    void SetState(bool state) { canShowWaitForPlayerReserve = state; }
    bool GetConversationReserveState() const { return canShowWaitForPlayerReserve; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("canShowWaitForPlayerReserve", s.canShowWaitForPlayerReserve);
    }
};

// The card that chaos enacts from the top of the deck.
class ChaosCardModel : public GameStateRecord<ChaosCardModel> {
public:
    std::optional<PolicyCardModel> chaosCardThatShouldEnact;
    std::string GetId() const override { return "ChsCaMo"; }
    void Reset() { chaosCardThatShouldEnact.reset(); }
    bool HaveCardForEnact() const { return chaosCardThatShouldEnact.has_value(); }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("chaosCardThatShouldEnact", s.chaosCardThatShouldEnact);
    }
};

// Cards compare by id only: removes every card with the id, whatever its type.
size_t RemoveCardsWithId(std::vector<PolicyCardModel>& cards, int id);
bool ContainsCardWithId(const std::vector<PolicyCardModel>& cards, int id);

// Refuses a card on a full board (the slot's powers would be read past the last slot).
bool TryAddPolicy(GameBoard& board, const PolicyCardModel& card);

// The policy-card models of one game model that the engine does not hold, and their
// registration. The president's hand ("PCM") is registered too, so that a client that becomes
// host during legislation has the cards to enact.
class PolicyGameStateModels {
public:
    PresidentCardsModel presidentCardsModel;
    ConversationReserveGameStateModel conversationReserveGameStateModel;
    InspectPlayerCardModel inspectPlayerCardModel;
    ChaosCardModel chaosCardModel;
    AllDeserterPlayers allDeserterPlayers;
    ExtraTimeModel extraTimeModel;
    RadicalInfo radicalInfo;
    InspectTop3CardsModel inspectTop3CardsModel;
    EnactedCardsDistance enactedCardsDistance;
    ElectionModel electionModel;

    PolicyGameStateModels() = default;
    ~PolicyGameStateModels();
    PolicyGameStateModels(const PolicyGameStateModels&) = delete;
    PolicyGameStateModels& operator=(const PolicyGameStateModels&) = delete;

    // Registers the game model's policy-card models and these with the game model's state
    // backup, in the rule set's order; a deck model registered before keeps its place after
    // them. Binds these models to the game model for Of().
    void RegisterWith(GameModel& gameModel);
    // The models bound to a game model, or null.
    static PolicyGameStateModels* Of(const GameModel& gameModel);

private:
    GameModel* bound_ = nullptr;
};

}  // namespace BoardGame::Logic
