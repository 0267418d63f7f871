#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "match/engine/GameStateDataManager.h"
#include "match/commands/CommandJson.h"
#include "match/rules/DeckController.h"
#include "match/rules/PolicyGameStateModels.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"

using namespace BoardGame::Logic;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

DeckTypeConfig Minimum(int minimum)
{
    DeckTypeConfig config;
    config.minimumDeckSizeToShuffle = minimum;
    return config;
}

// Fascist cards first, then liberal, ids running on; the joined list shuffled once.
std::vector<PolicyCardModel> GeneratedDeck(int fascist = 11, int liberal = 6)
{
    std::vector<PolicyCardModel> cards;
    int id = 0;
    for (int i = 0; i < fascist; ++i) cards.push_back(FascistCardModel(id++));
    for (int i = 0; i < liberal; ++i) cards.push_back(LiberalCardModel(id++));
    Platform::Random::Shared().Shuffle(cards);
    return cards;
}

std::vector<int> Ids(const std::vector<PolicyCardModel>& cards)
{
    std::vector<int> ids;
    for (const auto& c : cards) ids.push_back(c.Id);
    return ids;
}

// Id -> type of every card the deck holds anywhere; fails on a card held twice.
std::map<int, PartyType> Holdings(const DeckModel& deck)
{
    std::map<int, PartyType> all;
    for (const auto* list : {&deck.storageCards, &deck.discardedCards, &deck.drewCards})
        for (const auto& c : *list) {
            EXPECT_TRUE(all.emplace(c.Id, c.LawType).second) << "card " << c.Id << " held twice";
        }
    return all;
}

std::map<int, PartyType> AsMap(const std::vector<PolicyCardModel>& cards)
{
    std::map<int, PartyType> all;
    for (const auto& c : cards) all[c.Id] = c.LawType;
    return all;
}

// A shuffle that leaves the discards as they are, so the order can be checked.
class IdentityShuffle : public IDeckShuffleHandler {
public:
    std::vector<PolicyCardModel> ShuffleCards(const DeckModel& deck) override { return deck.discardedCards; }
};

}  // namespace

TEST(DeckController, DrawTakesTheTopAndSkipsAStaleCopyOfACardInHand)
{
    PardavelDeckTypeController deck(Minimum(2), std::make_shared<IdentityShuffle>());
    int updates = 0;
    deck.GetDeckInfo().UpdateUi = [&] { ++updates; };
    for (int id : {1, 2, 3, 4}) deck.AddCard(FascistCardModel(id));
    EXPECT_EQ(updates, 4);

    EXPECT_EQ(deck.DrawCard()->Id, 4);
    // A stale copy of card 4 on top of the pile: gone silently, card 3 is drawn.
    deck.GetDeckInfo().storageCards.push_back(LiberalCardModel(4));
    EXPECT_EQ(deck.DrawCard()->Id, 3);
    EXPECT_EQ(Ids(deck.GetDeckInfo().storageCards), (std::vector<int>{1, 2}));
    EXPECT_EQ(Ids(deck.GetDeckInfo().drewCards), (std::vector<int>{4, 3}));
}

TEST(DeckController, DrawFromAnEmptyPileGivesNoCardAndStopsTheStaleLoop)
{
    LogCapture log;
    PardavelDeckTypeController deck(Minimum(2), nullptr);
    EXPECT_FALSE(deck.DrawCard().has_value());
    // Only stale copies left: the loop ends on the empty pile instead of reading past it.
    deck.AddCard(FascistCardModel(7));
    ASSERT_TRUE(deck.DrawCard());
    deck.GetDeckInfo().storageCards = {FascistCardModel(7), LiberalCardModel(7)};
    EXPECT_FALSE(deck.DrawCard().has_value());
    EXPECT_TRUE(deck.GetDeckInfo().storageCards.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "empty pile"));
}

TEST(DeckController, DiscardRemovesEveryCopyAndKeepsOneInTheBin)
{
    PardavelDeckTypeController deck(Minimum(2), nullptr);
    for (int id : {1, 2, 3}) deck.AddCard(FascistCardModel(id));
    auto card = *deck.DrawCard();
    int updates = 0;
    deck.GetDeckInfo().UpdateUi = [&] { ++updates; };
    deck.DiscardCard(card);
    EXPECT_EQ(updates, 1);
    // Same id with another type: still the same card. Already in the bin, so no second copy and no update.
    deck.GetDeckInfo().storageCards.push_back(LiberalCardModel(card.Id));
    deck.DiscardCard(LiberalCardModel(card.Id));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Ids(deck.GetDeckInfo().discardedCards), (std::vector<int>{card.Id}));
    EXPECT_FALSE(ContainsCardWithId(deck.GetDeckInfo().storageCards, card.Id));
    EXPECT_TRUE(deck.GetDeckInfo().drewCards.empty());
}

