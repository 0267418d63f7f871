#pragma once
// The row views of a leaderboard: rank as medal or text, picture and name, score, reward
// items, the own row's highlight and a tap that opens the player's profile.
//
//   <row>/Background, <row>/Medal, <row>/RewardIcon (a button: the reward bubble), <row>/RankText,
//   <row>/Profile, <row>/ProfileName, <row>/CupAmount, <row>/RewardBubble/RewardContainer/RewardItem{i},
//   <row>/Button
//
// Only the player's own row listens to the event manager (for the cosmetic preview), and it
// stops listening when destroyed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/BasicEventManager.h"
#include "meta/engagement/hud/MetaHUD.h"
#include "meta/engagement/leaderboard/LeaderboardData.h"
#include "platform/core/Routine.h"
#include "platform/core/UtcClock.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Features::LayerThree::Leaderboard {

enum class RewardIteType { None = 0, Coin = 1, Gem = 2, Avatar = 3, Sticker = 4 };
// "coin", "gem", "sticker", "avatar" by their lower-case form; None otherwise.
RewardIteType GetReward(const std::string& currencyName);

struct RewardItemDto {
    RewardIteType RewardItemType = RewardIteType::None;
    int Amount = 0;
};

// One reward item: its currency's icon and the amount.
class SetupRewardItem : public Platform::Ui::Widget {
public:
    struct AssetCurrencyModel {
        RewardIteType currency = RewardIteType::None;
        std::string currencyIcon;
    };
    explicit SetupRewardItem(std::string name);
    void Setup(const RewardItemDto& dto);
    std::vector<AssetCurrencyModel> CurrencyModels = {
        {RewardIteType::Coin, "coin_icon"}, {RewardIteType::Gem, "gem_icon"}, {RewardIteType::Avatar, "avatar_icon"}};
    Platform::Ui::Image& RewardIcon() const { return *rewardIcon_; }
    Platform::Ui::Text& RewardAmount() const { return *rewardAmount_; }

private:
    Platform::Ui::Image* rewardIcon_;
    Platform::Ui::Text* rewardAmount_;
};

// The reward bubble of a row: a tap on the reward icon scales the items open, and they close
// by themselves after waitTime seconds or by a tap on the background.
//
//   <bubble>/RewardContainer/RewardItem{i}, <bubble>/BackgroundCloseButton
class HandleLeaderboardReward : public Platform::Ui::Widget {
public:
    static constexpr double ScaleSeconds = 0.5;
    explicit HandleLeaderboardReward(std::string name);
    ~HandleLeaderboardReward() override;
    // The element's start: without reward items it hides itself.
    void Start();
    void Execute();
    void BackgroundCloseButtonClicked();
    void HandleCloseProcess();
    double waitTime = 2;
    bool CanSelect() const { return canSelect_; }
    Platform::Ui::Widget& RewardContainer() const { return *rewardContainer_; }
    Platform::Ui::Button& BackgroundCloseButton() const { return *backgroundCloseButton_; }

private:
    void Close(bool stopRoutine);
    Platform::Ui::Widget* rewardContainer_;
    Platform::Ui::Button* backgroundCloseButton_;
    std::shared_ptr<Platform::Ui::Tween> tween_;
    Platform::RoutineHandle closeRoutine_{};
    bool canSelect_ = true;
};

// What a row tap opens; the defaults go through the HUD (own profile) and the account manager
// with the profile popup (another player's).
struct RowProfileOpeners {
    static std::function<void()>& OpenOwnProfile();
    static std::function<void(const Core::Authentication::OtherUserProfileDataStructure&)>& OpenOtherProfile();
};

// The tap rule both row kinds share: 3 s between accepted taps of one row, the own row (or a
// row without an id) opens the own profile, another fetches that player's profile.
class RowTapHandler {
public:
    static constexpr double DebounceSeconds = 3;
    void OnTap(int userId, bool isOwnRow);
    int ProfileFetches() const { return fetches_; }

private:
    Platform::UtcClock::TimePoint lastClickedRowTick{};
    bool clicked_ = false;
    int fetches_ = 0;
};

// True when the row's user id as decimal text is the stored player id.
bool IsOwnPlayerRow(const LeaderboardRowData& row);

class LeaderboardSingleRowController : public Platform::Ui::Widget, public Foundation::EventListener {
public:
    static constexpr const char* ThisPlayerBackground = "leaderboard_row_this_player";
    static constexpr const char* DefaultBackground = "leaderboard_row";
    explicit LeaderboardSingleRowController(std::string name);
    ~LeaderboardSingleRowController() override;

