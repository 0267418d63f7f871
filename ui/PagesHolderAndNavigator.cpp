/*
 * Switches between the menu pages and keeps the camera position, page focus, bars and the shared
 * current index in step. Events and navigation buttons lead to Navigate, which lets the current
 * page finish, prepares the target and only then commits the switch. The commit announces the new
 * page, runs the one-shot OnNavigatePage action and later sends the target to its section. The
 * index is static, so a new navigator starts on the page the last one left.
 */
#include "ui/PagesHolderAndNavigator.h"

#include <cmath>

#include "foundation/GlobalActionRunner.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Routine.h"
#include "ui/MetaNavigationEvents.h"

int PagesHolderAndNavigator::currentPageIndex = 0;
std::function<void()> PagesHolderAndNavigator::OnNavigatePage;

void PagesHolderAndNavigator::ResetStatics() {
    currentPageIndex = 0;
    OnNavigatePage = nullptr;
}

PagesHolderAndNavigator::PagesHolderAndNavigator() {
    camera_ = float(currentPageIndex);
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->Register(this);
}

PagesHolderAndNavigator::~PagesHolderAndNavigator() { Platform::StopAllRoutines(this); }

void PagesHolderAndNavigator::SetPage(GamePages page, SinglePageController* controller) {
    pages_[size_t(page)] = controller;
    // Focus follows the current index at registration. A null controller leaves the slot empty,
    // and Navigate then refuses that page.
    if (controller) controller->isFocused = int(page) == currentPageIndex;
}

void PagesHolderAndNavigator::SetBars(Platform::Ui::Widget* topBar, Platform::Ui::Widget* navigationBar) {
    topBar_ = topBar;
    navigationBar_ = navigationBar;
}

void PagesHolderAndNavigator::Navigate(int targetIndex, const std::string& section) {
    if (targetIndex < 0 || targetIndex >= PageCount || !pages_[size_t(targetIndex)]) {
        Platform::Debug::LogError("[PagesHolderAndNavigator]: no page " + std::to_string(targetIndex));
        return;
    }
    // A request during a running switch is dropped, not queued. The flag clears only in the
    // PrepareState callback, so page controllers must call their callbacks for navigation to
    // continue.
    if (navigating_) return;
    navigating_ = true;
    SinglePageController* current = currentPageIndex >= 0 && currentPageIndex < PageCount ? pages_[size_t(currentPageIndex)] : nullptr;
    SinglePageController* target = pages_[size_t(targetIndex)];
    // Captures by value, since a page may call back after Navigate has returned.
    auto enter = [this, current, target, targetIndex, section] {
        target->targetSection = section;
        target->PrepareState([this, current, target, targetIndex] {
            // Saved before the index is overwritten, because the delay below needs the distance
            // travelled.
            int from = currentPageIndex;
            camera_ = float(targetIndex);
            if (current && current != target) current->isFocused = false;
            target->isFocused = true;
            currentPageIndex = targetIndex;
            bool bars = targetIndex != int(GamePages::MATCHMAKINGINDEX);
            if (topBar_) topBar_->SetActive(bars);
            if (navigationBar_) navigationBar_->SetActive(bars);
            // Cleared before the event and the action, so either of them may start another
            // navigation.
            navigating_ = false;
            Foundation::EventManager::PropagateIfRegistered(PageWasChangedEvent(targetIndex), this);
            if (auto after = std::move(OnNavigatePage)) {
                // Emptied before the action runs, so the action can set a follow-up for the next
                // switch.
                OnNavigatePage = nullptr;
                Platform::Loop::Guard("PagesHolderAndNavigator.OnNavigatePage", after);
            }
            // From page 0 to page 3 this gives 0.85 s, and staying on the same page gives 0.1 s.
            double delay = std::abs(targetIndex - from) * 0.25 + 0.1;
            Foundation::RunAfterDelayFor(this, delay, [target] { target->GoToSection(); });
        });
    };
    if (current && current != target)
        current->OnBeforeStateChange(enter);
    else
        enter();
}

void PagesHolderAndNavigator::OnEvent(const Foundation::GameEvent& gameEvent, const void*) {
    if (auto* change = gameEvent.As<ChangePageEvent>()) {
        Navigate(change->targetIndex);
    } else if (auto* shop = gameEvent.As<GoToShopEvent>()) {
        Navigate(int(GamePages::SHOP), shop->targetSection);
    } else if (gameEvent.Is<GoToHomeEvent>()) {
        Navigate(int(GamePages::HOME), DefaultSection);
    } else if (gameEvent.Is<GoToLeaderboardEvent>()) {
        Navigate(int(GamePages::LEADERBOARD));
    }
}

NavigationItemPresenter::NavigationItemPresenter(std::string name, GamePages page, PagesHolderAndNavigator* nav)
    : Button(std::move(name)), refrencePage(page), navigator(nav) {
    onClick.AddListener([this] { OnNavItemPressed(); });
}

void NavigationItemPresenter::OnNavItemPressed() {
    if (navigator) {
        navigator->Navigate(int(refrencePage), PagesHolderAndNavigator::DefaultSection);
        return;
    }
    // Reaches the ChangePageEvent branch of OnEvent, which passes no section, unlike the direct
    // call above.
    Foundation::EventManager::PropagateIfRegistered(ChangePageEvent(int(refrencePage)), this);
}