TEST(DeckController, ShufflePutsTheDiscardsUnderThePileAndLogsThreeLines)
{
    LogCapture log;
    PardavelDeckTypeController deck(Minimum(2), std::make_shared<IdentityShuffle>());
    int updates = 0;
    auto& model = deck.GetDeckInfo();
    model.storageCards = {FascistCardModel(1), FascistCardModel(2)};
    model.discardedCards = {LiberalCardModel(8), LiberalCardModel(9)};
    model.drewCards = {FascistCardModel(5)};
    model.UpdateUi = [&] { ++updates; };
    EXPECT_TRUE(deck.DoesDeckNeedToShuffle()) << "true at equality with the minimum";
    deck.ShuffleDeck();
    EXPECT_EQ(Ids(model.storageCards), (std::vector<int>{8, 9, 1, 2})) << "old pile stays on top, in order";
    EXPECT_TRUE(model.discardedCards.empty());
    EXPECT_EQ(Ids(model.drewCards), (std::vector<int>{5}));
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(deck.DrawCard()->Id, 2);
    EXPECT_TRUE(log.Contains("[PardavelDeckTypeController]: BeforeShuffle "));
    EXPECT_TRUE(log.Contains("[PardavelDeckTypeController]: ShuffledCards "));
    EXPECT_TRUE(log.Contains("[PardavelDeckTypeController]: AfterShuffle "));

    // An empty bin: the pile is unchanged, the three lines are still written.
    log.Clear();
    deck.ShuffleDeck();
    EXPECT_EQ(Ids(model.storageCards), (std::vector<int>{8, 9, 1}));
    EXPECT_TRUE(log.Contains("AfterShuffle "));
    EXPECT_TRUE(PardavelDeckTypeController(Minimum(2), nullptr).DoesDeckNeedToShuffle())
        << "an empty pile always needs a shuffle";
}

TEST(DeckController, ShuffleHandlerRepeatsFisherYatesOnTheSharedGenerator)
{
    DeckModel model;
    for (int id = 0; id < 20; ++id) model.discardedCards.push_back(FascistCardModel(id));
    PardavelDeckShuffleHandler handler;
    Platform::Random::Shared().Seed(42);
    auto first = handler.ShuffleCards(model);
    const auto calls = Platform::Random::Shared().CallCount();
    Platform::Random::Shared().Seed(42);
    auto again = handler.ShuffleCards(model);
    EXPECT_EQ(Ids(first), Ids(again)) << "same seed, same order";
    EXPECT_NE(Ids(first), Ids(model.discardedCards));
    // One draw for the repeat count, then 19 swaps per pass: between 1 and 9 passes.
    EXPECT_EQ((calls - 1) % 19, 0u);
    EXPECT_GE((calls - 1) / 19, 1u);
    EXPECT_LE((calls - 1) / 19, 9u);
    EXPECT_EQ(Ids(model.discardedCards).size(), 20u) << "the model is not touched";
    auto sorted = Ids(first);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Ids(model.discardedCards));
}

TEST(DeckController, ShortPileDrawsWhatThereIsAndPeeksWithinThePile)
{
    LogCapture log;
    PardavelDeckTypeController deck(Minimum(2), nullptr);
    deck.AddCard(FascistCardModel(1));
    deck.AddCard(LiberalCardModel(2));
    EXPECT_EQ(Ids(deck.PeekTopCards(3)), (std::vector<int>{2, 1}));
    EXPECT_EQ(deck.GetDeckInfo().storageCards.size(), 2u) << "peeking draws nothing";
    EXPECT_TRUE(deck.ShuffleIfNeeded()) << "two cards: at the minimum";
    auto drawn = deck.DrawCards(3);
    EXPECT_EQ(Ids(drawn), (std::vector<int>{2, 1}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "pile holds 2 cards, 3 asked"));
    EXPECT_TRUE(deck.DrawCards(3).empty());
}

