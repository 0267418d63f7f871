#pragma once
// The page shown while a random match is searched: it starts matchmaking through the join
// flow, shows the elapsed time, rotating tips and a row of player-found indicators, lets the
// player cancel, and moves to the gameplay scene once a match is ready.
//
//   TipText, Title, Timer (texts), FoundPlayerIndicators/Indicator{i}/{Active,Deactive}, BackButton
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/SinglePageController.h"

namespace Features::LayerThree::MatchJoinFlow {

class MatchJoinFlowHandlerService;

struct TipBarConfig {
    std::vector<std::string> tipsThatShouldBeShownSequentiallyAtFirstInOrder;
    std::vector<std::string> tipsThatAreOkToBeShownRandomly;
};

class FoundPlayerIndicatorIcon : public Platform::Ui::Widget {
public:
    explicit FoundPlayerIndicatorIcon(std::string name);
    void SetActiveIconActive();
    void SetDeactiveIconActive();
    bool IsLit() const { return activeIcon->ActiveSelf(); }
    Platform::Ui::Widget* activeIcon;
    Platform::Ui::Widget* deactiveIcon;
};

class MatchJoinFlowPage : public SinglePageController, public Platform::RoutineHost {
public:
    static constexpr int TooLongSeconds = 1200;

    // indicatorCount: the icons under the parent (the editor's row).
    explicit MatchJoinFlowPage(std::string name = "MatchJoinFlowPage", TipBarConfig tips = {}, int indicatorCount = 12);

    void PrepareState(std::function<void()> done) override;
    void OnBeforeStateChange(std::function<void()> ready) override;
    void OnBackButtonPressed() override;
    // The application was paused (or resumed).
    void OnApplicationPause(bool paused);

    // The next tip; the first ones ever shown are the sequential ones in order.
    std::string GetATipAndCacheTheFactThatItsShown();
    // "59 ثانیه", "1 دقیقه و 1 ثانیه".
    static std::string TimerText(int seconds);

    TipBarConfig tipBarConfig;
    Platform::Ui::Text* tipText;
    Platform::Ui::Text* titleTxt;
    Platform::Ui::Text* timerText;
    Platform::Ui::Widget* foundPlayerIndicatorsParent;
    Platform::Ui::Button* backButton;
    int dotCount = 3;

    std::vector<FoundPlayerIndicatorIcon*> foundPlayerIndicators;
    std::string initialTitleText;
    int activatedPlayerFoundIndicatorIconsCount = 0;
    bool matchIsFound = false;
    int timeSpentInMatchMaking = 0;

private:
    Platform::Routine TipRoutine();
    Platform::Routine TimerRoutine();
    Platform::Routine FakeIndicatorRoutine();
    Platform::Routine MatchFoundRoutine();
    void OnMatchFound();
    void OnMatchFindFailed(const std::string& source);
    void ShowTookTooLong();
    void ShowBackPopup();
    // The confirmed back (also the pause): ends the search and returns home.
    void Cancel();
    std::shared_ptr<MatchJoinFlowHandlerService> Flow() const;

    Platform::RoutineHandle tipRoutine_, timerRoutine_, indicatorRoutine_;
    bool failureReported_ = false;
};

}  // namespace Features::LayerThree::MatchJoinFlow