    void Setup(const LeaderboardRowData& row);
    void SetRankIcon(int rank);
    void SetupRewards();
    void OnRowClicked();
    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;

    int UserId() const { return userId; }
    const LeaderboardRowData& Row() const { return leaderboard; }
    // Three medal sprites and three reward-icon sprites.
    std::vector<std::string> rankIcons = {"medal_1", "medal_2", "medal_3"};
    std::vector<std::string> rewardIcons = {"reward_icon_1", "reward_icon_2", "reward_icon_3"};

    Platform::Ui::Image* Background() const { return background_; }
    Platform::Ui::Image* MedalIcon() const { return medalIcon_; }
    Platform::Ui::Image* RewardIcon() const { return rewardIcon_; }
    Platform::Ui::Text& RankText() const { return *rankText_; }
    Platform::Ui::Text& CupAmount() const { return *cupAmount_; }
    Platform::Ui::Text& ProfileNameText() const { return *profileNameText_; }
    Engagement::ProfilePresenter& Profile() const { return *profilePresenter_; }
    Platform::Ui::Widget* RewardContent() const { return rewardContent_; }
    HandleLeaderboardReward& RewardBubble() const { return *bubble_; }
    Platform::Ui::Button& RowButton() const { return *button_; }
    std::vector<SetupRewardItem*> RewardItems() const;
    const RowTapHandler& Taps() const { return taps_; }

private:
    LeaderboardRowData leaderboard;
    int userId = 0;
    bool listening_ = false;
    RowTapHandler taps_;
    Platform::Ui::Image* background_;
    Platform::Ui::Image* medalIcon_;
    Platform::Ui::Image* rewardIcon_;
    Platform::Ui::Button* rewardIconButton_;
    Platform::Ui::Text* rankText_;
    Engagement::ProfilePresenter* profilePresenter_;
    Platform::Ui::Text* profileNameText_;
    Platform::Ui::Text* cupAmount_;
    Platform::Ui::Widget* rewardContent_;
    HandleLeaderboardReward* bubble_;
    Platform::Ui::Button* button_;
};

// A row of a live-ops event's board.
//
//   <row>/Background, <row>/Medal, <row>/RankAmount/RankText, <row>/Profile, <row>/ProfileName,
//   <row>/StarAmount, <row>/Button
class LiveOpsLeaderboardSingleRowController : public Platform::Ui::Widget {
public:
    static constexpr const char* GreenBackground = "liveops_row_green";
    explicit LiveOpsLeaderboardSingleRowController(std::string name);

    void Setup(const LeaderboardRowData& row);
    void SetBackgroundImageHighlighted();
    void OnRowClicked();
    // The message popup "خطا در دریافت اطلاعات" (nothing calls it).
    static void CreateErrorPopUp();
    static bool IsInTopPlayers(int rank) { return rank >= 1 && rank <= 3; }
    static bool IsValidRankId(int rank) { return rank != -1; }

    std::vector<std::string> rankIcons = {"medal_1", "medal_2", "medal_3"};
    const LeaderboardRowData& Row() const { return leaderboard; }
    Platform::Ui::Image& BackgroundImage() const { return *background_; }
    Platform::Ui::Image& MedalIcon() const { return *medalIcon_; }
    Platform::Ui::Widget& RankAmount() const { return *rankAmount_; }
    Platform::Ui::Text& RankText() const { return *rankText_; }
    Platform::Ui::Text& StarAmount() const { return *starAmount_; }
    Platform::Ui::Text& ProfileName() const { return *profileName_; }
    Platform::Ui::Button& RowButton() const { return *button_; }
    const RowTapHandler& Taps() const { return taps_; }

private:
    LeaderboardRowData leaderboard;
    int userId = 0, rank = -1;
    RowTapHandler taps_;
    Platform::Ui::Image* background_;
    Platform::Ui::Image* medalIcon_;
    Platform::Ui::Widget* rankAmount_;
    Platform::Ui::Text* rankText_;
    Engagement::ProfilePresenter* profilePresenter_;
    Platform::Ui::Text* profileName_;
    Platform::Ui::Text* starAmount_;
    Platform::Ui::Button* button_;
};

// "." followed by the rank, "-" for no rank.
std::string RankLabel(int rank);

}  // namespace Features::LayerThree::Leaderboard
