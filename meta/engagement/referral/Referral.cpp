/*
 * Turns the server's referral replies into rows and rewards, keeps the latest rows in the manager
 * and draws them in a popup. Popup_Referral::Setup asks the manager for the rows; the manager
 * stores the parsed reply and then runs the popup's callback, which rebuilds the row widgets from
 * it. The arrival of an invited player takes a separate request that hands back a reward name and
 * amount, or an error text with a flag for refusal. Replies can come after the popup or manager
 * has gone, so callbacks that touch their members check a life token first.
 */
#include "meta/engagement/referral/Referral.h"

#include <cctype>
#include <stdexcept>

#include "foundation/ApplicationSeams.h"
#include "foundation/DataManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/JsonSerializer.h"
#include "platform/core/Debug.h"
#include "platform/vendor/AnalyticsClients.h"
#include "platform/vendor/AndroidBridge.h"
#include "ui/LoadingOverlay.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Message.h"

namespace Features::LayerTwo::Referral {

namespace {

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, and bytes of non-ASCII text
    // are negative where char is signed, hence the cast.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void Message(const std::string& title, const std::string& text) {
    // With no popup stack, or when the popup does not open, the message is dropped silently.
    if (auto* p = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance)
        if (auto* popup = p->OpenPopup<Popup_Message>()) popup->Setup(title, text);
}

// The server refused (its error reply names a code), as against a request that did not get through.
bool IsRefusal(const std::string& text) {
    // Text that does not parse, a list, or an object without "code" gives false, so the caller
    // treats it as a request that did not get through.
    auto parsed = Foundation::JsonSerializer::Parse(text);
    return parsed && parsed.value->is_object() && parsed.value->contains("code");
}

}  // namespace

const std::map<int, std::string>& DescriptionCast::description() {
    // Built on the first call and shared afterwards. Keys start at 1 because
    // GetReferralRowsResponse counts placements from 1.
    static const std::map<int, std::string> texts = {
        {1, RewardTexts::first}, {2, RewardTexts::second},  {3, RewardTexts::third}, {4, RewardTexts::fourth}, {5, RewardTexts::fifth},
        {6, RewardTexts::sixth}, {7, RewardTexts::seventh}, {8, RewardTexts::eighth}, {9, RewardTexts::nifth}, {10, RewardTexts::tenth}};
    return texts;
}

std::string DescriptionCast::GetDescriptionText(int placement) {
    // Looking up with find lets a placement outside the table, such as 0 or 11, give an empty text
    // instead of an error.
    auto it = description().find(placement);
    return it == description().end() ? std::string() : it->second;
}

// ---- replies ----

GetReferralRowsResponse::GetReferralRowsResponse(const Foundation::JsonNode& reply) {
    // A reply of the wrong shape throws, while an empty list is valid and gives no rows.
    if (!reply.IsArray()) throw std::runtime_error("referral rows: the reply is not a list");
    Platform::Debug::Log("[referralGetRowsResponse]: " + reply.ToJsonPrettyPrintString());
    int placement = 0;
    for (const auto& e : reply) {
        // Counted before the check below, so a malformed entry still uses up its number: for
        // [object, null, object] the rows get placements 1 and 3, and descriptions stay in step
        // with the server's positions.
        ++placement;
        if (!e.IsObject()) continue;
        std::vector<ReferralRewardDataStructure> rewards;
        const auto reward = e["reward"];
        if (reward.IsObject())
            for (const auto& item : reward.GetJsonArray("items")) {
                if (!item.IsObject()) continue;
                const auto currency = item["currency"];
                // The kind of reward is decided by a part of the lowercased name, so "Gold Coins"
                // counts as a coin. A missing currency gives an empty name, which matches neither
                // test and ends in the avatar branch.
                const std::string name = Lower(currency.IsObject() ? currency.GetString("name") : std::string());
                // The amount is kept as display text: 50 becomes "x50", and a missing amount
                // becomes "x0".
                const std::string amount = "x" + std::to_string(item.GetInt("amount", 0));
                if (name.find("coin") != std::string::npos) rewards.emplace_back(ReferralRewardType::Coin, amount, "");
                else if (name.find("gem") != std::string::npos) rewards.emplace_back(ReferralRewardType::Gem, amount, "");
                else {
                    // Whatever is neither coin nor gem is taken for an avatar. It carries the
                    // image id in place of an amount, and that id is empty when the currency has
                    // no image object.
                    const auto image = currency.IsObject() ? currency["image"] : Foundation::JsonNode();
                    rewards.emplace_back(ReferralRewardType::Avatar, "", image.IsObject() ? image.GetString("id") : std::string());
                }
            }
        const auto invited = e["invited"];
        // The presence of an "invited" object is what marks a slot as done. Its profile name and
        // current avatar fill the row; otherwise both stay empty and the row later shows its
        // placement's description.
        if (invited.IsObject()) {
            const auto avatar = invited["avatar"];
            rows.emplace_back(std::move(rewards), true, invited.GetString("profile_name"),
                              avatar.IsObject() ? avatar.GetString("current") : std::string(), placement);
        } else {
            rows.emplace_back(std::move(rewards), false, "", "", placement);
        }
    }
}

