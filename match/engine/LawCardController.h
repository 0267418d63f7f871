#pragma once
// Builds a match's policy cards from the card configuration of its game type, and keeps the
// generator's own storage and discard queues for the top-three inspection.
#include <deque>
#include <string>
#include <vector>

#include "match/engine/PolicyStateModels.h"

namespace BoardGame::Logic {

struct CardData : JsonFieldRecord<CardData> {
    int type = 0;  // 0 fascist, 1 liberal
    int cardCaount = 0;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("type", s.type);
        v("cardCaount", s.cardCaount);
    }
};

struct LawCardConfigData : JsonFieldRecord<LawCardConfigData> {
    std::vector<CardData> CardsData;
    int gameType = 0;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("CardsData", s.CardsData);
        v("gameType", s.gameType);
    }
};

struct LawCardConfig : JsonFieldRecord<LawCardConfig> {
    std::vector<LawCardConfigData> data;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("data", s.data);
    }
};

class LawCardController {
public:
    void SetGameType(int gameType) { _gameType = gameType; }
    // Keeps the list and takes the card data of the first entry of this game type.
    void SetCardsConfigData(const std::vector<LawCardConfigData>& configs);
    // Fascist cards, then liberal ones, ids running on from the controller's offset; the joined
    // list is shuffled once on the shared generator.
    std::vector<PolicyCardModel> GenerateCard();
    // The first n storage cards, without removing them (after the refill check).
    std::vector<PolicyCardModel> InspectTopCards(int n);
    std::vector<PolicyCardModel> GetPresidentCard(int n);
    void DiscardCard(const PolicyCardModel& card) { DiscardCards.push_back(card); }
    void SetSotrage(const std::vector<PolicyCardModel>& cards);
    const std::vector<PolicyCardModel>& GetShuffleCard() const { return allCard; }
    size_t StorageCount() const { return storage.size(); }

private:
    void RefillCheck();

    std::deque<PolicyCardModel> storage;
    std::vector<PolicyCardModel> allCard;
    std::deque<PolicyCardModel> DiscardCards;
    std::vector<LawCardConfigData> configs_;
    LawCardConfigData cardData_;
    int _gameType = 0;
    int _cardIdOffect = 0;
};

}  // namespace BoardGame::Logic
