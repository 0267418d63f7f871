#pragma once
// The last-move cards of a leaving player: the chooser picks one in a popup; the others see
// the cards thrown on the table in front of that seat, and then the chosen one shown.
//
//   Popup_LastMove/Content/Header, Content/Cards/Card_<i>
#include <functional>
#include <string>
#include <vector>

#include "match/rules/LastMoveConfig.h"
#include "match/screen/LastMovePresenter.h"
#include "match/screen/PlayerInfoPresenter.h"
#include "match/screen/popups/MatchPopup.h"

namespace BoardGame::Kovra::Screen {

class Popup_LastMove : public MatchPopup {
public:
    static constexpr double ShowCardSeconds = 10;

    explicit Popup_LastMove(std::string name = "Popup_LastMove");

    void Setup(int exitPlayerId, const std::vector<Logic::LastMoveStruct>& moves, const std::string& backTexture,
               StopTimer stopTimer, bool canSelect, float time, const std::string& showCardBackSpine,
               const std::string& showCardSpine);
    void SetLastMove(int lastMove);
    void ShowCard(int exitPlayerId, const Logic::LastMoveStruct& chosen, const std::string& showCardSpine,
                  std::function<void()> doneAction);
    void UpdateHeader(const std::string& text) { header_->SetText(text); }

    Platform::Ui::Text& headerText() const { return *header_; }
    const std::vector<LastMovePresenter*>& lastMoveCardPresenter() const { return cards_; }

private:
    Platform::Ui::Text* header_;
    Platform::Ui::Widget* cardsParent_;
    std::vector<LastMovePresenter*> cards_;
    StopTimer stopTimer_;
};

struct LastMoveCardPresenterModel {
    int targetPlayerId = -1;
    PlayerTransformSide transformSide;
    std::vector<Logic::LastMoveStruct> avaliableLastMoves;
    std::string backTexture;
    bool canSelect = false;
    std::string showCardBackSpine;
    std::string showCardSpine;
};

// The cards thrown on the table in front of the leaving seat.
class LastMoveCardPresenterController : public Platform::Ui::Widget {
public:
    static constexpr double ThrowInterval = 0.17;
    static constexpr double ThrowSeconds = 0.7;
    static constexpr double SettleSeconds = 3;

    explicit LastMoveCardPresenterController(std::string name = "LastMoveCardPresenterController");
    ~LastMoveCardPresenterController() override;

    void Setup(std::function<void()> resetAvailablePlayers) { resetAvailablePlayers_ = std::move(resetAvailablePlayers); }
    // Cards go under the model's seat marker, or under this widget without one.
    void ThrowCardsFrontPlayer(const LastMoveCardPresenterModel& model);
    // Waits for the throw to settle (never longer), then shows the chosen card; with no card
    // on the table the done step runs at once.
    void ShowSelectedLastMoveCardToOthers(const Logic::LastMoveStruct& chosen, const std::string& showAnimation,
                                          std::function<void()> doneAction);
    void CheckLastMoveCardsRemainsOnTable(int lastMove);

    bool canShowLastMove = false;
    size_t CardsOnTable() const;

private:
    Platform::Routine ThrowRoutine(std::vector<std::pair<LastMovePresenter*, Platform::Ui::Vector2>> cards);
    Platform::Routine ShowRoutine(Logic::LastMoveStruct chosen, std::string animation, std::function<void()> done);
    void Present(LastMovePresenter& card, float scale, const std::string& animation, double stay,
                 std::function<void()> after);
    void Drop(LastMovePresenter& card, double delay);

    std::vector<std::weak_ptr<void>> lives_;
    std::vector<LastMovePresenter*> currentLastMoveCards;
    std::function<void()> resetAvailablePlayers_;
    bool throwing_ = false;
};

}  // namespace BoardGame::Kovra::Screen
