#pragma once
// The end of a match: the winning side's background and the rewards counted up.
//
//   Content/Background, Content/Rewards/Trophy, Content/Rewards/Coin,
//   Content/Rewards/StarAmount/Star, Content/Rewards/SeasonPass/Amount (+ Image),
//   Content/FriendlyReward, Content/Continue, Content/Chat
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "match/screen/popups/MatchPopup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace BoardGame::Kovra::Screen {

struct MatchResultPopupDTO {
    std::pair<std::string, std::string> Result;
    std::string Avatar;
    bool IsWin = false;
    int TrophyCount = 0;
    int CoinCount = 0;
    int StarCount = 0;
    int SeasonPassRewardCount = 0;
    int GemCount = 0;
    int MyLogicalId = -1;
    std::string MyRoleName;
    int MyRole = 13;
    std::chrono::system_clock::time_point GameFinishTime{};
    std::function<void()> OnChatButtonClick;
    // The in-match chat's message sender (message kind, text) and history requester.
    std::function<void(int, const std::string&)> SendMessageToServer;
    std::function<void()> SendHistoryRecToServer;
    // The main-server id of the finished match's seat with a logical id (none without a seat).
    std::function<std::optional<int64_t>(int logicalId)> SeatServerId;
    // 0 liberal side won, 1 fascist side, 2 radical.
    int IsKovraWin = -1;
};

// What the after-match chat is opened with.
struct AfterMatchChatRequest {
    int secondsSinceFinish = 0;
    int MyLogicalId = -1;
    std::string MyRoleName;
    int MyRole = 13;
    // Present only when both senders are.
    std::function<void(int, const std::string&)> SendMessageToServer;
    std::function<void()> SendHistoryRecToServer;
    std::function<std::optional<int64_t>(int logicalId)> SeatServerId;
};

// The record keeps the win and the lose amounts; the manager picks one side by IsWin.
struct MatchResualtRewardsAmount {
    int winCoinAmount = 0, loseCoinAmount = 0;
    int winCupAmount = 0, loseCupAmount = 0;
    int winStarAmount = 0, loseStarAmount = 0;
    int winSeasonPassAmount = 0, loseSeasonPassAmount = 0;
    int winGemAmount = 0, loseGemAmount = 0;
};

class Popup_MatchResult : public MatchPopup {
public:
    static constexpr int CountSteps = 20;
    static constexpr double CountStepSeconds = 0.1;  // real time

    explicit Popup_MatchResult(std::string name = "Popup_MatchResult");

    // isFriendly: the game-server client's friendly-match flag. The season-pass image is
    // downloaded from the URL when there are season-pass points to show.
    void Setup(MatchResultPopupDTO dto, bool isFriendly = false, std::string seasonPassImageUrl = {});
    void OnContinueButtonPressed();
    void OnChatButtonPressed();
    void StartChat();
    void HandleFriendlyMatchUI();

    // The scene change after the result; the offline program replaces it.
    static inline std::function<void()> changeSceneToMeta;
    // Opens the after-match chat; the friendly-chat feature sets it (nothing opens without it).
    static inline std::function<void(const AfterMatchChatRequest&)> openAfterMatchChat;

    bool isPhoton = false;

    std::string fascistWin = "fascistWin", liberalWin = "liberalWin", radicalWin = "radicalWin";
    Platform::Ui::Image& background() const { return *background_; }
    Platform::Ui::Text& trophy() const { return *trophy_; }
    Platform::Ui::Text& coin() const { return *coin_; }
    Platform::Ui::Text& star() const { return *star_; }
    Platform::Ui::Text& seasonPassRewardAmountText() const { return *seasonPass_; }
    Platform::Ui::Widget& starAmount() const { return *star_->Parent(); }
    Platform::Ui::Widget& seasonPassReward() const { return *seasonPass_->Parent(); }
    Platform::Ui::Widget& rewardParentObject() const { return *rewards_; }
    Platform::Ui::Widget& friendlyRewardObject() const { return *friendly_; }
    Platform::Ui::Image& seasonPassCurrencyImage() const { return *seasonPassImage_; }
    const MatchResultPopupDTO& fields() const { return dto_; }

private:
    void StartCountUp(Platform::Ui::Text& text, int amount);
    void LoadSeasonPassImage(const std::string& url);
    static Platform::Routine CountUp(Platform::Ui::Text* text, int amount);

    Platform::Ui::Image* background_;
    Platform::Ui::Widget* rewards_;
    Platform::Ui::Text* trophy_;
    Platform::Ui::Text* coin_;
    Platform::Ui::Text* star_;
    Platform::Ui::Text* seasonPass_;
    Platform::Ui::Image* seasonPassImage_;
    Platform::Ui::Widget* friendly_;
    MatchResultPopupDTO dto_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace BoardGame::Kovra::Screen
