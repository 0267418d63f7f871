/*
 * Sets out widgets that watch engine objects through raw pointers they do not own, beside raw
 * pointers to the children they create. The deck view and the two controllers implement
 * IGameStateUpdater, so one UpdateState call redraws each from its model. The chaos controller
 * talks to its display through BaseChaosTrackerPresenter and so does not care whether steps are
 * lit in a row or one marker moves. Setup connects a widget to its model and comes before its
 * other calls.
 */
#pragma once
// The policy-card table: the draw and discard piles with their three moving cards, the chaos
// tracker, the government counter. Each registers with the game-state manager so that a
// restore redraws it.
//
//   DeckPresenter/Discarded, DeckPresenter/Storage, DeckPresenter/Card_1..3, DeckPresenter/Bin, DeckPresenter/Pile
#include <memory>
#include <string>
#include <vector>

#include "match/engine/GameStateDataManager.h"
#include "match/engine/PolicyStateModels.h"
#include "match/rules/GameChaosController.h"
#include "match/screen/BadgePresenters.h"
#include "match/screen/BoardPresenter.h"
#include "platform/ui/Text.h"

namespace BoardGame::Kovra::Screen {

// Just a pointer to it is kept here, so the full type is needed only in the .cpp.
class PlayerInfoPresenterController;

// The screen side of the deck model: what a deck view shows and how it moves its cards.
class DeckPresentation : public Platform::Ui::Widget, public Logic::IGameStateUpdater {
public:
    using Widget::Widget;
    virtual void SetDeckModel(Logic::DeckModel* deckModel) = 0;
    // UpdateState forwards here, so a restored game state is shown by the same path as a change in
    // the deck.
    virtual void UpdateUiTexts() = 0;
    void UpdateState() override { UpdateUiTexts(); }
};

class DeckPresenter : public DeckPresentation {
public:
    explicit DeckPresenter(std::string name = "DeckPresenter");
    ~DeckPresenter() override;

    // Any argument may be null: without seats or boards the moves aim at the origin, without a
    // deck the texts stay as they are, and without a state manager nothing is registered. The deck
    // and the state manager must outlive the presenter, as its destructor calls on them.
    void Setup(Logic::DeckModel* deckModel, const PlayerInfoPresenterController* seatTable,
               const BoardPresenterController* boards, Logic::IGameStateDataManager* stateManager);
    void SetDeckModel(Logic::DeckModel* deckModel) override;
    void UpdateUiTexts() override;

    void MoveCardsToPresident();
    void MoveCardsToChancellor();
    // Only the first entry is looked at, to choose the board; an empty list sends the card to the
    // origin.
    void MoveCardsBack(const std::vector<Logic::PolicyCardModel>& enactedPolicies);
    void MoveChancellorCardsToBin();
    void ResetCards();

    // Added to a seat's anchored position, so a seat at (100, 20) receives cards at (100, 80) by
    // default.
    Platform::Ui::Vector2 cardsOffset{0, 60};
    Platform::Ui::Text& discardedText() const { return *discarded_; }
    Platform::Ui::Text& storageText() const { return *storage_; }
    // Takes 1 to 3, matching the widget names, so 1 returns cards_[0]. The index is not checked.
    Platform::Ui::Widget& movingObject(int i) const { return *cards_[static_cast<size_t>(i - 1)]; }
    Platform::Ui::Widget& binLocation() const { return *bin_; }
    Platform::Ui::Widget& PolicyLocation() const { return *pile_; }

private:
    void Open();
    void CloseCards();
    Platform::Ui::Vector2 SeatPosition(bool president) const;