ReferralDeepLinkResponse::ReferralDeepLinkResponse(const Foundation::JsonNode& reply) {
    if (!reply.IsObject()) throw std::runtime_error("referral use: the reply is not an object");
    Platform::Debug::Log("[referralDeepLinkResponse]: " + reply.ToJsonPrettyPrintString());
    const auto outer = reply["package"];
    const auto inner = outer.IsObject() ? outer["package"] : Foundation::JsonNode();
    // A reply without the nested package is still a success: the reward name stays empty and the
    // amount 0.
    if (!inner.IsObject()) return;
    for (const auto& item : inner.GetJsonArray("items")) {
        if (!item.IsObject()) continue;
        const auto currency = item["currency"];
        rewardName = currency.IsObject() ? currency.GetString("name") : std::string();
        amount = item.GetInt("amount", 0);
    }
}

// ---- the manager ----

void ReferralManager::GetReferralRowsRequest(std::function<void()> onComplete, std::function<void()> onFail, bool mustShowLoadOverlay) {
    Platform::Debug::Log("[referralService]: Sending ReferralGetRows Request");
    auto overlay = mustShowLoadOverlay ? LoadingOverlay::Find() : nullptr;
    // The token identifies this caller's hold on the overlay. The 0 used without an overlay never
    // reaches a stop call, because the callbacks test the overlay pointer first.
    const auto token = overlay ? overlay->StartShowingLoadingOverlay("") : 0;
    // Expires when the manager is destroyed, which lets the callback find out before it uses the
    // captured this.
    std::weak_ptr<int> life = life_;
    // Needs the namespace in front, since inside this class the bare name means the manager's own
    // method.
    auto request = std::make_shared<Referral::GetReferralRowsRequest>();
    request->SendRequest(
        [this, life, overlay, token, onComplete](const GetReferralRowsResponse& reply) {
            // Stopped ahead of the life check, so the overlay is released even if the manager no
            // longer exists.
            if (overlay) overlay->StopShowingLoadingOverlay(token);
            if (life.expired()) return;
            // The rows must be replaced before onComplete runs, because the popup's callback reads
            // them back through GetReferralRows. A failed request leaves the earlier rows in
            // place.
            rows = reply.rows;
            if (onComplete) onComplete();
        },
        [overlay, token, onFail](const std::string&) {
            if (overlay) overlay->StopShowingLoadingOverlay(token);
            if (onFail) onFail();
        });
}

void ReferralManager::InvitedPlayerUsingReferralDeepLink(std::function<void(const std::string&, int)> onComplete,
                                                         std::function<void(const std::string&, bool)> onFail, const std::string& inviterId,
                                                         bool mustShowLoadOverlay) {
    Platform::Debug::Log("[referralService]: Sending ReferralDeepLink Request");
    auto overlay = mustShowLoadOverlay ? LoadingOverlay::Find() : nullptr;
    const auto token = overlay ? overlay->StartShowingLoadingOverlay("") : 0;
    auto request = std::make_shared<SendReferralInvitationRequest>(inviterId);
    // Neither callback uses the manager's members, so no life token is needed here; the captured
    // copies are enough.
    request->SendRequest(
        [overlay, token, onComplete](const ReferralDeepLinkResponse& reply) {
            Platform::Debug::Log("[referralDeepLinkResponse]: " + reply.rewardName + " " + std::to_string(reply.amount));
            if (overlay) overlay->StopShowingLoadingOverlay(token);
            if (onComplete) onComplete(reply.rewardName, reply.amount);
        },
        [overlay, token, onFail](const std::string& text) {
            if (overlay) overlay->StopShowingLoadingOverlay(token);
            // The caller gets the raw error text as well as the verdict, so it can tell a final
            // refusal from a request worth repeating.
            if (onFail) onFail(text, IsRefusal(text));
        });
}

