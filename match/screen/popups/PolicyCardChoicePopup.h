#pragma once
// What the president's discard and the chancellor's enactment share: the cards of the phase,
// the veto buttons and the confirm rules. The choice leaves through stop-timer without
// stop-now, so it reaches the host when the step's time is over.
//
//   Content/Title, Content/Timer, Content/CardBackground, Content/Cards/Card_<i>,
//   Content/Accept, Content/VetoRequest, Content/Decline
#include <string>
#include <vector>

#include "match/engine/PolicyStateModels.h"
#include "match/screen/CardPresenter.h"
#include "match/screen/PolicyCardUiConfigs.h"
#include "match/screen/popups/MatchPopup.h"

namespace BoardGame::Kovra::Screen {

class PolicyCardChoicePopup : public MatchPopup {
public:
    static inline const std::string VetoTitle = "آﯾﺎ ﺑﺎ درﺧﻮاﺳﺖ وﺗﻮ ﻣﻮاﻓﻘﺖ ﻣﯿﮑﻨﯿﺪ؟";
    static constexpr float ToastSeconds = 3;

    void Setup(const Logic::PolicySelection& selection, const PolicyCardUiConfig& config, StopTimer stopTimer,
               SetTimeOutData setTimeOutData, RemainTime remainTime);

    void OnCardTapped(const Logic::PolicyCardModel& card);
    void OnAccept();
    void OnVetoRequest();
    void OnDecline();
    void CloseByManager() override { ClosePopup(); }

    const Logic::PolicySelection& Selection() const { return selection_; }
    const std::vector<CardPresenter*>& Cards() const { return cards_; }
    Platform::Ui::Text& Title() const { return *title_; }
    Platform::Ui::Text& TimerText() const { return *timer_; }
    Platform::Ui::Widget& CardBackground() const { return *background_; }
    Platform::Ui::Button& AcceptButton() const { return *accept_; }
    Platform::Ui::Button& VetoRequestButton() const { return *vetoRequest_; }
    Platform::Ui::Button& DeclineButton() const { return *decline_; }
    float _selectedScale = 1;

protected:
    explicit PolicyCardChoicePopup(std::string name, bool isPresident);
    // The tapped card goes one way, every other card the other.
    virtual void SortCards(const Logic::PolicyCardModel& tapped) = 0;
    bool isPresident_;
    Logic::PolicySelection selection_;
    std::vector<CardPresenter*> cards_;

private:
    void ClosePopup();
    void PlayConfirm();

    Platform::Ui::Text* title_;
    Platform::Ui::Text* timer_;
    Platform::Ui::Widget* background_;
    Platform::Ui::Widget* cardsParent_;
    Platform::Ui::Button* accept_;
    Platform::Ui::Button* vetoRequest_;
    Platform::Ui::Button* decline_;
    StopTimer stopTimer_;
    SetTimeOutData setTimeOutData_;
    bool answered_ = false;
    bool closed_ = false;
};

class Popup_PresidentDiscardCard : public PolicyCardChoicePopup {
public:
    explicit Popup_PresidentDiscardCard(std::string name = "Popup_PresidentDiscardCard")
        : PolicyCardChoicePopup(std::move(name), true) {}

protected:
    void SortCards(const Logic::PolicyCardModel& tapped) override;
};

class Popup_WaitForChancellorEnactPollicyCard : public PolicyCardChoicePopup {
public:
    explicit Popup_WaitForChancellorEnactPollicyCard(std::string name = "Popup_WaitForChancellorEnactPollicyCard")
        : PolicyCardChoicePopup(std::move(name), false) {}

protected:
    void SortCards(const Logic::PolicyCardModel& tapped) override;
};

}  // namespace BoardGame::Kovra::Screen