    // The constructor sets the child pointers, so the accessors dereference them without a test.
    Platform::Ui::Text* discarded_;
    Platform::Ui::Text* storage_;
    // The index decides a card's fate: 0 is dropped on the way to the chancellor, 1 when the cards
    // go back, and 2 is the one that can reach a board.
    Platform::Ui::Widget* cards_[3];
    Platform::Ui::Widget* bin_;
    Platform::Ui::Widget* pile_;
    Logic::DeckModel* deck_ = nullptr;
    const PlayerInfoPresenterController* seats_ = nullptr;
    const BoardPresenterController* boards_ = nullptr;
    Logic::IGameStateDataManager* stateManager_ = nullptr;
};

class BaseChaosTrackerPresenter : public Platform::Ui::Widget {
public:
    using Widget::Widget;
    // Builds the child widgets for the given number of steps; calling it again discards the
    // earlier ones.
    virtual void Setup(int size) = 0;
    virtual void ResetChaosTracker() = 0;
    virtual void UpdateTrackers(int current) = 0;
};

// One tracker per step: the first of UI type 0, the others of type 1; all but the last show an arrow.
class DynamicSizeChaosTrackerPresenter : public BaseChaosTrackerPresenter {
public:
    using BaseChaosTrackerPresenter::BaseChaosTrackerPresenter;
    void Setup(int size) override;
    void ResetChaosTracker() override;
    // Trackers past the last are clamped.
    void UpdateTrackers(int current) override;
    // The pointers are good until the next Setup, which destroys the widgets behind them.
    const std::vector<TrackerPresenter*>& Trackers() const { return trackers_; }

private:
    std::vector<TrackerPresenter*> trackers_;
};

// One marker moved from slot to slot.
class StaticSizeChaosTrackerPresenter : public BaseChaosTrackerPresenter {
public:
    using BaseChaosTrackerPresenter::BaseChaosTrackerPresenter;
    void Setup(int size) override;
    void ResetChaosTracker() override { UpdateTrackers(0); }
    void UpdateTrackers(int current) override;
    int Slot() const { return slot_; }

private:
    std::vector<Platform::Ui::Widget*> slotTransforms_;
    // While set, it is a child of slotTransforms_[slot_], so the two change together; null means
    // Setup has not run.
    Platform::Ui::Widget* tracker_ = nullptr;
    int slot_ = 0;
};

class ChaosTrackerPresenterController : public Platform::Ui::Widget, public Logic::IGameStateUpdater {
public:
    // The kind of tracker is settled here for the life of the controller: true lights one tracker
    // per step, false moves a single marker.
    explicit ChaosTrackerPresenterController(std::string name = "ChaosTrackerPresenterController", bool dynamic = true);
    ~ChaosTrackerPresenterController() override;
    // A null chaos controller ends the call early, with no trackers built and no registration
    // made.
    void Setup(Logic::IGameChaosController* chaos, Logic::IGameStateDataManager* stateManager);
    void UpdateState() override;
    BaseChaosTrackerPresenter& Tracker() const { return *tracker_; }

private:
    void Show(const Logic::GameChaosModel& model);
    BaseChaosTrackerPresenter* tracker_;
    Logic::IGameChaosController* chaos_ = nullptr;
    Logic::IGameStateDataManager* stateManager_ = nullptr;
    // Zero stands for no registration, and the destructor then skips the unregister call.
    int handle_ = 0;
};

class ElectionRoundCounterPresenter : public Platform::Ui::Widget, public Logic::IGameStateUpdater {
public:
    // The number is appended straight after this text, with no separator.
    static inline const std::string Prefix = " دولت";
    explicit ElectionRoundCounterPresenter(std::string name = "ElectionRoundCounterPresenter");
    ~ElectionRoundCounterPresenter() override;
    void Setup(Logic::ElectionRoundCounterModel* model, Logic::IGameStateDataManager* stateManager);
    // Also runs on each increment of the model, so the text has one place where it is built.
    void UpdateState() override;
    Platform::Ui::Text& roundCounterText() const { return *text_; }

private:
    Platform::Ui::Text* text_;
    Logic::ElectionRoundCounterModel* model_ = nullptr;
    Logic::IGameStateDataManager* stateManager_ = nullptr;
    int handle_ = 0;
};

}  // namespace BoardGame::Kovra::Screen
