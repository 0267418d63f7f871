/*
 * Turns the card counts configured for a game type into policy cards, and runs a draw queue with a
 * discard pile behind it. The game type must be set before the configuration, which must come
 * before generation. Both inspecting and drawing first check whether the discards need to be
 * folded back in.
 */
#include "match/engine/LawCardController.h"

#include "platform/core/Debug.h"
#include "platform/core/Random.h"

namespace BoardGame::Logic {

void LawCardController::SetCardsConfigData(const std::vector<LawCardConfigData>& configs)
{
    configs_ = configs;
    // Clears the earlier choice, so when no entry matches, GenerateCard makes no cards.
    cardData_ = LawCardConfigData{};
    for (const auto& config : configs_)
        if (config.gameType == _gameType) {
            cardData_ = config;
            return;
        }
    Platform::Debug::LogWarning("[LawCardController] no card data for game type " + std::to_string(_gameType));
}

std::vector<PolicyCardModel> LawCardController::GenerateCard()
{
    Json j = Json::object();
    cardData_.ToJson(j);
    Platform::Debug::Log(j.dump());
    std::vector<PolicyCardModel> cards;
    for (int type : {0, 1}) {
        for (const auto& entry : cardData_.CardsData) {
            if (entry.type != type) continue;
            for (int i = 0; i < entry.cardCaount; ++i) {
                // Ids follow type order: from offset 0, two fascist cards and one liberal get 0, 1
                // and 2. The offset is never reset, so a second call continues at 3.
                PolicyCardModel card(_cardIdOffect++, type == 0 ? PartyType::Fascist : PartyType::Liberal);
                storage.push_back(card);
                allCard.push_back(card);
                cards.push_back(card);
            }
            break;  // the first entry of each type counts
        }
    }
    Platform::Random::Shared().Shuffle(cards);
    return cards;
}

void LawCardController::RefillCheck()
{
    // Refills at three cards or fewer. Shuffled discards join the back, so cards already waiting
    // keep their places: 3 left plus 5 discards gives 8.
    if (storage.size() > 3) return;
    std::vector<PolicyCardModel> discarded(DiscardCards.begin(), DiscardCards.end());
    Platform::Random::Shared().Shuffle(discarded);
    for (auto& card : discarded) storage.push_back(card);
    DiscardCards.clear();
}

std::vector<PolicyCardModel> LawCardController::InspectTopCards(int n)
{
    RefillCheck();
    std::vector<PolicyCardModel> top;
    for (int i = 0; i < n && i < static_cast<int>(storage.size()); ++i) top.push_back(storage[i]);
    return top;
}

std::vector<PolicyCardModel> LawCardController::GetPresidentCard(int n)
{
    RefillCheck();
    std::vector<PolicyCardModel> drawn;
    for (int i = 0; i < n && !storage.empty(); ++i) {
        // Drawn cards leave the queue without entering the discards; they come back only if passed
        // to DiscardCard.
        drawn.push_back(storage.front());
        storage.pop_front();
    }
    return drawn;
}

void LawCardController::SetSotrage(const std::vector<PolicyCardModel>& cards)
{
    allCard = cards;
    storage.assign(cards.begin(), cards.end());
}

}  // namespace BoardGame::Logic
