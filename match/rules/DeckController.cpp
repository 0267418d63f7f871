/*
 * Runs the policy card pile on a DeckModel with three lists: cards to draw, cards drawn and cards
 * discarded. The back of storageCards is the top of the pile; adding, drawing, peeking and
 * reshuffling all rely on this. Cards move from the pile to the drawn list and then to the
 * discards, until ShuffleDeck puts the discards back under the pile. Drawing never reshuffles by
 * itself, so a caller that wants a refill calls ShuffleIfNeeded at the right moment. The model is
 * either borrowed or owned, depending on the constructor.
 */
#include "match/rules/DeckController.h"

#include <algorithm>

#include "match/engine/GameStateDataManager.h"
#include "match/rules/PolicyGameStateModels.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"

namespace BoardGame::Logic {

using Platform::Debug;

namespace {
constexpr const char* kTag = "[PardavelDeckTypeController]: ";
}

std::string CardsToJsonText(const std::vector<PolicyCardModel>& cards)
{
    return Command::EncodeValue(cards).dump();
}

// Shuffles a copy of the discards and leaves the model unchanged; ShuffleDeck does the merging and
// clearing.
std::vector<PolicyCardModel> PardavelDeckShuffleHandler::ShuffleCards(const DeckModel& deckModel)
{
    std::vector<PolicyCardModel> cards = deckModel.discardedCards;
    auto& random = Platform::Random::Shared();
    const int repeats = random.Range(1, 10);
    for (int r = 0; r < repeats; ++r) {
        // One pass is a full Fisher-Yates shuffle. With three cards, slot 2 swaps with one of
        // slots 0 to 2, then slot 1 with slot 0 or 1. Lists of zero or one card skip the loop.
        for (size_t i = cards.size(); i > 1; --i) {
            const size_t j = static_cast<size_t>(random.Index(i));  // 0 .. i-1 inclusive
            std::swap(cards[i - 1], cards[j]);
        }
    }
    return cards;
}

// The model is borrowed and must outlive the controller, as must the manager when there is one.
PardavelDeckTypeController::PardavelDeckTypeController(DeckTypeConfig config,
                                                       std::shared_ptr<IDeckShuffleHandler> shuffleHandler,
                                                       DeckModel& deckModel, IGameStateDataManager* manager)
    : _deckModel(&deckModel), _deckShuffleHandler(std::move(shuffleHandler)), _deckTypeConfig(std::move(config)),
      manager_(manager)
{
    // The standard handler replaces a null one, so ShuffleDeck can call it without a test.
    if (!_deckShuffleHandler) _deckShuffleHandler = std::make_shared<PardavelDeckShuffleHandler>();
    if (manager_) {
        auto* concrete = dynamic_cast<GameStateDataManager*>(manager_);
        // A model that is already registered is left to whoever registered it. If the manager is
        // of another class, the cast gives null and the model is registered here.
        const bool already = concrete && concrete->Find(_deckModel->GetId()) == _deckModel;
        if (!already) {
            manager_->Register(_deckModel);
            registered_ = true;
        }
    }
}

// Creates and owns its model. The pointer is taken from ownModel_, so that member must stay
// declared before _deckModel, because members are initialised in declaration order.
PardavelDeckTypeController::PardavelDeckTypeController(DeckTypeConfig config,
                                                       std::shared_ptr<IDeckShuffleHandler> shuffleHandler,
                                                       IGameStateDataManager* manager)
    : ownModel_(std::make_unique<DeckModel>()), _deckModel(ownModel_.get()),
      _deckShuffleHandler(std::move(shuffleHandler)), _deckTypeConfig(std::move(config)), manager_(manager)
{
    if (!_deckShuffleHandler) _deckShuffleHandler = std::make_shared<PardavelDeckShuffleHandler>();
    if (manager_) {
        manager_->Register(_deckModel);
        registered_ = true;
    }
}

PardavelDeckTypeController::~PardavelDeckTypeController()
{
    // Undoes only a registration made by this controller. The body runs before the members are
    // destroyed, so an owned model still exists at this point.
    if (manager_ && registered_) manager_->UnRegister(_deckModel);
}

void PardavelDeckTypeController::NotifyUi() const
{
    // The callback is optional.
    if (_deckModel->UpdateUi) _deckModel->UpdateUi();
}

void PardavelDeckTypeController::AddCard(const PolicyCardModel& card)
{
    // The new card lands on top and is the next one to be drawn.
    _deckModel->storageCards.push_back(card);
    NotifyUi();
}

std::optional<PolicyCardModel> PardavelDeckTypeController::DrawCard()
{
    auto& storage = _deckModel->storageCards;
    while (!storage.empty()) {
        // Copied by value because the removal on the next line would leave a reference into the
        // list dangling.
        PolicyCardModel card = storage.back();
        RemoveCardsWithId(storage, card.Id);
        // A stale copy of a card already in hand is dropped; the next card is taken.
        if (ContainsCardWithId(_deckModel->drewCards, card.Id)) continue;
        _deckModel->drewCards.push_back(card);
        NotifyUi();
        return card;
    }
    // Also reached when the pile held nothing but stale copies, so a pile that was not empty can
    // still yield no card.
    Debug::LogError(std::string(kTag) + "draw from an empty pile; no card drawn");
    return std::nullopt;
}

void PardavelDeckTypeController::DiscardCard(const PolicyCardModel& card)
{
    // The card is taken out of the pile and the drawn list before it is added to the discards, so
    // that its id does not stay in two places. The test below prevents a second entry for the same
    // id.
    RemoveCardsWithId(_deckModel->storageCards, card.Id);
    RemoveCardsWithId(_deckModel->drewCards, card.Id);
    if (ContainsCardWithId(_deckModel->discardedCards, card.Id)) return;
    _deckModel->discardedCards.push_back(card);
    NotifyUi();
}

void PardavelDeckTypeController::SetDeckModel(const DeckModel& deckModel)
{
    // Only the three card lists are taken over; the controller's model keeps its own callback and
    // registration. Passing the controller's own model just refreshes the UI.
    if (&deckModel != _deckModel) {
        _deckModel->storageCards = deckModel.storageCards;
        _deckModel->discardedCards = deckModel.discardedCards;
        _deckModel->drewCards = deckModel.drewCards;
    }
    NotifyUi();
}

bool PardavelDeckTypeController::DoesDeckNeedToShuffle() const
{
    // The limit itself counts as too small: with a minimum of 3, a pile of 3 is reshuffled and a
    // pile of 4 is not.
    return _deckTypeConfig.minimumDeckSizeToShuffle >= static_cast<int>(_deckModel->storageCards.size());
}

// With pile A, B (B on top) and discards shuffled to D, C, the new pile is D, C, A, B, and B is
// still drawn first. Drawn cards stay out of it.
void PardavelDeckTypeController::ShuffleDeck()
{
    Debug::Log(std::string("[PardavelDeckTypeController]: BeforeShuffle ") + CardsToJsonText(_deckModel->storageCards));
    std::vector<PolicyCardModel> shuffled = _deckShuffleHandler->ShuffleCards(*_deckModel);
    Debug::Log(std::string("[PardavelDeckTypeController]: ShuffledCards ") + CardsToJsonText(shuffled));
    // The former discards go under the cards still in the pile, which keep their order on top.
    shuffled.insert(shuffled.end(), _deckModel->storageCards.begin(), _deckModel->storageCards.end());
    _deckModel->storageCards = std::move(shuffled);
    Debug::Log(std::string("[PardavelDeckTypeController]: AfterShuffle ") + CardsToJsonText(_deckModel->storageCards));
    // Cleared only after the handler has read them; left in place, the same cards would be in the
    // pile and the discards at once.
    _deckModel->discardedCards.clear();
}

bool PardavelDeckTypeController::ShuffleIfNeeded()
{
    if (!DoesDeckNeedToShuffle()) return false;
    ShuffleDeck();
    return true;
}

// The first card returned was the top one. Asking for 5 from a pile of 3 gives at most 3 and a
// warning.
std::vector<PolicyCardModel> PardavelDeckTypeController::DrawCards(int count)
{
    std::vector<PolicyCardModel> drawn;
    if (count <= 0) return drawn;
    const size_t available = _deckModel->storageCards.size();
    // The cast is sound because counts of zero or less have already returned.
    if (available < static_cast<size_t>(count))
        Debug::LogWarning(std::string(kTag) + "pile holds " + std::to_string(available) + " cards, " +
                          std::to_string(count) + " asked; drawing what there is");
    for (int i = 0; i < count && !_deckModel->storageCards.empty(); ++i) {
        auto card = DrawCard();
        // DrawCard can use up the rest of the pile on stale copies, so the loop condition alone
        // does not guarantee a card.
        if (!card) break;
        drawn.push_back(*card);
    }
    return drawn;
}

// Walks from the top and skips repeated ids and cards already drawn, the same ones DrawCard passes
// over, so the preview matches the cards and order a following DrawCards would give. The pile is
// not changed. A count of zero or less gives an empty list without a warning.
std::vector<PolicyCardModel> PardavelDeckTypeController::PeekTopCards(int count) const
{
    std::vector<PolicyCardModel> top;
    const auto& storage = _deckModel->storageCards;
    for (auto it = storage.rbegin(); it != storage.rend() && static_cast<int>(top.size()) < count; ++it) {
        if (ContainsCardWithId(top, it->Id) || ContainsCardWithId(_deckModel->drewCards, it->Id)) continue;
        top.push_back(*it);
    }
    if (static_cast<int>(top.size()) < count)
        Debug::LogWarning(std::string(kTag) + "top " + std::to_string(count) + " asked, pile shows " +
                          std::to_string(top.size()));
    return top;
}

std::shared_ptr<IDeckShuffleHandler> GetShuffleHandler(const DeckShuffleConfig& config)
{
    // The type is checked only for the log; the returned handler is the same either way.
    if (config.type != "PardavelDeckShuffleConfig")
        Debug::LogError("[DeckConfig] unknown shuffle type \"" + config.type + "\"; the standard shuffle is used");
    return std::make_shared<PardavelDeckShuffleHandler>();
}

// Builds the controller on a borrowed model, so the caller keeps deckModel alive for as long as
// the controller exists. An unknown deck type is logged and its configuration is still passed on.
std::unique_ptr<PardavelDeckTypeController> GetDeckController(const DeckConfig& config, DeckModel& deckModel,
                                                              IGameStateDataManager* manager)
{
    auto handler = GetShuffleHandler(config.deckShuffleConfig);
    if (config.deckTypeConfig.type != "PardavelDeckTypeConfig")
        Debug::LogError("[DeckConfig] unknown deck type \"" + config.deckTypeConfig.type +
                        "\"; the standard deck is used");
    return std::make_unique<PardavelDeckTypeController>(config.deckTypeConfig, std::move(handler), deckModel, manager);
}

}  // namespace BoardGame::Logic