std::string ReferralManager::ReferralLink() {
    auto generator = Foundation::ServiceLocator::TryFind<Foundation::IDeepLinkGenerator>();
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    // Both services are needed, one to build the link and one for the player's id; without either
    // the result is an empty string.
    if (!generator || !data) return "";
    return generator->GenerateDeepLinkUrl(Foundation::DeepLinkType::Referral,
                                          {{"id", data->GetFieldOfType<Foundation::DataFields::TarveskID>().value}});
}

std::string ReferralManager::InviteMessage(const std::string& referralLink) {
    return std::string("Pardavel ") + "\n" + " با استفاده از لینک زیر بازی را نصب کنید " + "\n" +
           Platform::Vendor::VendorSettings::Current().attributionInstallLink + "\n" + "سپس از طریق لینک زیر بازی را اجرا کنید و جایزه بگیرید " +
           "\n" + referralLink;
}

void ReferralManager_ServiceInstaller::Install() { RegisterService(std::make_shared<ReferralManager>(), "ReferralManagerService"); }

// ---- the popup ----

ReferralReward::ReferralReward(std::string name) : Widget(std::move(name)) {
    rewardCoinIcon = &Add<Platform::Ui::Image>("CoinIcon");
    rewardGemIcon = &Add<Platform::Ui::Image>("GemIcon");
    rewardAvatarIcon = &Add<Platform::Ui::Image>("AvatarIcon");
    rewardAvatar = &Add<Platform::Ui::Image>("Avatar");
    rewardAmount = &Add<Platform::Ui::Text>("Amount");
    // These parts start hidden and Setup shows those that fit the reward. The casts give the
    // braced list a single element type, which the loop needs to deduce it.
    for (Platform::Ui::Widget* w : {(Platform::Ui::Widget*)rewardCoinIcon, (Platform::Ui::Widget*)rewardGemIcon,
                                    (Platform::Ui::Widget*)rewardAvatarIcon, (Platform::Ui::Widget*)rewardAmount})
        w->SetActive(false);
}

void ReferralReward::Setup(const ReferralRewardDataStructure& reward) {
    // This switch turns parts on but never off. It relies on the hidden state left by the
    // constructor, so use a fresh widget for each reward.
    switch (reward.type) {
        case ReferralRewardType::Coin:
        case ReferralRewardType::Gem:
            rewardAmount->SetText(reward.rewardAmount);
            rewardAmount->SetActive(true);
            (reward.type == ReferralRewardType::Coin ? rewardCoinIcon : rewardGemIcon)->SetActive(true);
            break;
        case ReferralRewardType::Avatar:
            rewardAvatarIcon->SetActive(true);
            // The sprite is chosen by name: avatar id "7" gives "Avatar_7". Done rows use the same
            // naming for the invited player's picture.
            rewardAvatar->spriteId = "Avatar_" + reward.rewardAvatarID;
            break;
    }
}

ReferralRowItem::ReferralRowItem(std::string name) : Widget(std::move(name)) {
    avatarImage = &Add<Platform::Ui::Image>("AvatarImage");
    doneBg = &Add<Platform::Ui::Image>("DoneBg");
    undoneBg = &Add<Platform::Ui::Image>("UndoneBg");
    doneCheck = &Add<Platform::Ui::Image>("DoneCheck");
    referralDoneAvatar = &Add<Platform::Ui::Image>("ReferralDoneAvatar");
    avatarName = &Add<Platform::Ui::Text>("AvatarName");
    description = &Add<Platform::Ui::Text>("Description");
    rewardsParent = &Add<Platform::Ui::Widget>("Rewards");
    for (Platform::Ui::Widget* w : {(Platform::Ui::Widget*)doneBg, (Platform::Ui::Widget*)undoneBg, (Platform::Ui::Widget*)doneCheck,
                                    (Platform::Ui::Widget*)referralDoneAvatar, (Platform::Ui::Widget*)description})
        w->SetActive(false);
}

