#pragma once
// The main-menu pager. Navigating runs OnBeforeStateChange on the current page; when it is
// ready, the target page gets its section and PrepareState; when that is done the camera
// moves, the page becomes the current one (PageWasChangedEvent), and after a quarter second
// per page of camera travel plus 0.1 s the target's GoToSection runs. Page MATCHMAKINGINDEX
// is shown without the top bar and the navigation bar.
#include <array>
#include <functional>
#include <string>

#include "foundation/BasicEventManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"
#include "ui/SinglePageController.h"

enum class GamePages { SHOP = 0, SOCIAL = 1, HOME = 2, ACHIEVMENTS = 3, LEADERBOARD = 4, MATCHMAKINGINDEX = 5 };

class PagesHolderAndNavigator : public Foundation::EventListener {
public:
    static constexpr int PageCount = 6;
    static constexpr const char* DefaultSection = "Discount";

    // The current page, class-wide; the shop at start.
    static int currentPageIndex;
    // Runs once after the next page change.
    static std::function<void()> OnNavigatePage;
    // Back to the start state (before the gameplay scene is loaded).
    static void ResetStatics();

    PagesHolderAndNavigator();
    ~PagesHolderAndNavigator() override;

    void SetPage(GamePages page, SinglePageController* controller);
    void SetBars(Platform::Ui::Widget* topBar, Platform::Ui::Widget* navigationBar);

    void Navigate(int targetIndex, const std::string& section = DefaultSection);
    bool IsNavigating() const { return navigating_; }
    // Camera position in pages.
    float CameraPosition() const { return camera_; }

    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;

private:
    std::array<SinglePageController*, PageCount> pages_{};
    Platform::Ui::Widget* topBar_ = nullptr;
    Platform::Ui::Widget* navigationBar_ = nullptr;
    float camera_ = 0;
    bool navigating_ = false;
};

// A navigation-bar item: goes to its page.
class NavigationItemPresenter : public Platform::Ui::Button {
public:
    explicit NavigationItemPresenter(std::string name, GamePages page = GamePages::HOME,
                                     PagesHolderAndNavigator* navigator = nullptr);
    GamePages refrencePage;
    PagesHolderAndNavigator* navigator;
    void OnNavItemPressed();
};