// The deck conserves its cards over 10,000 seeded draws of whole matches: draws of three,
// discards, vetoes, chaos draws and reshuffles.
TEST(DeckController, TenThousandSeededDrawsConserveTheCards)
{
    Platform::Random::Shared().Seed(20261231);
    auto& random = Platform::Random::Shared();
    int draws = 0;
    int shortDraws = 0;
    while (draws < 10000) {
        const auto generated = GeneratedDeck();
        const auto expected = AsMap(generated);
        PardavelDeckTypeController deck(Minimum(2), nullptr);
        for (const auto& c : generated) deck.AddCard(c);
        std::vector<PolicyCardModel> enacted;
        for (int round = 0; round < 40 && draws < 10000; ++round) {
            deck.ShuffleIfNeeded();
            const bool chaos = random.Range(0, 6) == 0;
            auto hand = deck.DrawCards(chaos ? 1 : 3);
            draws += static_cast<int>(hand.size());
            if (hand.size() < (chaos ? 1u : 3u)) ++shortDraws;
            ASSERT_EQ(Holdings(deck.GetDeckInfo()), expected) << "after a draw, round " << round;
            if (hand.empty()) break;
            if (chaos) {
                enacted.push_back(hand[0]);
            } else if (random.Range(0, 5) == 0) {
                // Veto: every drawn card but the enacted ones goes to the bin.
                auto drawn = deck.GetDeckInfo().drewCards;
                for (const auto& c : drawn)
                    if (!ContainsCardWithId(enacted, c.Id)) deck.DiscardCard(c);
            } else {
                for (size_t i = 0; i + 1 < hand.size(); ++i) deck.DiscardCard(hand[i]);
                enacted.push_back(hand.back());
            }
            ASSERT_EQ(Holdings(deck.GetDeckInfo()), expected) << "after the discards, round " << round;
            for (const auto& c : enacted) ASSERT_TRUE(ContainsCardWithId(deck.GetDeckInfo().drewCards, c.Id));
        }
    }
    EXPECT_GE(draws, 10000);
    EXPECT_GT(shortDraws, 0) << "the run reaches the short-pile case";
}

// Two clients take over the host's deck at each sync and then draw the same cards as the host.
TEST(DeckController, ClientsThatTakeOverTheHostsDeckDrawIdenticalCards)
{
    Platform::Random::Shared().Seed(7);
    GameStateDataManager hostState, clientAState, clientBState;
    DeckModel hostModel, clientAModel, clientBModel;
    PardavelDeckTypeController host(Minimum(2), nullptr, hostModel, &hostState);
    PardavelDeckTypeController clientA(Minimum(2), nullptr, clientAModel, &clientAState);
    PardavelDeckTypeController clientB(Minimum(2), nullptr, clientBModel, &clientBState);
    int clientAUpdates = 0;
    clientAModel.UpdateUi = [&] { ++clientAUpdates; };

    // Each client generated its own deck; the start command carries the host's.
    for (const auto& c : GeneratedDeck()) host.AddCard(c);
    for (const auto& c : GeneratedDeck()) clientA.AddCard(c);
    for (const auto& c : GeneratedDeck()) clientB.AddCard(c);
    clientA.SetDeckModel(hostModel);
    clientB.SetDeckModel(hostModel);

    int syncs = 0;
    for (int round = 0; round < 200; ++round) {
        if (host.ShuffleIfNeeded()) {
            // The shuffle command: the host's exported deck, imported without shuffling.
            const std::string text = hostState.ExportData("DkMd");
            const auto callsBefore = Platform::Random::Shared().CallCount();
            ASSERT_TRUE(clientAState.ImportData("DkMd", text));
            ASSERT_TRUE(clientBState.ImportData("DkMd", text));
            EXPECT_EQ(Platform::Random::Shared().CallCount(), callsBefore) << "clients never shuffle";
            ++syncs;
        }
        auto h = host.DrawCards(3);
        auto a = clientA.DrawCards(3);
        auto b = clientB.DrawCards(3);
        ASSERT_EQ(Ids(h), Ids(a)) << "round " << round;
        ASSERT_EQ(Ids(h), Ids(b)) << "round " << round;
        ASSERT_EQ(h.size(), 3u);
        // Every client discards the same two and keeps the third in hand for the board; the
        // enacted card returns to the bin here so the deck keeps cycling.
        for (auto* deck : {&host, &clientA, &clientB})
            for (const auto& c : h) deck->DiscardCard(c);
    }
    EXPECT_GT(syncs, 10);
    EXPECT_GT(clientAUpdates, 0) << "the client's own UpdateUi survives the imports";
    EXPECT_EQ(BoardGame::Command::EncodeValue(hostModel.storageCards), BoardGame::Command::EncodeValue(clientBModel.storageCards));
}

TEST(DeckController, BuiltFromTheConfigurationOnTheGameModelsDeck)
{
    GameStateDataManager state;
    DeckModel model;
    state.Register(&model);
    DeckConfig config;
    config.deckTypeConfig.minimumDeckSizeToShuffle = 4;
    {
        auto deck = GetDeckController(config, model, &state);
        EXPECT_EQ(&deck->GetDeckInfo(), &model);
        EXPECT_EQ(deck->GetDeckTypeConfig().minimumDeckSizeToShuffle, 4);
    }
    EXPECT_EQ(state.Find("DkMd"), &model) << "a model registered by its owner stays registered";
    {
        PardavelDeckTypeController own(Minimum(2), nullptr, &state);
        EXPECT_EQ(state.Find("DkMd"), &model) << "the first model under the id is kept";
    }
}