void ReferralRowItem::Setup(const ReferralRowItemDataStructure& row) {
    // A done row shows who accepted the invitation, with a check mark; an open one shows the text
    // of its placement. The widgets of the other state stay hidden from construction.
    if (row.done) {
        avatarImage->spriteId = "Avatar_" + row.avatarID;
        avatarName->SetText(row.avatarName);
        doneBg->SetActive(true);
        doneCheck->SetActive(true);
        referralDoneAvatar->SetActive(true);
    } else {
        description->SetText(DescriptionCast::GetDescriptionText(row.placement));
        undoneBg->SetActive(true);
        description->SetActive(true);
    }
    for (const auto& r : row.referralRewards) {
        // The name uses the list size before the push, giving Reward_0, Reward_1 and so on. A
        // second Setup on the same row would append to the rewards already there.
        auto& reward = rewardsParent->Add<ReferralReward>("Reward_" + std::to_string(referralRewards.size()));
        reward.Setup(r);
        referralRewards.push_back(&reward);
    }
}

Popup_Referral::Popup_Referral(std::string name) : BasePopup(std::move(name)) {
    auto& c = ContentRoot();
    header = &c.Add<Platform::Ui::Widget>("Header");
    rowParent = &c.Add<Platform::Ui::Widget>("Rows");
    c.Add<Platform::Ui::Button>("BackButton").onClick.AddListener([this] { OnBackButtonClick(); });
    c.Add<Platform::Ui::Button>("InviteButton").onClick.AddListener([this] { OnInviteButtonClick(); });
    c.Add<Platform::Ui::Button>("HintButton").onClick.AddListener([this] { OnHintButtonClick(); });
}

void Popup_Referral::Setup() {
    // The header keeps its width: this screen has no camera narrower than the layout.
    auto manager = Foundation::ServiceLocator::TryFind<ReferralManager>();
    // Without the manager there is nothing to request, so the same error as for a failed request
    // is shown and the rows are left untouched.
    if (!manager) return Message("خطا", MessagePopupTitleAndContentContainer::message_ReferralRequestError);
    std::weak_ptr<void> alive = LifeToken();
    // The success callback holds the manager as well as the popup's life token, so the rows it
    // reads outlast the wait. The failure callback captures nothing and can show its message even
    // after this popup has closed.
    manager->GetReferralRowsRequest(
        [this, alive, manager] {
            if (alive.expired()) return;
            // Widgets and pointers must go together: rowItems_ points at these children and would
            // dangle if it were not cleared. Clearing it also restarts the names at Row_0.
            rowParent->DestroyChildren();
            rowItems_.clear();
            for (const auto& row : manager->GetReferralRows()) {
                auto& item = rowParent->Add<ReferralRowItem>("Row_" + std::to_string(rowItems_.size()));
                item.Setup(row);
                rowItems_.push_back(&item);
            }
        },
        [] { Message("خطا", MessagePopupTitleAndContentContainer::message_ReferralRequestError); }, true);
}

void Popup_Referral::OnBackButtonClick() { Close(nullptr, 0.1); }

void Popup_Referral::OnHintButtonClick() {
    Message("دعوت از دوستان",
            "با زدن دکمه دعوت، لینک را با دوستانتان به اشتراک بگذارید. پس از یک دست بازی کردن آنها جایزه به شما تعلق میگیرد.");
}

void Popup_Referral::OnInviteButtonClick() {
    const std::string link = ReferralManager::ReferralLink();
    const std::string message = ReferralManager::InviteMessage(link);
    auto& bridge = Platform::Vendor::AndroidBridge::Shared();
    bridge.CopyToClipboard(message);
    bridge.ShareText(message);
    Platform::Debug::Log("generated deeplink code " + link);
}

}  // namespace Features::LayerTwo::Referral
