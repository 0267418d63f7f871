/*
 * Shows the outcome of a guess or an inquiry for a few seconds and then closes itself. The guess
 * form of Setup fills the text, the seat and the role card, while the inquiry form fills only the
 * text. Both then pick the moderator's animation and end in Show, which starts the closing wait.
 */
#include "match/screen/popups/Popup_GuessRoleResult.h"

#include "match/screen/PlayerInfoPresenterController.h"
#include "match/screen/popups/PopupsStaticTexts.h"

namespace BoardGame::Kovra::Screen {

using T = PopupsStaticTexts;

Popup_GuessRoleResult::Popup_GuessRoleResult(std::string name) : MatchPopup(std::move(name)) {
    auto& c = ContentRoot();
    text_ = &c.Add<Platform::Ui::Text>("Text");
    seats_ = &c.Add("Seat");
    role_ = &c.Add<PublicRolePresenter>("PublicRole");
    moderator_ = &c.Add<Platform::Ui::SkeletonGraphic>("Moderator", "Moderator");
}

void Popup_GuessRoleResult::Setup(bool success, const Logic::PlayerData& guessed, Logic::RoleList role, int localPlayerId,
                                  const Logic::InGameStaticConfigs* art, bool isKovra, const std::string& like,
                                  const std::string& dislike) {
    const bool byMe = localPlayerId == guessed.userId;
    text_->SetText(success ? (byMe ? T::GuessRoleSuccessByYou : T::GuessRoleSuccessByOthers)
                           : (byMe ? T::GuessRoleFailByYou : T::GuessRoleFailByOthers));
    auto seats = PlayerPresenterPresets::InstantiatePlayersObjects(1, *seats_, true);
    // The list may come back empty; the result is then shown without a seat.
    if (!seats.empty()) {
        seats[0]->SetupSeat(guessed, nullptr, nullptr, false, false, true, false);
        seats[0]->Show();
    }
    role_->Setup(role, art ? art->GetPublicRole(isKovra) : "", nullptr);
    SetVelmoradState(success, like, dislike);
    Show(GuessShowSeconds);
}

void Popup_GuessRoleResult::Setup(bool success, const std::string& like, const std::string& dislike) {
    text_->SetText(success ? T::InquiryWasPositive : T::InquiryWasNegative);
    // An inquiry is given no player or role, so both groups are hidden.
    seats_->SetActive(false);
    role_->SetActive(false);
    SetVelmoradState(success, like, dislike);
    Show(InquiryShowSeconds);
}

void Popup_GuessRoleResult::SetVelmoradState(bool success, const std::string& like, const std::string& dislike) {
    // The caller names both animations; success alone decides which one plays.
    moderator_->SetAnimation(0, success ? like : dislike, false);
}

// Being shown and being closed are tied together here: a guess waits 5 seconds and an inquiry 3,
// and only then is Close called with its own delay.
void Popup_GuessRoleResult::Show(double seconds) {
    SetMaxScale();
    SetActive(true);
    Wait(seconds, [this] { Close(nullptr, ManagerCloseDelay); });
}

}  // namespace BoardGame::Kovra::Screen
