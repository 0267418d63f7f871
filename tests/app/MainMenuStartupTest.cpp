// The main page's first-visit popups of start-up: the rate prompt after a win, age consent with
// its range sent, the tutorial choice once, and the main menu's server popups.
#include <gtest/gtest.h>

#include "meta/startup/GameStartupEvents.h"
#include "meta/startup/MainMenuPopups.h"
#include "meta/startup/RateAppHandler.h"
#include "tests/app/StartupFixture.h"
#include "ui/Popup_Tutorial.h"

namespace AppTest {
namespace {

namespace S = Features::Core::Startup;
using Features::LayerThree::FlurryDataCollector::Popup_RateApp;
using Features::LayerThree::FlurryDataCollector::RateAppHandler;

TEST_F(StartupTest, MainMenuLoadedOpensTheFirstVisitPopups) {
    StoreSignIn();
    server.routes["/api/player/5/update/"] = {200, R"({"id":5,"age_range":2})"};
    Register();
    Boot(false);
    Foundation::ServiceLocator::TryFind<RateAppHandler>()->TagToShowRatePopup();
    Handler()->popupsFromServerToShow = {{S::MessagePopupFromServerPlace::MainMenu, "news", "hello", false, "ok"},
                                         {S::MessagePopupFromServerPlace::Startup, "old", "seen", false, "ok"}};
    Foundation::EventManager::PropagateIfRegistered(S::MainMenuLoaded_GameStartupEvent{}, this);
    Frames(0.2);
    EXPECT_NE(Popup<Popup_RateApp>(), nullptr);
    ASSERT_NE(Popup<S::Popup_ServerMessage>(), nullptr);
    EXPECT_EQ(Popup<S::Popup_ServerMessage>()->shownTitle, "news");
    auto* age = Popup<S::Popup_AgeConsent>();
    ASSERT_NE(age, nullptr);
    age->FirstButton().Click();  // over the age
    ASSERT_TRUE(RunUntil([&] { return server.hits["/api/player/5/update/"] == 1; }));
    auto* tutorials = Popup<S::Popup_CheckTutorials>();
    ASSERT_NE(tutorials, nullptr);
    EXPECT_EQ(Data()->GetFieldOfType<Fields::HasSeenTutorial>().value, 1);
    tutorials->SecondButton().Click();
    Frames(0.2);
    ASSERT_NE(Popup<Popup_Tutorial>(), nullptr);
    EXPECT_EQ(Popup<Popup_Tutorial>()->Type(), TextTutorialType::WithoutKovra);

    // The next visit: the age is known (the server answered), the tutorial was offered.
    Data()->SetValueForFieldOfType<Fields::AgeClassificationCode>(2);
    Popups()->CloseAllPopups(0);
    Frames(0.2);
    Foundation::ServiceLocator::TryFind<RateAppHandler>()->TagThatRateWasShown(true);
    Foundation::EventManager::PropagateIfRegistered(S::MainMenuLoaded_GameStartupEvent{}, this);
    Frames(0.2);
    EXPECT_EQ(Popup<Popup_RateApp>(), nullptr);
    EXPECT_EQ(Popup<S::Popup_AgeConsent>(), nullptr);
    EXPECT_EQ(Popup<S::Popup_CheckTutorials>(), nullptr);
}

}  // namespace
}  // namespace AppTest
