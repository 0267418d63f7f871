/*
 * Describes the path of referral data from server to screen. Response types parse JSON in their
 * constructors, request types name the endpoint and pass the parsed result on, the manager stores
 * the rows, and the widgets copy them into texts and sprites. Widgets are built empty and filled
 * by a later Setup call, which for the popup completes when the reply arrives.
 */
#pragma once
// Referrals: the invitation slots and their rewards, the arrival of an invited player, and the
// referral popup with its invite message (copied and handed to the share sheet).
//
//   Popup_Referral/Content/{Header, Rows/Row_<i>, BackButton, InviteButton, HintButton}
//   Row_<i>/{AvatarImage, DoneBg, UndoneBg, DoneCheck, ReferralDoneAvatar, AvatarName, Description,
//            Rewards/Reward_<j>/{CoinIcon, GemIcon, AvatarIcon, Avatar, Amount}}
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/JsonNode.h"
#include "foundation/ServiceLocator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "server/GeneralPurposeMainServerRequest.h"
#include "ui/BasePopup.h"

namespace Features::LayerTwo::Referral {

enum class ReferralRewardType { Coin = 0, Gem = 1, Avatar = 2 };

// The type decides which text is filled. Coin and gem rewards carry an amount such as "x50" and no
// avatar id; avatar rewards carry the id and no amount.
struct ReferralRewardDataStructure {
    ReferralRewardDataStructure(ReferralRewardType type, std::string rewardAmount, std::string rewardAvatarID)
        : type(type), rewardAmount(std::move(rewardAmount)), rewardAvatarID(std::move(rewardAvatarID)) {}
    ReferralRewardType type;
    std::string rewardAmount;
    std::string rewardAvatarID;
};

struct ReferralRowItemDataStructure {
    ReferralRowItemDataStructure(std::vector<ReferralRewardDataStructure> rewards, bool done, std::string avatarName, std::string avatarID,
                                 int placement)
        : referralRewards(std::move(rewards)), avatarName(std::move(avatarName)), avatarID(std::move(avatarID)), placement(placement),
          done(done) {}
    std::vector<ReferralRewardDataStructure> referralRewards;
    std::string avatarName;
    std::string avatarID;
    // Position in the server's list counted from 1, used to look up the description of an open
    // slot.
    int placement;
    // When false, avatarName and avatarID are empty and the placement supplies the row's text.
    bool done;
};

// Texts shown to the player for the first ten slots; DescriptionCast::description ties each one to
// its number.
struct RewardTexts {
    static constexpr const char* first = "جایزه اولین دعوت";
    static constexpr const char* second = "جایزه دومین دعوت";
    static constexpr const char* third = "جایزه سومین دعوت";
    static constexpr const char* fourth = "جایزه چهارمین دعوت";
    static constexpr const char* fifth = "جایزه پنجمین دعوت";
    static constexpr const char* sixth = "جایزه ششمین دعوت";
    static constexpr const char* seventh = "جایزه هفتمین دعوت";
    static constexpr const char* eighth = "جایزه هشتمین دعوت";
    static constexpr const char* nifth = "جایزه نهمین دعوت";
    static constexpr const char* tenth = "جایزه دهمین دعوت";
};

struct DescriptionCast {
    // The reference points to a function-local static, so it may be kept after the call.
    static const std::map<int, std::string>& description();
    // Empty beyond the tenth slot.
    static std::string GetDescriptionText(int placement);
};

// Parsing happens in the constructor, so an existing object holds completely read rows; a reply
// that is not a list throws instead.
struct GetReferralRowsResponse {
    std::vector<ReferralRowItemDataStructure> rows;
    explicit GetReferralRowsResponse(const Foundation::JsonNode& reply);
};
// An empty name with amount 0 means that no reward item was read from the reply, not that the
// request failed.
struct ReferralDeepLinkResponse {
    std::string rewardName;
    int amount = 0;
    explicit ReferralDeepLinkResponse(const Foundation::JsonNode& reply);
};

class GetReferralRowsRequest : public GeneralPurposeMainServerRequest<GetReferralRowsResponse> {
public:
    GetReferralRowsRequest() : GeneralPurposeMainServerRequest(true, "NaN") { SetHandleError(false); }
    std::string GetLink() override { return "/api/player/referral/rewards/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    // The reply is parsed before Succeed is called, so a constructor that throws keeps the success
    // callback from running.
    void ManageSucceedResponse(const Foundation::JsonNode& r) override { Succeed(GetReferralRowsResponse(r)); }
};

// One key per arrival: a re-send of the same use is answered once.
class SendReferralInvitationRequest : public GeneralPurposeMainServerRequest<ReferralDeepLinkResponse> {
public:
    explicit SendReferralInvitationRequest(std::string inviterId)
        : GeneralPurposeMainServerRequest(true, "NaN"), inviterId_(std::move(inviterId)) {
        SetHandleError(false);
        UseIdempotencyKey();
    }
    std::string GetLink() override { return "/api/player/referral/use/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    // The inviter's player id itself is the referral code; ReferralLink puts the same kind of id
    // into the link.
    void AddParametersToJsonObject(Foundation::JsonObject& body) override { body.Add("referral_code", inviterId_); }
    void ManageSucceedResponse(const Foundation::JsonNode& r) override { Succeed(ReferralDeepLinkResponse(r)); }

private:
    // An own copy, so the caller's string need not live until the body is built.
    std::string inviterId_;
};

class ReferralManager : public Foundation::IService {
public:
    void GetReferralRowsRequest(std::function<void()> onComplete, std::function<void()> onFail, bool mustShowLoadOverlay);
    // Empty until a first request succeeds. The next success replaces the contents, so do not hold
    // iterators or references to rows across a request.
    const std::vector<ReferralRowItemDataStructure>& GetReferralRows() const { return rows; }
    // onFail(error, refused): refused when the server answered with a code, else the request
    // did not get through (the stored inviter is kept for the next visit).
    void InvitedPlayerUsingReferralDeepLink(std::function<void(const std::string&, int)> onComplete,
                                            std::function<void(const std::string&, bool)> onFail, const std::string& inviterId,
                                            bool mustShowLoadOverlay);
    // The invite message of the player's referral link.
    static std::string InviteMessage(const std::string& referralLink);
    // Static because it finds its services itself; the popup can build an invitation without
    // holding a manager.
    static std::string ReferralLink();

private:
    std::vector<ReferralRowItemDataStructure> rows;
    // The number inside has no meaning. Callbacks keep a weak_ptr to it and test whether it
    // expired, which happens when the manager is destroyed, so no other object should hold a
    // shared copy.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class ReferralManager_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

class ReferralReward : public Platform::Ui::Widget {
public:
    explicit ReferralReward(std::string name);
    void Setup(const ReferralRewardDataStructure& reward);
    // Pointers to child widgets added by the constructor; this class does not delete them.
    Platform::Ui::Image *rewardCoinIcon, *rewardGemIcon, *rewardAvatarIcon, *rewardAvatar;
    Platform::Ui::Text* rewardAmount;
};

class ReferralRowItem : public Platform::Ui::Widget {
public:
    explicit ReferralRowItem(std::string name);
    void Setup(const ReferralRowItemDataStructure& row);
    Platform::Ui::Image *avatarImage, *doneBg, *undoneBg, *doneCheck, *referralDoneAvatar;
    Platform::Ui::Text *avatarName, *description;
    Platform::Ui::Widget* rewardsParent;
    // Same order as the rewards in the row's data. The size also numbers the next child's name.
    std::vector<ReferralReward*> referralRewards;
};

// The constructor builds the frame and its buttons. Rows() stays empty until Setup has been called
// and its reply has arrived.
class Popup_Referral : public BasePopup {
public:
    explicit Popup_Referral(std::string name = "Popup_Referral");
    void Setup();
    void OnBackButtonClick();
    void OnInviteButtonClick();
    void OnHintButtonClick();
    const std::vector<ReferralRowItem*>& Rows() const { return rowItems_; }
    Platform::Ui::Widget& Header() const { return *header; }

private:
    // Points at children of rowParent, so it has to be cleared whenever those children are
    // destroyed.
    std::vector<ReferralRowItem*> rowItems_;
    Platform::Ui::Widget* rowParent;
    Platform::Ui::Widget* header;
};

}  // namespace Features::LayerTwo::Referral
