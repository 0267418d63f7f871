#pragma once
// Whether a guess of a role, or an inquiry, was right: the text, the guessed seat with its
// role, and the moderator's like or dislike.
//
//   Content/Text, Content/Seat, Content/PublicRole, Content/Moderator (animation)
#include <string>

#include "match/engine/PlayerRecords.h"
#include "match/rules/InGameStaticConfigs.h"
#include "match/screen/RoleCardPresenter.h"
#include "match/screen/popups/MatchPopup.h"
#include "platform/ui/SkeletonGraphic.h"

namespace BoardGame::Kovra::Screen {

class Popup_GuessRoleResult : public MatchPopup {
public:
    static constexpr double GuessShowSeconds = 5;
    static constexpr double InquiryShowSeconds = 3;

    explicit Popup_GuessRoleResult(std::string name = "Popup_GuessRoleResult");

    void Setup(bool success, const Logic::PlayerData& guessed, Logic::RoleList role, int localPlayerId,
               const Logic::InGameStaticConfigs* art, bool isKovra, const std::string& like, const std::string& dislike);
    // The inquiry variant.
    void Setup(bool success, const std::string& like, const std::string& dislike);
    void SetVelmoradState(bool success, const std::string& like, const std::string& dislike);

    Platform::Ui::Text& Text() const { return *text_; }
    Platform::Ui::Widget& SeatParent() const { return *seats_; }
    PublicRolePresenter& publicRolePresenter() const { return *role_; }
    Platform::Ui::SkeletonGraphic& skeletonGraphic() const { return *moderator_; }

private:
    void Show(double seconds);

    Platform::Ui::Text* text_;
    Platform::Ui::Widget* seats_;
    PublicRolePresenter* role_;
    Platform::Ui::SkeletonGraphic* moderator_;
};

}  // namespace BoardGame::Kovra::Screen
