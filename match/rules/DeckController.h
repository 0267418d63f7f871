#pragma once
// The policy deck: draw pile (last card on top), the cards in hand and the discard pile.
// Every client keeps its own copy; only the host shuffles, and the clients take the host's deck
// over. Drawing has no random element, so copies that start equal stay equal.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/engine/PolicyStateModels.h"
#include "match/rules/PolicyCardGameData.h"

namespace BoardGame::Logic {

class IGameStateDataManager;

class IDeckShuffleHandler {
public:
    virtual ~IDeckShuffleHandler() = default;
    // A shuffled copy of the discard pile.
    virtual std::vector<PolicyCardModel> ShuffleCards(const DeckModel& deckModel) = 0;
};

// Fisher-Yates from the back, repeated 1 to 9 times, all on the shared generator.
class PardavelDeckShuffleHandler : public IDeckShuffleHandler {
public:
    std::vector<PolicyCardModel> ShuffleCards(const DeckModel& deckModel) override;
};

class IDeckController {
public:
    virtual ~IDeckController() = default;
    virtual void AddCard(const PolicyCardModel& card) = 0;
    // The top card; none (logged) when the pile is empty.
    virtual std::optional<PolicyCardModel> DrawCard() = 0;
    virtual void DiscardCard(const PolicyCardModel& card) = 0;
    virtual DeckModel& GetDeckInfo() = 0;
    virtual void SetDeckModel(const DeckModel& deckModel) = 0;
    virtual bool DoesDeckNeedToShuffle() const = 0;
    virtual void ShuffleDeck() = 0;
};

class PardavelDeckTypeController : public IDeckController {
public:
    // Works on the given model (the game model's, already backed up); registers it with the
    // manager when one is given and the model is not registered yet.
    PardavelDeckTypeController(DeckTypeConfig config, std::shared_ptr<IDeckShuffleHandler> shuffleHandler,
                               DeckModel& deckModel, IGameStateDataManager* manager = nullptr);
    // Works on a model of its own, registered with the manager when one is given.
    PardavelDeckTypeController(DeckTypeConfig config, std::shared_ptr<IDeckShuffleHandler> shuffleHandler,
                               IGameStateDataManager* manager = nullptr);
    ~PardavelDeckTypeController() override;
    PardavelDeckTypeController(const PardavelDeckTypeController&) = delete;
    PardavelDeckTypeController& operator=(const PardavelDeckTypeController&) = delete;

    void AddCard(const PolicyCardModel& card) override;
    std::optional<PolicyCardModel> DrawCard() override;
    void DiscardCard(const PolicyCardModel& card) override;
    DeckModel& GetDeckInfo() override { return *_deckModel; }
    void SetDeckModel(const DeckModel& deckModel) override;
    bool DoesDeckNeedToShuffle() const override;
    void ShuffleDeck() override;

    // Host side, before a draw of `count` (three cards, the top-three inspection, the chaos
    // card): shuffles when the pile is at or below the minimum. True when it shuffled, so the
    // caller sends the deck to the clients.
    bool ShuffleIfNeeded();
    // Up to `count` cards, in draw order. A pile still short after the host's shuffle gives what
    // it holds on every client alike, and says so in the log.
    std::vector<PolicyCardModel> DrawCards(int count);
    // The top `count` cards (top first) without drawing them; fewer when the pile is shorter.
    std::vector<PolicyCardModel> PeekTopCards(int count) const;

    const DeckTypeConfig& GetDeckTypeConfig() const { return _deckTypeConfig; }

private:
    void NotifyUi() const;

    std::unique_ptr<DeckModel> ownModel_;
    DeckModel* _deckModel;
    std::shared_ptr<IDeckShuffleHandler> _deckShuffleHandler;
    DeckTypeConfig _deckTypeConfig;
    IGameStateDataManager* manager_ = nullptr;
    bool registered_ = false;
};

// The configured handler and controller: shuffle handler first, then the controller on the
// given deck model. Unknown types fall back to the one known kind with an error log.
std::shared_ptr<IDeckShuffleHandler> GetShuffleHandler(const DeckShuffleConfig& config);
std::unique_ptr<PardavelDeckTypeController> GetDeckController(const DeckConfig& config, DeckModel& deckModel,
                                                              IGameStateDataManager* manager = nullptr);

// Card lists as JSON text, for the deck's log lines.
std::string CardsToJsonText(const std::vector<PolicyCardModel>& cards);

}  // namespace BoardGame::Logic
