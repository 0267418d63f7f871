/*
 * Moves the policy cards by tweens and redraws the deck counts, the chaos tracker and the
 * government counter when their models change. Data arrives by two routes: a callback hooked to
 * the model in Setup, and UpdateState, called through the game-state manager, and both end in the
 * same drawing method. Destructors undo these registrations because the callbacks capture this. A
 * round of card moves goes to the president, then to the chancellor, then either back with an
 * enacted card or to the bin, and ResetCards puts the cards on the pile again.
 */
#include "match/screen/PolicyTablePresenters.h"

#include <algorithm>

#include "match/screen/PlayerInfoPresenterController.h"
#include "platform/core/Debug.h"
#include "platform/ui/TweenRunner.h"

namespace BoardGame::Kovra::Screen {

using Platform::Ui::TweenRunner;
using Platform::Ui::Vector2;

// ---- deck ----

DeckPresenter::DeckPresenter(std::string name) : DeckPresentation(std::move(name)) {
    discarded_ = &Add<Platform::Ui::Text>("Discarded");
    storage_ = &Add<Platform::Ui::Text>("Storage");
    // The array counts from 0 and the widget names from 1, so cards_[0] is Card_1.
    for (int i = 0; i < 3; ++i) cards_[i] = &Add("Card_" + std::to_string(i + 1));
    bin_ = &Add("Bin");
    pile_ = &Add("Pile");
}

DeckPresenter::~DeckPresenter() {
    if (stateManager_) stateManager_->UnRegister(static_cast<Logic::IGameStateUpdater*>(this));
    // The callback captures this, so it is cleared before the presenter goes away; the deck model
    // has to be alive at this point.
    if (deck_) deck_->UpdateUi = nullptr;
}

void DeckPresenter::Setup(Logic::DeckModel* deckModel, const PlayerInfoPresenterController* seatTable,
                          const BoardPresenterController* boards, Logic::IGameStateDataManager* stateManager) {
    seats_ = seatTable;
    boards_ = boards;
    SetDeckModel(deckModel);
    stateManager_ = stateManager;
    if (stateManager_) stateManager_->Register(static_cast<Logic::IGameStateUpdater*>(this));
    ResetCards();
}

void DeckPresenter::SetDeckModel(Logic::DeckModel* deckModel) {
    deck_ = deckModel;
    if (deck_) deck_->UpdateUi = [this] { UpdateUiTexts(); };
    // Redraws at once so the counts match the new deck without waiting for its next change. With a
    // null deck the texts keep their last values.
    UpdateUiTexts();
}

void DeckPresenter::UpdateUiTexts() {
    if (!deck_) return;
    discarded_->SetText(std::to_string(deck_->discardedCards.size()));
    storage_->SetText(std::to_string(deck_->storageCards.size()));
}

Vector2 DeckPresenter::SeatPosition(bool president) const {
    // A card move with no such seat goes to the origin.
    const PlayerInfoPresenter* seat = nullptr;
    if (seats_) seat = president ? seats_->GetPresidentSeat() : seats_->GetChancellorCandidateSeat();
    if (!seat) return {0, 0};
    return seat->Rect().anchoredPosition + cardsOffset;
}

// Fans the cards by 10, -10 and 0 degrees about z. The delay of 1 equals the length of the moves
// started beside it, so the fan opens as the first cards land.
void DeckPresenter::Open() {
    auto& t = TweenRunner::Main();
    const float z[3] = {10, -10, 0};
    for (int i = 0; i < 3; ++i) t.Rotate(*cards_[i], {0, 0, z[i]}, 0.1)->SetDelay(1);
}

void DeckPresenter::CloseCards() {
    for (auto* c : cards_) TweenRunner::Main().Rotate(*c, {0, 0, 0}, 0.1);
}

void DeckPresenter::MoveCardsToPresident() {
    const Vector2 target = SeatPosition(true);
    for (int i = 0; i < 3; ++i) TweenRunner::Main().Move(*cards_[i], target, 1)->SetDelay(0.1 * i);
    Open();
}

// The first card goes to the bin and the other two go to the chancellor candidate's seat, the last
// one 0.1 later. CloseCards flattens the fan right away, and the delayed rotation in Open spreads
// it again on arrival.
void DeckPresenter::MoveCardsToChancellor() {
    CloseCards();
    auto& t = TweenRunner::Main();
    t.Move(*cards_[0], bin_->Rect().anchoredPosition, 1);
    const Vector2 target = SeatPosition(false);
    t.Move(*cards_[1], target, 1);
    t.Move(*cards_[2], target, 1)->SetDelay(0.1);
    Open();
}

// The second card is binned and the third flies to the board. It starts at 1.2, after the bin move
// of length 1 is over, lands at 2.0, and the closing turn and scale end at 2.4 with ResetCards.
void DeckPresenter::MoveCardsBack(const std::vector<Logic::PolicyCardModel>& enacted) {
    auto& t = TweenRunner::Main();
    t.Move(*cards_[1], bin_->Rect().anchoredPosition, 1);
    // The origin is the fallback when nothing was enacted, no boards were given, or the board has
    // no enacted slot. Only the first enacted card picks the board, and any type but Fascist goes
    // to the Liberal one.
    Vector2 slot{0, 0};
    if (!enacted.empty() && boards_) {
        const auto* board = enacted.front().LawType != PartyType::Fascist ? boards_->GetLiberalBoard() : boards_->GetFascistBoard();
        if (const auto* last = board ? board->GetLastEnactedSlot() : nullptr) slot = last->Rect().anchoredPosition;
    }
    auto move = t.Move(*cards_[2], slot, 0.8);
    move->SetDelay(1.2);
    move->OnComplete([this] {
        auto& tw = TweenRunner::Main();
        tw.Rotate(*cards_[2], {0, 90, 0}, 0.4);
        // The turn and the scale both last 0.4, so one completion handler is enough for the two.
        tw.Scale(*cards_[2], {0.64f, 0.64f, 1}, 0.4)->OnComplete([this] { ResetCards(); });
    });
}

void DeckPresenter::MoveChancellorCardsToBin() {
    auto& t = TweenRunner::Main();
    t.Move(*cards_[1], bin_->Rect().anchoredPosition, 1);
    t.Move(*cards_[2], bin_->Rect().anchoredPosition, 1)->SetDelay(0.2);
    // This timer can outlast the presenter, so the life token is captured by value and tested
    // before this is used.
    t.DelayedCall(1.1, [life = LifeToken(), this] {
        if (!life.expired()) ResetCards();
    });
}

void DeckPresenter::ResetCards() {
    CloseCards();
    // Undoes the growth to 0.64 that MoveCardsBack gives the third card; the other two are not
    // scaled. Positions are then set directly, without a tween.
    TweenRunner::Main().Scale(*cards_[2], {0.4761128f, 0.4761128f, 1}, 0.1);
    for (auto* c : cards_) c->Rect().anchoredPosition = pile_->Rect().anchoredPosition;
}

// ---- chaos tracker ----

void DynamicSizeChaosTrackerPresenter::Setup(int size) {
    // The list holds raw pointers to these children, so the two are emptied together before
    // rebuilding.
    DestroyChildren();
    trackers_.clear();
    for (int i = 0; i < size; ++i) {
        auto& t = Add<TrackerPresenter>("Tracker_" + std::to_string(i), i == 0 ? 0 : 1);
        t.Setup();
        if (i + 1 < size) t.ShowArrow();
        trackers_.push_back(&t);
    }
}

void DynamicSizeChaosTrackerPresenter::ResetChaosTracker() {
    for (auto* t : trackers_) t->TurnOffTracker();
}

void DynamicSizeChaosTrackerPresenter::UpdateTrackers(int current) {
    // Values outside the row are pulled in: with 3 trackers, 5 lights all three and -1 lights
    // none. Trackers are only switched on here; ResetChaosTracker switches them off.
    const int n = std::clamp(current, 0, static_cast<int>(trackers_.size()));
    for (int i = 0; i < n; ++i) trackers_[static_cast<size_t>(i)]->TurnOnTracker();
}

void StaticSizeChaosTrackerPresenter::Setup(int size) {
    DestroyChildren();
    slotTransforms_.clear();
    // At least one slot is made even for size 0, because the marker is created under slot 0 just
    // below.
    for (int i = 0; i < std::max(size, 1); ++i) slotTransforms_.push_back(&Add("Slot_" + std::to_string(i)));
    tracker_ = &slotTransforms_[0]->Add("Tracker");
    slot_ = 0;
}

void StaticSizeChaosTrackerPresenter::UpdateTrackers(int current) {
    // Before Setup there are no slots, and the clamp below would get an upper bound of -1, under
    // its lower bound.
    if (!tracker_) return;
    // The value is a slot index, so 4 slots turn a 6 into 3.
    const int n = std::clamp(current, 0, static_cast<int>(slotTransforms_.size()) - 1);
    if (n == slot_) return;
    // The marker moves by being made again in its new slot.
    slotTransforms_[static_cast<size_t>(slot_)]->DestroyChild(*tracker_);
    tracker_ = &slotTransforms_[static_cast<size_t>(n)]->Add("Tracker");
    slot_ = n;
}

ChaosTrackerPresenterController::ChaosTrackerPresenterController(std::string name, bool dynamic) : Widget(std::move(name)) {
    if (dynamic)
        tracker_ = &Add<DynamicSizeChaosTrackerPresenter>("Tracker");
    else
        tracker_ = &Add<StaticSizeChaosTrackerPresenter>("Tracker");
}

ChaosTrackerPresenterController::~ChaosTrackerPresenterController() {
    if (chaos_ && handle_) chaos_->UnRegisterChaosChange(handle_);
    if (stateManager_) stateManager_->UnRegister(static_cast<Logic::IGameStateUpdater*>(this));
}

void ChaosTrackerPresenterController::Setup(Logic::IGameChaosController* chaos, Logic::IGameStateDataManager* stateManager) {
    chaos_ = chaos;
    if (!chaos_) return;
    // The trackers are built before the callback is registered, so a change reported from then on
    // has something to draw on.
    tracker_->Setup(chaos_->GetChaosInfo().maxChaosCorruption);
    handle_ = chaos_->RegisterChaosChange([this](const Logic::GameChaosModel& m) { Show(m); });
    stateManager_ = stateManager;
    if (stateManager_) stateManager_->Register(static_cast<Logic::IGameStateUpdater*>(this));
}

void ChaosTrackerPresenterController::Show(const Logic::GameChaosModel& model) {
    // Zero needs the reset path: the dynamic tracker would light nothing for 0 but leave the lit
    // ones on.
    if (model.currentChaos != 0)
        tracker_->UpdateTrackers(model.currentChaos);
    else
        tracker_->ResetChaosTracker();
}

void ChaosTrackerPresenterController::UpdateState() {
    if (chaos_) Show(chaos_->GetChaosInfo());
}

// ---- government counter ----

ElectionRoundCounterPresenter::ElectionRoundCounterPresenter(std::string name) : Widget(std::move(name)) {
    text_ = &Add<Platform::Ui::Text>("roundCounterText");
}

ElectionRoundCounterPresenter::~ElectionRoundCounterPresenter() {
    if (model_ && handle_) model_->UnregisterOnIncrement(handle_);
    if (stateManager_) stateManager_->UnRegister(static_cast<Logic::IGameStateUpdater*>(this));
}

void ElectionRoundCounterPresenter::Setup(Logic::ElectionRoundCounterModel* model, Logic::IGameStateDataManager* stateManager) {
    model_ = model;
    if (model_) handle_ = model_->RegisterOnIncrement([this] { UpdateState(); });
    UpdateState();
    stateManager_ = stateManager;
    if (stateManager_) stateManager_->Register(static_cast<Logic::IGameStateUpdater*>(this));
}

void ElectionRoundCounterPresenter::UpdateState() {
    const int n = model_ ? model_->GetRoundCounter() : 0;
    // A count of 0, or no model, shows an empty text; 3 shows Prefix followed by "3".
    text_->SetText(n == 0 ? std::string() : Prefix + std::to_string(n));
}

}  // namespace BoardGame::Kovra::Screen
