/*
 * Runs the card choice for president and chancellor, with the veto steps around it. Setup creates
 * one view per card, and a tap splits the cards into selected and discarded through the subclass's
 * SortCards. Accept, veto request and decline end in ClosePopup, which hands selection_ to
 * stopTimer once there is an answer. selection_ is the shared state: taps fill its two lists and
 * the buttons change its veto state.
 */
#include "match/screen/popups/PolicyCardChoicePopup.h"

#include "match/screen/popups/PopupsStaticTexts.h"
#include "platform/core/Debug.h"
#include "ui/AudioManager.h"
#include "ui/ToastController.h"

namespace BoardGame::Kovra::Screen {

using Logic::PolicyCardModel;
using Logic::VetoState;

PolicyCardChoicePopup::PolicyCardChoicePopup(std::string name, bool isPresident)
    : MatchPopup(std::move(name)), isPresident_(isPresident) {
    auto& c = ContentRoot();
    title_ = &c.Add<Platform::Ui::Text>("Title");
    timer_ = &c.Add<Platform::Ui::Text>("Timer");
    background_ = &c.Add("CardBackground");
    cardsParent_ = &c.Add("Cards");
    accept_ = &c.Add<Platform::Ui::Button>("Accept");
    accept_->onClick.AddListener([this] { OnAccept(); });
    vetoRequest_ = &c.Add<Platform::Ui::Button>("VetoRequest");
    vetoRequest_->onClick.AddListener([this] { OnVetoRequest(); });
    vetoRequest_->SetActive(false);
    decline_ = &c.Add<Platform::Ui::Button>("Decline");
    decline_->onClick.AddListener([this] { OnDecline(); });
    decline_->SetActive(false);
}

void PolicyCardChoicePopup::Setup(const Logic::PolicySelection& selection, const PolicyCardUiConfig& config,
                                  StopTimer stopTimer, SetTimeOutData setTimeOutData, RemainTime remainTime) {
    selection_ = selection;
    stopTimer_ = std::move(stopTimer);
    setTimeOutData_ = std::move(setTimeOutData);
    timer_->SetText(std::to_string(remainTime ? remainTime() : 0));
    for (size_t i = 0; i < selection_.allCards.size(); ++i) {
        const auto& card = selection_.allCards[i];
        auto& view = cardsParent_->Add<CardPresenter>("Card_" + std::to_string(i));
        auto look = config.GetLawCardUiStruct(card.LawType);
        // A law type without a look gets an empty texture name; its card is still added and can be
        // tapped.
        view.Setup([this](const PolicyCardModel& c) { OnCardTapped(c); }, nullptr, card,
                   look ? look->cardTexture : std::string());
        // Read only here, so _selectedScale has to be set before Setup to have an effect.
        if (isPresident_) view.Rect().localScale = {_selectedScale, _selectedScale, 1};
        cards_.push_back(&view);
    }
    const auto& veto = selection_.vetoInfo;
    // State None with an active ability offers the request button. Requested shows the decline
    // button and the veto question instead, and a confirmed or declined veto shows neither.
    vetoRequest_->SetActive(veto.isAbilityActive && veto.state == VetoState::None);
    if (veto.state == VetoState::Requested) {
        decline_->SetActive(true);
        title_->SetText(VetoTitle);
        if (isPresident_) background_->SetActive(false);
    }
    SetMaxScale();
    SetActive(true);
    StartPopupTimer(std::move(remainTime), timer_, 1.0);
}

void PolicyCardChoicePopup::OnCardTapped(const PolicyCardModel& card) {
    // Each tap sorts from scratch. Without clearing, a second tap would add every card to the
    // lists again.
    selection_.selectedCards.clear();
    selection_.discardedCards.clear();
    SortCards(card);
    answered_ = true;
    if (setTimeOutData_) setTimeOutData_(std::any(selection_));
}

// The tapped card is the one thrown away: with ids 1, 2, 3 and a tap on 2, discarded holds 2 and
// selected holds 1 and 3. The size checks only log, and the card is added anyway.
void Popup_PresidentDiscardCard::SortCards(const PolicyCardModel& tapped) {
    for (auto* view : cards_) {
        if (view->cardModel.Id == tapped.Id) {
            if (selection_.discardedCards.size() >= 1)
                Platform::Debug::LogError("PresidentUi wants to Discard More than one Card!");
            view->SetIndicatorImage(CardState::Discard);
            selection_.discardedCards.push_back(view->cardModel);
        } else {
            if (selection_.selectedCards.size() >= 2)
                Platform::Debug::LogError("PresidentUi wants to Select More than Two Cards!");
            view->DeactiveSelectIndicator();
            selection_.selectedCards.push_back(view->cardModel);
        }
    }
}

// The reverse of the president's sorting, as the tapped card is the one to enact: with ids 1 and 3
// and a tap on 3, selected holds 3 and discarded holds 1.
void Popup_WaitForChancellorEnactPollicyCard::SortCards(const PolicyCardModel& tapped) {
    if (cards_.size() > 2) Platform::Debug::LogError("Cards given to chancellor are more than two");
    for (auto* view : cards_) {
        if (view->cardModel.Id == tapped.Id) {
            if (selection_.selectedCards.size() >= 1)
                Platform::Debug::LogError("ChancellorUi wants to Select More than One Card!");
            view->SetIndicatorImage(CardState::Approve);
            selection_.selectedCards.push_back(view->cardModel);
        } else {
            if (selection_.discardedCards.size() >= 1)
                Platform::Debug::LogError("ChancellorUi wants to Deselect more than one Card!");
            view->DeactiveSelectIndicator();
            selection_.discardedCards.push_back(view->cardModel);
        }
    }
}

void PolicyCardChoicePopup::PlayConfirm() {
    if (auto audio = AudioManager::Find()) audio->PlaySound(SoundType::Confirmation);
}

void PolicyCardChoicePopup::OnAccept() {
    if (closed_) return;
    // While a veto is requested, Accept means agreeing to it, so no card has to be tapped first.
    if (selection_.vetoInfo.state == VetoState::Requested) {
        if (!isPresident_) PlayConfirm();
        selection_.vetoInfo.state = VetoState::Confirmed;
        answered_ = true;
        if (isPresident_) PlayConfirm();
        ClosePopup();
        return;
    }
    // A tap fills this list for either role: the president's with the tapped card, the
    // chancellor's with the other of two. Empty therefore means no choice yet, and the popup stays
    // open.
    if (selection_.discardedCards.empty()) {
        if (auto toast = ToastController::Find())
            toast->FireToast(PopupsStaticTexts::PresidentDiscardCardToastMessage, ToastSeconds, TriggerPlace::Instantly);
        return;
    }
    PlayConfirm();
    ClosePopup();
}

void PolicyCardChoicePopup::OnVetoRequest() {
    if (closed_) return;
    selection_.vetoInfo.state = VetoState::Requested;
    // A veto request is an answer without any card; unless this is set, ClosePopup would drop the
    // new state.
    answered_ = true;
    ClosePopup();
}

void PolicyCardChoicePopup::OnDecline() {
    if (closed_) return;
    selection_.vetoInfo.state = VetoState::Declined;
    answered_ = true;
    ClosePopup();
}

// A manager close before any answer reports nothing. After a tap that was never accepted,
// answered_ is already true, so the tapped choice is still handed on.
void PolicyCardChoicePopup::ClosePopup() {
    if (closed_) return;
    closed_ = true;
    Platform::Debug::Log("WhyClosedMe:" + Name());
    StopPopupTimer();
    if (answered_ && stopTimer_) stopTimer_(std::any(selection_), false);
    Close(nullptr, ManagerCloseDelay);
}

}  // namespace BoardGame::Kovra::Screen
