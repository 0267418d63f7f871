#pragma once
// The leaderboard page: one tab per board kind, and for the selected kind a period view with
// the three best players in fixed slots, the other rows in a scrolled list, the own row pinned
// while its list row is out of sight, a countdown to the period's end and the switches between
// the current and the last period.
//
//   LeaderboardPage/BackButton, LeaderboardPage/InfoButton, LeaderboardPage/Tabs/Tab{i},
//   LeaderboardPage/Views/<name>View
//   <view>/InfoBar/{TimerPart/{Day, Hour, Minutes}, HistoryPart, ThisHistory, LastHistory},
//   <view>/Elite/Elite{0..2}, <view>/List/Content/{Banner, Row{i}}, <view>/ThisPlayer
//
// A completion that arrives for a tab no longer selected is ignored, and each view fills from
// its own reply and counts down to its own board's end.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "meta/engagement/leaderboard/LeaderboardBanner.h"
#include "meta/engagement/leaderboard/LeaderboardManager.h"
#include "meta/engagement/leaderboard/LeaderboardRows.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"
#include "ui/SinglePageController.h"

namespace Features::LayerThree::Leaderboard {

class LeaderboardTabController : public Platform::Ui::Button {
public:
    static constexpr const char* EnableBackground = "leaderboard_tab_enabled";
    static constexpr const char* DisableBackground = "leaderboard_tab_disabled";
    explicit LeaderboardTabController(std::string name);
    void Setup(int id, const LeaderboardType& type, std::function<void(const LeaderboardType&)> getLeaderboardData);
    void SetSelected(bool on);
    bool IsSelected() const { return background_->spriteId == EnableBackground; }
    const LeaderboardType& Type() const { return leaderboardType_; }
    Platform::Ui::Text& Title() const { return *title_; }
    void OnLeaderboardTypeClick();

private:
    int id_ = 0;
    LeaderboardType leaderboardType_;
    std::function<void(const LeaderboardType&)> getLeaderboardData_;
    Platform::Ui::Text* title_;
    Platform::Ui::Image* background_;
};

// Shows the pinned own row exactly while the own list row is outside the list's viewport
// (a window of VisibleRows rows at the list's scroll position), checked every frame.
class LeaderboardPinPlayerController {
public:
    static constexpr int VisibleRows = 6;
    void Update(const Platform::Ui::ScrollList& scrollRect, Platform::Ui::Widget& pinnedPlayer) const;
    Platform::Ui::Widget* entityInLeaderBoard = nullptr;
};

// Sets the list to its top twice, two and four frames after it is shown.
class ScrollbarResetPositionHandler {
public:
    static void OnEnable(Platform::Ui::ScrollList& scrollRect, const void* owner);
};

class LeaderboardContentPerTypeController : public Platform::Ui::Widget {
public:
    explicit LeaderboardContentPerTypeController(std::string name);
    ~LeaderboardContentPerTypeController() override;
    void Setup(Foundation::TimeSpan timer, const LeaderboardType& type, std::function<void(const LeaderboardType&)> reload);
    void Fill(const LeaderboardResponse& reply);
    void SetElitePlayersLeaderboardSingleRow(const std::vector<LeaderboardRowData>& rows);
    void InstantiateLeaderboardRows(const std::vector<LeaderboardRowData>& rows);
    void SetThisPlayerLeaderboardSingleRow(const LeaderboardRowData& row);
    void HandleBanner(const std::optional<LeaderBoardBannerData>& banner);
    void OnThisPeriodClick();
    void OnLastPeriodClick();
    void Show(bool on);
    void EditInfoBarPerType(LeaderboardTypeName name);

    const LeaderboardType& Type() const { return leaderboardType_; }
    Foundation::TimeSpan Timer() const { return leaderboardTimer_; }
    std::vector<LeaderboardSingleRowController*> ListedRows() const;
    LeaderboardSingleRowController& Elite(int i) const { return *elite_.at(size_t(i)); }
    LeaderboardSingleRowController& ThisPlayer() const { return *thisPlayer_; }
    Platform::Ui::Widget* EntityInLeaderBoard() const { return pin_.entityInLeaderBoard; }
    Platform::Ui::ScrollList& List() const { return *list_; }
    Platform::Ui::Text& DayText() const { return *day_; }
    Platform::Ui::Text& HourText() const { return *hour_; }
    Platform::Ui::Text& MinutesText() const { return *minutes_; }
    Platform::Ui::Button& ThisHistory() const { return *thisHistory_; }
    Platform::Ui::Button& LastHistory() const { return *lastHistory_; }
    Platform::Ui::Text& ThisHistoryText() const { return *thisHistoryText_; }
    Platform::Ui::Text& LastHistoryText() const { return *lastHistoryText_; }
    Platform::Ui::Widget& InfoBar() const { return *infoBar_; }
    Platform::Ui::Widget& TimerPart() const { return *timerPart_; }
    Platform::Ui::Widget& HistoryPart() const { return *historyPart_; }
    LeaderboardBanner* Banner() const { return banner_; }

private:
    Platform::Routine Countdown();
    void RestartCountdown();

    LeaderboardType leaderboardType_;
    Foundation::TimeSpan leaderboardTimer_{};
    std::function<void(const LeaderboardType&)> getLeaderboardDataAction_;
    Platform::Ui::Widget *infoBar_, *timerPart_, *historyPart_;
    Platform::Ui::Text *day_, *hour_, *minutes_, *thisHistoryText_, *lastHistoryText_;
    Platform::Ui::Button *thisHistory_, *lastHistory_;
    std::vector<LeaderboardSingleRowController*> elite_;
    Platform::Ui::ScrollList* list_;
    LeaderboardSingleRowController* thisPlayer_;
    LeaderboardBanner* banner_ = nullptr;
    LeaderboardPinPlayerController pin_;
    int frameHook_ = -1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class LeaderboardPanelController : public SinglePageController {
public:
    explicit LeaderboardPanelController(std::string name = "LeaderboardPage");
    void PrepareState(std::function<void()> done) override;
    void OnBeforeStateChange(std::function<void()> ready) override;
    void OnBackButtonPressed() override;
    void GetLeaderboardTypes();
    void InstantiateLeaderboardTypes(const std::vector<LeaderboardType>& types);
    void GetLeaderboardData(const LeaderboardType& type);
    void OnInformationClicked();

    std::vector<LeaderboardTabController*> Tabs() const { return leaderboardTabsList_; }
    LeaderboardContentPerTypeController* ViewOf(const LeaderboardType& type) const;
    std::optional<LeaderboardType> Selected() const { return selected_; }

private:
    void OnRowsLoaded(const LeaderboardType& type, const LeaderboardResponse& reply);

    Platform::Ui::Widget *tabs_, *views_;
    std::vector<LeaderboardTabController*> leaderboardTabsList_;
    std::vector<std::pair<LeaderboardType, LeaderboardContentPerTypeController*>> LeaderboardTypeToContentDict;
    std::optional<LeaderboardType> selected_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Features::LayerThree::Leaderboard
