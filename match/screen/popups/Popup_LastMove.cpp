/*
 * Lets a leaving player choose a last-move card, and plays the throw and the reveal of such cards
 * on the table. The popup lists the cards and sends the choice through the stop-timer callback.
 * The controller works in two stages: ThrowCardsFrontPlayer creates the cards and starts
 * ThrowRoutine, then ShowRoutine or CheckLastMoveCardsRemainsOnTable enlarges the matching card
 * and drops the others. The stages meet in throwing_ and canShowLastMove, and cards are tracked by
 * raw pointers paired with life tokens, because tweens destroy them later.
 */
#include "match/screen/popups/Popup_LastMove.h"

#include "match/screen/PresenterUtility.h"
#include "match/screen/popups/PopupsStaticTexts.h"
#include "platform/ui/TweenRunner.h"

namespace BoardGame::Kovra::Screen {

using Platform::Ui::TweenRunner;
using T = PopupsStaticTexts;

Popup_LastMove::Popup_LastMove(std::string name) : MatchPopup(std::move(name)) {
    header_ = &ContentRoot().Add<Platform::Ui::Text>("Header");
    cardsParent_ = &ContentRoot().Add("Cards");
}

void Popup_LastMove::Setup(int exitPlayerId, const std::vector<Logic::LastMoveStruct>& moves,
                           const std::string& backTexture, StopTimer stopTimer, bool canSelect, float /*time: unused*/,
                           const std::string& showCardBackSpine, const std::string& showCardSpine) {
    stopTimer_ = std::move(stopTimer);
    // The same popup serves the chooser and those who wait; only the prompt and the canSelect flag
    // given to the cards differ.
    header_->SetText(canSelect ? T::LastMoveCardChoosePrompt
                               : T::Format(T::LastMoveCardChoosingInProgress, PlayerNumber(exitPlayerId)));
    for (size_t i = 0; i < moves.size(); ++i) {
        auto& card = cardsParent_->Add<LastMovePresenter>("Card_" + std::to_string(i));
        card.Setup(moves[i], backTexture, [this](int move) { SetLastMove(move); }, canSelect, showCardBackSpine,
                   showCardSpine);
        cards_.push_back(&card);
    }
    SetMaxScale();
    SetActive(true);
}

void Popup_LastMove::SetLastMove(int lastMove) {
    // All cards are disabled before the callback runs, so a second card cannot be pressed while
    // the first choice is handled.
    for (auto* c : cards_) c->SetButtonInteractable(false);
    if (stopTimer_) stopTimer_(std::any(lastMove), true);
}

void Popup_LastMove::ShowCard(int exitPlayerId, const Logic::LastMoveStruct& chosen, const std::string& showCardSpine,
                              std::function<void()> doneAction) {
    header_->SetText(T::Format(T::LastMoveCardWasChosen, PlayerNumber(exitPlayerId)));
    auto& card = cardsParent_->Add<LastMovePresenter>("Chosen");
    card.ShowCard(chosen, showCardSpine);
    cards_.push_back(&card);
    SetMaxScale();
    SetActive(true);
    // The caller's step goes along with the delayed close, so the card is given 10 seconds on
    // screen first.
    Close(std::move(doneAction), ShowCardSeconds);
}

LastMoveCardPresenterController::LastMoveCardPresenterController(std::string name) : Widget(std::move(name)) {}

LastMoveCardPresenterController::~LastMoveCardPresenterController() {
    // Both routines use this object's members after each wait, so they must stop before it goes.
    // The cast gives the same owner pointer that StartRoutine received.
    Platform::StopAllRoutines(static_cast<const LastMoveCardPresenterController*>(this));
}

// Counts by token, not by list size: pointers of destroyed cards stay in currentLastMoveCards
// until the next throw.
size_t LastMoveCardPresenterController::CardsOnTable() const {
    size_t n = 0;
    for (const auto& l : lives_) n += !l.expired();
    return n;
}

void LastMoveCardPresenterController::ThrowCardsFrontPlayer(const LastMoveCardPresenterModel& model) {
    canShowLastMove = false;
    throwing_ = true;
    // The two lists are filled and read by the same index, so they must be cleared and extended
    // together. Clearing only forgets the cards; it does not destroy their widgets.
    currentLastMoveCards.clear();
    lives_.clear();
    auto& parent = model.transformSide.transform ? *model.transformSide.transform : static_cast<Widget&>(*this);
    auto& random = MatchPopup::VisualRandom();
    std::vector<std::pair<LastMovePresenter*, Platform::Ui::Vector2>> thrown;
    for (size_t i = 0; i < model.avaliableLastMoves.size(); ++i) {
        auto& card = parent.Add<LastMovePresenter>("LastMoveCard_" + std::to_string(i));
        card.SetActive(false);
        auto& r = card.Rect();
        // Each card starts hidden, small and 1500 units above its anchor, with a random turn;
        // ThrowRoutine shows it and moves it to the target picked below. The scatter makes the
        // pile look thrown.
        r.anchoredPosition = {0, 1500};
        r.pivot = PresenterUtility::GetPlayerFrontPivot(model.transformSide.side, 2.375f);
        r.anchorMin = r.anchorMax = {0.5f, 0.5f};
        r.sizeDelta = {50, 50};
        card.skeletonGraphic.Rect().localScale = {0.2f, 0.2f, 1};
        card.skeletonGraphic.Rect().localEulerAngles = {0, 0, static_cast<float>(random.Range(0, 360))};
        Platform::Ui::Vector2 target{static_cast<float>(random.Range(-15, 15)), static_cast<float>(random.Range(-19, 20))};
        card.Setup(model.avaliableLastMoves[i], model.backTexture, nullptr, model.canSelect, model.showCardBackSpine,
                   model.showCardSpine);
        currentLastMoveCards.push_back(&card);
        lives_.push_back(card.LifeToken());
        thrown.emplace_back(&card, target);
    }
    Platform::StartRoutine(static_cast<const LastMoveCardPresenterController*>(this), ThrowRoutine(std::move(thrown)));
}

Platform::Routine LastMoveCardPresenterController::ThrowRoutine(
    std::vector<std::pair<LastMovePresenter*, Platform::Ui::Vector2>> cards) {
    for (size_t i = 0; i < cards.size(); ++i) {
        co_await Platform::WaitForSeconds(ThrowInterval);
        // A card may have been destroyed during the wait, so its token is checked before the
        // pointer is used.
        if (lives_[i].expired()) continue;
        cards[i].first->Show();
        TweenRunner::Main().Move(*cards[i].first, cards[i].second, ThrowSeconds)->SetEase(Platform::Ui::Ease::InOutQuint);
    }
    // Leaves time for the last card's flight and a pause. With three cards the whole throw takes 3
    // x 0.17 + 0.7 + 3 = 4.21 seconds.
    co_await Platform::WaitForSeconds(ThrowSeconds + SettleSeconds);
    throwing_ = false;
    // An empty throw ends with nothing to show, but throwing_ is cleared all the same, which
    // releases a waiting ShowRoutine.
    canShowLastMove = !cards.empty();
}

void LastMoveCardPresenterController::ShowSelectedLastMoveCardToOthers(const Logic::LastMoveStruct& chosen,
                                                                       const std::string& showAnimation,
                                                                       std::function<void()> doneAction) {
    Platform::StartRoutine(static_cast<const LastMoveCardPresenterController*>(this),
                           ShowRoutine(chosen, showAnimation, std::move(doneAction)));
}

// Grows, centres and straightens the card at once, starts its animation when the growth ends, then
// shrinks and destroys it. The stay counts from the end of the move: with stay 9 the card is gone
// after 0.7 + 9 + 0.3 = 10 seconds.
void LastMoveCardPresenterController::Present(LastMovePresenter& card, float scale, const std::string& animation,
                                              double stay, std::function<void()> after) {
    auto& tweens = TweenRunner::Main();
    auto grow = tweens.Scale(card, {scale, scale, 1}, 0.7);
    grow->OnComplete([&card, animation] { card.SetAnimation(animation); });
    tweens.To<Platform::Ui::Vector2>([&card] { return card.Rect().pivot; },
                                      [&card](Platform::Ui::Vector2 v) { card.Rect().pivot = v; }, {0.5f, 0.5f}, 0.35);
    tweens.Rotate(card.skeletonGraphic, {0, 0, 0}, 0.7);
    auto move = tweens.Move(card, {0, 0}, 0.7);
    move->OnComplete([this, &card, stay, after] {
        auto shrink = TweenRunner::Main().Scale(card, {0, 0, 1}, 0.3);
        shrink->SetDelay(stay);
        shrink->OnComplete([this, &card, after] {
            // The card is destroyed first and must not be touched after this; the flag is lowered
            // before the callbacks so that they see the table as finished.
            if (auto* parent = card.Parent()) parent->DestroyChild(card);
            canShowLastMove = false;
            if (after) after();
            if (resetAvailablePlayers_) resetAvailablePlayers_();
        });
    });
}

void LastMoveCardPresenterController::Drop(LastMovePresenter& card, double delay) {
    auto shrink = TweenRunner::Main().Scale(card, {0, 0, 1}, 0.5);
    shrink->SetDelay(delay);
    shrink->OnComplete([&card] {
        if (auto* parent = card.Parent()) parent->DestroyChild(card);
    });
}

// The parameters are taken by value because the routine outlives the call that started it.
Platform::Routine LastMoveCardPresenterController::ShowRoutine(Logic::LastMoveStruct chosen, std::string animation,
                                                               std::function<void()> done) {
    // A client whose last-move step came late threw nothing: it must not wait for ever.
    co_await Platform::WaitUntil([this] { return canShowLastMove || !throwing_; });
    if (CardsOnTable() == 0) {
        canShowLastMove = false;
        if (done) done();
        co_return;
    }
    bool matched = false;
    for (size_t i = 0; i < currentLastMoveCards.size(); ++i) {
        if (lives_[i].expired()) continue;
        auto& card = *currentLastMoveCards[i];
        // Only the first card with the chosen move is presented; a duplicate is dropped like the
        // rest. The done step then belongs to Present and runs when that card is gone.
        if (!matched && card.GetLastMove() == chosen.lastMove) {
            matched = true;
            Present(card, 12, animation, 9, done);
        } else {
            Drop(card, 0.1);
        }
        co_await Platform::WaitForSeconds(0.1);
    }
    // Without a match no card will call the done step, so it runs here and the caller is not left
    // waiting.
    if (!matched && done) done();
}

// Unlike ShowRoutine this does not wait: before a throw has settled, or after a reveal has ended,
// it does nothing. The matching card is shown smaller and for a shorter time, 0.7 + 3 + 0.3 = 4
// seconds, with no done step.
void LastMoveCardPresenterController::CheckLastMoveCardsRemainsOnTable(int lastMove) {
    if (!canShowLastMove) return;
    if (CardsOnTable() == 0) {
        canShowLastMove = false;
        return;
    }
    bool matched = false;
    for (size_t i = 0; i < currentLastMoveCards.size(); ++i) {
        if (lives_[i].expired()) continue;
        auto& card = *currentLastMoveCards[i];
        if (!matched && card.GetLastMove() == lastMove) {
            matched = true;
            Present(card, 9, "Ro", 3, nullptr);
        } else {
            Drop(card, 0);
        }
    }
}

}  // namespace BoardGame::Kovra::Screen
