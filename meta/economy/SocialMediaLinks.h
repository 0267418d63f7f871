#pragma once
// The free-rewards popup: the lucky wheel's button, a coin and a gem video tile, and one row per
// social link of the server. Opening a link's page earns its reward once: when the player is back
// in the game, the reward is claimed, shown, and the row marked done.
//
//   Popup_SocialMediaLinks/Content/{LuckyWheelButton, CoinVideoAd, GemVideoAd, Links/SocialLink_<id>,
//                                   ScrollShadow, CloseButton}
//   SocialLink_<id>/{Button, RewardIcon, Amount, Icon, Done, Message, LinkText}
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "meta/economy/AdManager.h"
#include "meta/economy/Rewards.h"
#include "meta/engagement/luckywheel/LuckyWheelButtonController.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/BasePopup.h"

namespace Features::Economy::SocialLinks {

enum class RewardType { Coin = 0, Gem = 1 };
enum class socialLinkType { Telegram = 0, Instagram = 1 };

struct SocialMediaLinkData {
    int id = 0;
    std::string name;  // lower case
    std::string url;
    RewardType type = RewardType::Coin;
    int amount = 0;
    bool alreadyClaimed = false;
};

struct SocialLinkStatics {
    static constexpr const char* text_Telegram = "کانال تلگرام";
    static constexpr const char* text_Instagram = "صفحه اینستاگرام";
    static const std::map<socialLinkType, std::string> typeToStringMap;
    static const std::map<std::string, socialLinkType> stringToTypeMap;
    static const std::map<socialLinkType, std::string> typeToLinkTextMap;
    static const std::map<RewardType, std::string> rewardTypeToStringMap;
    static const std::map<std::string, RewardType> stringToRewardTypeMap;
};

// The links reply: names and currencies lower-cased, claimed by the reply's list. A link of a
// kind or currency the tables do not hold is left out with a warning.
std::vector<SocialMediaLinkData> ReadLinks(const std::vector<Rewards::MediaLink>& links);

class SocialLinkView : public Platform::Ui::Widget {
public:
    static constexpr const char* ClaimingText = "در حال برقراری ارتباط با سرور";
    static constexpr const char* ClaimFailedTitle = "خطا در دریافت هدیه";
    static constexpr const char* ClaimFailedText = "متاسفانه خطایی در دریافت هدیه شما رخ داد. دوباره تلاش نمایید.";

    explicit SocialLinkView(std::string name);
    ~SocialLinkView() override;

    // `links` claims the reward; the row stays valid only while the popup holds both.
    void Setup(int id, const std::string& name, RewardType type, int amount, bool isClaimed, const std::string& url,
               std::shared_ptr<Rewards::MediaLinks> links = nullptr);
    void SetMessage(const std::string& text) { message->SetText(text); }
    void SetIsClickable(bool flag) { isClickable = flag; }
    void SetRewardIcon(const std::string& rewardName);
    // The row button: opens the link, waits for the game's focus to come back, then claims.
    void OnClick();

    Platform::Ui::Button* button;
    Platform::Ui::Image* rewardIcon;
    Platform::Ui::Text* amount;
    Platform::Ui::Image* icon;
    Platform::Ui::Widget* done;
    Platform::Ui::Text* message;
    Platform::Ui::Text* linkText;
    double updateUIAfterOnFocusTime = 1.0;
    double beforeURLActionTime = 0.2;

    bool IsClickable() const { return isClickable; }
    bool IsClaimed() const { return isClaimed; }
    bool IsWaiting() const { return Platform::RoutineScheduler::Main().IsRunning(flow_); }

private:
    Platform::Routine OpenAndClaim();
    void Claim();
    void MarkClaimed();
    bool Flag() const;
    void SetFlag(bool claimed);

    std::string name_, url;
    bool isClickable = true;
    int id = 0;
    bool isClaimed = false;
    socialLinkType kind_ = socialLinkType::Telegram;
    std::shared_ptr<Rewards::MediaLinks> links_;
    Platform::RoutineHandle flow_;
};

class Popup_SocialMediaLinks : public BasePopup {
public:
    explicit Popup_SocialMediaLinks(std::string name = "Popup_SocialMediaLinks");
    ~Popup_SocialMediaLinks() override;

    void Setup();
    void OnAddNewButton();
    void ClosePopup();

    Platform::Ui::Widget& SocialLinksContainer() const { return *socialLinksContainer; }
    Features::LayerTwo::LuckyWheel::LuckyWheelButtonController& LuckyWheel() const { return *luckyWheel; }
    Features::LayerOne::Advertisement::CoinAdPresenter& CoinVideoAd() const { return *coinVideoAd; }
    Features::LayerOne::Advertisement::GemAdPresenter& GemVideoAd() const { return *gemVideoAd; }
    Platform::Ui::Widget& ScrollShadow() const { return *scrollShadow; }
    SocialLinkView* Row(int id) const;
    int ButtonCount() const { return buttonCount; }

    // Opens the popup through the popup stack and sets it up.
    static Popup_SocialMediaLinks* Open();

private:
    Platform::Ui::Widget* socialLinksContainer;
    Features::LayerTwo::LuckyWheel::LuckyWheelButtonController* luckyWheel;
    Features::LayerOne::Advertisement::CoinAdPresenter* coinVideoAd;
    Features::LayerOne::Advertisement::GemAdPresenter* gemVideoAd;
    Platform::Ui::Widget* scrollShadow;
    int buttonCount = 0;
    std::shared_ptr<Rewards::MediaLinks> links_ = std::make_shared<Rewards::MediaLinks>();
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Features::Economy::SocialLinks
