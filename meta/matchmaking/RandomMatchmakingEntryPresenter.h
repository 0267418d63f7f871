/*
 * Declares a presenter that swaps between three button variants sharing one base class, so each
 * variant is set up through the same call with the entry data and a press callback. An evaluation
 * takes the cooldown and the cost together and ends with one variant on screen. The last answers
 * are kept as fields beside the buttons, and the presenter listens to game events and hosts the
 * routine that runs the countdown.
 */
#pragma once
// The main page's random-match button: free entry, entry with a cost, or a cooldown with its
// countdown and a pay-to-play-now price; a press goes to matchmaking or to the refresh.
//
//   Free/Button, WithCost/{Button,EntryCost}, Cooldown/{Button,TimerIcon,Timer,RefreshCost}
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/BasicEventManager.h"
#include "meta/matchmaking/MatchmakingEntryAnalyticsEvents.h"
#include "meta/matchmaking/MatchmakingEntryServices.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Features::LayerThree::MatchJoinFlow {

class MatchmakingButtonPresentation : public Platform::Ui::Widget {
public:
    explicit MatchmakingButtonPresentation(std::string name);
    // Virtual so that the presenter can set up a variant through a base pointer; the cost and
    // cooldown variants override it to handle their extra texts.
    virtual void Setup(const MatchmakingEntryDTO& dto, std::function<void()> onClick);
    Platform::Ui::Button* button;

protected:
    // Protected rather than private, so that an overriding Setup can reach the stored press
    // callback.
    std::function<void()> onClick_;
};

class FreeMatchmakingPresentation : public MatchmakingButtonPresentation {
public:
    using MatchmakingButtonPresentation::MatchmakingButtonPresentation;
};

class MatchmakingEntryWithCostPresentation : public MatchmakingButtonPresentation {
public:
    explicit MatchmakingEntryWithCostPresentation(std::string name);
    void Setup(const MatchmakingEntryDTO& dto, std::function<void()> onClick) override;
    Platform::Ui::Text* entryCostText;
};

class MatchmakingCooldownPresentation : public MatchmakingButtonPresentation {
public:
    explicit MatchmakingCooldownPresentation(std::string name);
    void Setup(const MatchmakingEntryDTO& dto, std::function<void()> onClick) override;
    // Changes the timer text alone, so a countdown tick does not have to run Setup again.
    void SetCoolDownTimer(const std::string& text) { timerText->SetText(text); }
    Platform::Ui::Widget* timerIcon;
    Platform::Ui::Text* timerText;
    Platform::Ui::Text* refreshCostText;
};

class RandomMatchmakingEntryPresenter : public Platform::Ui::Widget, public Foundation::EventListener, public Platform::RoutineHost {
public:
    explicit RandomMatchmakingEntryPresenter(std::string name = "RandomMatchmakingEntry");
    ~RandomMatchmakingEntryPresenter() override;

    // The first showing.
    void OnShown();
    void EvaluateState();
    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;
    // "HH:MM:SS" of the span, hours beyond a day included.
    static std::string CountdownText(int64_t seconds);

    // Raw pointers of the base type: the list owns nothing and lets the variants be handled in one
    // loop.
    std::vector<MatchmakingButtonPresentation*> MatchmakingButtonPresentations;
    MatchmakingCooldownPresentation* matchmakingCooldownPresentation = nullptr;
    FreeMatchmakingPresentation* freePresentation = nullptr;
    MatchmakingEntryWithCostPresentation* costPresentation = nullptr;
    MatchmakingEntryAnalyticsEvents analytics;

    Foundation::DateTime availableTime{};
    Cost refreshCost;
    bool isRefreshable = false;
    bool isCooldownActive = false;
    // Optional, so that having no answer differs from an answer whose values are zero.
    std::optional<MatchmakingCooldownData> lastCooldown;
    std::optional<MatchMakingEntryCost> lastEntryCost;
    // How many evaluations have finished (each ends with exactly one presentation shown).
    int evaluations = 0;

private:
    void HideAll();
    void OnMatchmakingPress();
    void OnRefreshPress();
    void Decide(const MatchmakingCooldownData& cooldown, const MatchMakingEntryCost& cost);
    Platform::Routine Countdown();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Features::LayerThree::MatchJoinFlow
