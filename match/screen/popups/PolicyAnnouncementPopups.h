#pragma once
// The policy-card game's smaller popups: the election vote, the party choice, the
// candidate's prompt, the top-three look and the announcements. Player numbers: the special
// election receives the seat number (id + 1) and shows it as given; the others add 1.
#include <functional>
#include <string>
#include <vector>

#include "match/rules/PopupDynamicTextsConfig.h"
#include "match/screen/CardPresenter.h"
#include "match/screen/PlayerInfoPresenter.h"
#include "match/screen/PolicyCardUiConfigs.h"
#include "match/screen/popups/MatchPopup.h"

namespace BoardGame::Kovra::Screen {

//   Content/Yes, Content/No (buttons with Image and Indicator), Content/Confirm
class Popup_WaitForElection : public MatchPopup {
public:
    explicit Popup_WaitForElection(std::string name = "Popup_WaitForElection");
    void Setup(const ElectionCardUiConfig& config, std::function<void(bool)> sendVote, SetTimeOutData setTimeOutData,
               StopTimer stopTimer);
    void SetVote(bool vote);
    void SetVetoCardImage();
    void ClosePopup();
    void CloseByManager() override { ClosePopup(); }
    // Yes until chosen.
    bool vote = true;
    Platform::Ui::Button& YesButton() const { return *yes_; }
    Platform::Ui::Button& NoButton() const { return *no_; }

private:
    Platform::Ui::Button* yes_;
    Platform::Ui::Button* no_;
    ElectionCardUiConfig config_;
    std::function<void(bool)> sendVote_;
    SetTimeOutData setTimeOutData_;
    StopTimer stopTimer_;
    bool closed_ = false;
};

//   Content/Timer, Content/Parties/Party_<i>, Content/Confirm
class Popup_PresidentSelectPlayerPartyGroup : public MatchPopup {
public:
    explicit Popup_PresidentSelectPlayerPartyGroup(std::string name = "Popup_PresidentSelectPlayerPartyGroup");
    void Setup(const PartyUIGroupConfig& config, StopTimer stopTimer, SetTimeOutData setTimeOutData,
               RemainTime remainTime);
    void GroupCardChange(PartyType type);
    void PopupClose();
    void CloseByManager() override { PopupClose(); }
    PartyType chosen = PartyType::NoN;
    const std::vector<PartyGroupCardPresenter*>& Parties() const { return parties_; }

private:
    Platform::Ui::Text* timer_;
    Platform::Ui::Widget* parent_;
    std::vector<PartyGroupCardPresenter*> parties_;
    StopTimer stopTimer_;
    SetTimeOutData setTimeOutData_;
    bool closed_ = false;
};

// A text and an optional image: the announcements share this shape.
//   Content/Text, Content/Image, Content/Button
class PolicyTextPopup : public MatchPopup {
public:
    Platform::Ui::Text& Text() const { return *text_; }
    Platform::Ui::Image& Image() const { return *image_; }
    Platform::Ui::Button& Button() const { return *button_; }

protected:
    explicit PolicyTextPopup(std::string name);
    Platform::Ui::Text* text_;
    Platform::Ui::Image* image_;
    Platform::Ui::Button* button_;
};

class Popup_AnnouncePlayerPartyGroupToPresident : public PolicyTextPopup {
public:
    explicit Popup_AnnouncePlayerPartyGroupToPresident(std::string name = "Popup_AnnouncePlayerPartyGroupToPresident");
    void Setup(const PartyUIGroupConfig& config, int playerId, PartyType type, StopTimer stopTimer);
};

class Popup_AnnouncePlayerPartyGroup : public PolicyTextPopup {
public:
    explicit Popup_AnnouncePlayerPartyGroup(std::string name = "Popup_AnnouncePlayerPartyGroup")
        : PolicyTextPopup(std::move(name)) {}
    // The player number as given (the seat number).
    void Setup(const PartyUIGroupConfig& config, int playerNumber, PartyType type);
};

class Popup_AnnounceSelectedPlayerToOtherPlayer : public PolicyTextPopup {
public:
    explicit Popup_AnnounceSelectedPlayerToOtherPlayer(std::string name = "Popup_AnnounceSelectedPlayerToOtherPlayer")
        : PolicyTextPopup(std::move(name)) {}
    void Setup(int playerId);
};

class Popup_AnnounceSpecialElection : public PolicyTextPopup {
public:
    explicit Popup_AnnounceSpecialElection(std::string name = "Popup_AnnounceSpecialElection")
        : PolicyTextPopup(std::move(name)) {}
    // The seat number as given; 0 stands for no player.
    void Setup(const Logic::PopupDynamicTextsConfig& texts, int playerNumber, bool amISpecialPresident);
    static bool AnySelected(int playerNumber) { return playerNumber != 0; }
};

class Popup_ChancellorCandidate : public PolicyTextPopup {
public:
    explicit Popup_ChancellorCandidate(std::string name = "Popup_ChancellorCandidate");
    // chosenPlayer gives -1 while nobody is chosen.
    void Setup(std::function<int()> chosenPlayer);

private:
    std::function<int()> chosen_;
};

class Popup_InspectTop3CardsPopup : public PolicyTextPopup {
public:
    explicit Popup_InspectTop3CardsPopup(std::string name = "Popup_InspectTop3CardsPopup");
    void Setup(StopTimer stopTimer, const std::vector<std::string>& textures);
    Platform::Ui::Widget& CardsParent() const { return *cards_; }

private:
    Platform::Ui::Widget* cards_;
    StopTimer stopTimer_;
};

//   Content/Seats (the manager creates the two seats here), Content/Text, Content/Result, Content/Image
class Popup_AnnounceElectionResult : public PolicyTextPopup {
public:
    explicit Popup_AnnounceElectionResult(std::string name = "Popup_AnnounceElectionResult");
    // IsElectionsuccessful is true for a failed election.
    void Setup(PlayerInfoPresenter* presidentSeat, PlayerInfoPresenter* chancellorSeat,
               const Logic::PopupDynamicTextsConfig& texts, bool IsElectionsuccessful, int SelectedElectionCount,
               const ElectionCardUiConfig& config);
    Platform::Ui::Widget& GetPlayerInfoPresenterParent() const { return *seats_; }
    Platform::Ui::Text& ResultText() const { return *result_; }

private:
    Platform::Ui::Widget* seats_;
    Platform::Ui::Text* result_;
};

}  // namespace BoardGame::Kovra::Screen
