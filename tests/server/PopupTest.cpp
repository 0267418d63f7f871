#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "tests/server/UiKitFixture.h"
#include "ui/Moderator.h"
#include "ui/Popup_Guide.h"
#include "ui/Popup_Loading.h"
#include "ui/Popup_Message.h"
#include "ui/Popup_Tutorial.h"
#include "ui/Popup_UserCostumeSettings_Settings.h"

using namespace TestSupport;

TEST_F(UiKitTest, MessagePopupButtonVisibility) {
    struct Case {
        std::string name;
        std::string confirmTitle, cancelTitle;
        bool withConfirm, withCancel;
        bool confirmShown, cancelShown, rowShown, closeShown;
        std::string confirmText, cancelText;
    };
    const Case cases[] = {
        {"defaults, no actions", "!#", "!#", false, false, false, false, false, true, "تاييد", "بستن"},
        {"confirm only", "!#", "!#", true, false, true, false, true, false, "تاييد", "بستن"},
        {"cancel only", "!#", "!#", false, true, false, true, true, false, "تاييد", "بستن"},
        {"both, own titles", "بله", "خیر", true, true, true, true, true, false, "بله", "خیر"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::LogCapture log;
        auto* popup = popups->OpenPopup<Popup_Message>();
        ASSERT_NE(popup, nullptr);
        auto* same = popup->Setup("a title", "the content", c.confirmTitle, c.cancelTitle,
                                  c.withConfirm ? std::function<void()>([] {}) : nullptr,
                                  c.withCancel ? std::function<void()>([] {}) : nullptr);
        EXPECT_EQ(same, popup);
        EXPECT_EQ(popup->ConfirmButton().ActiveSelf(), c.confirmShown);
        EXPECT_EQ(popup->CancelButton().ActiveSelf(), c.cancelShown);
        EXPECT_EQ(popup->ButtonRow().ActiveSelf(), c.rowShown);
        EXPECT_EQ(popup->CloseButton().ActiveSelf(), c.closeShown);
        EXPECT_EQ(popup->ConfirmText().GetText(), c.confirmText);
        EXPECT_EQ(popup->CancelText().GetText(), c.cancelText);
        EXPECT_EQ(popup->ContentText().GetText(), "the content");
        EXPECT_EQ(popup->TitleText().GetText(), "");
        EXPECT_TRUE(log.Contains("playing : OpenPopup"));
        popups->CloseAllPopups(0);
        Frames(2);
    }
}

TEST_F(UiKitTest, MessagePopupConfirmRunsItsActionThenCloses) {
    auto* popup = popups->OpenPopup<Popup_Message>();
    int confirmed = 0;
    popup->Setup("", "text", "!#", "!#", [&] { ++confirmed; });
    Advance(0.5);  // open animation done
    ASSERT_TRUE(popup->ConfirmButton().Click());
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(popups->GetPopup<Popup_Message>(), nullptr);  // off the stack at once
    popup->ConfirmButton().Click();                       // a second tap while closing does nothing
    EXPECT_EQ(confirmed, 1);
    Advance(1.0);
    EXPECT_EQ(popups->Canvas()->Find("Popup_Message"), nullptr);  // destroyed after the animation
}

TEST_F(UiKitTest, CloseAllClosableAndBackKeyOrder) {
    auto* message = popups->OpenPopup<Popup_Message>();
    message->Setup("", "m");
    auto* loading = popups->OpenPopup<Popup_Loading>();
    loading->Setup("loading");
    loading->canForceClose = false;
    auto* guide = popups->OpenPopup<Popup_Guide>();
    guide->Setup("t", "g");
    Advance(0.5);

    // The back key goes to the top page only; a page whose back button is off stops it there.
    Platform::Input::RaiseBackKey();
    Frames(1);
    EXPECT_TRUE(guide->IsClosing());
    EXPECT_EQ(popups->Top(), loading);
    Platform::Input::RaiseBackKey();
    Frames(1);
    EXPECT_EQ(popups->Top(), loading);
    EXPECT_FALSE(message->IsClosing());

    popups->CloseAllClosablePopup(0);
    Frames(2);
    auto open = popups->OpenPages();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0], loading);
}

TEST_F(UiKitTest, BackgroundTapClosesUnlessDisabled) {
    auto* popup = popups->OpenPopup<Popup_Message>();
    popup->Setup("", "m", "!#", "!#", nullptr, nullptr, nullptr, 0, true);
    Advance(0.5);
    EXPECT_FALSE(popup->BackgroundButton().Click());
    EXPECT_FALSE(popup->IsClosing());

    auto* guide = popups->OpenPopup<Popup_Guide>();
    guide->Setup("t", "g");
    Advance(0.5);
    EXPECT_TRUE(guide->BackgroundButton().Click());
    EXPECT_TRUE(guide->IsClosing());
}

TEST_F(UiKitTest, CloseRunsTheActionAfterTheAnimationOrAtOnceWithoutOne) {
    auto* popup = popups->OpenPopup<Popup_Message>();
    popup->Setup("", "m");
    Advance(0.5);
    int closed = 0;
    popup->Close([&] { ++closed; }, 0.1);
    popup->Close([&] { ++closed; }, 0.1);  // ignored while closing
    Advance(0.2);
    EXPECT_EQ(closed, 0);
    Advance(0.2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Plays(*audio, "close"), 1);

    auto* bare = popups->OpenPopup<Popup_Guide>();
    bare->SetPopupAnimation(nullptr);
    int bareClosed = 0;
    bare->Close([&] { ++bareClosed; }, 0.1);
    EXPECT_EQ(bareClosed, 1);
    EXPECT_EQ(popups->GetPopup<Popup_Guide>(), nullptr);
    Advance(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(UiKitTest, OpenActionRunsAfterTheOpenAnimationEveryShowing) {
    int opened = 0;
    auto* popup = popups->OpenPopup<Popup_Guide>();
    popup->OnOpenAction([&] { ++opened; }, 0.2);
    popups->OpenPopup<Popup_Guide>();  // shown again: the stack calls Reset
    Advance(0.3);
    EXPECT_EQ(opened, 0);
    Advance(0.3);
    EXPECT_EQ(opened, 1);
    EXPECT_FLOAT_EQ(popup->ContentRoot().Rect().localScale.x, 1.0f);
}

TEST_F(UiKitTest, MaxScaleFollowsTheScreenAspect) {
    EXPECT_FLOAT_EQ(BasePopup::ScreenAspectScale(0.6f), 1.0f);
    EXPECT_FLOAT_EQ(BasePopup::ScreenAspectScale(0.56f), 1.0f);
    EXPECT_NEAR(BasePopup::ScreenAspectScale(0.45f), 0.8f, 1e-5);
    EXPECT_NEAR(BasePopup::ScreenAspectScale(0.5f), 0.8f + 0.05f / 0.11f * 0.2f, 1e-5);
    Platform::Screen::SetSize(450, 1000);
    auto* popup = popups->OpenPopup<Popup_Guide>();
    popup->SetMaxScale();
    EXPECT_NEAR(popup->GetPopupAnimation()->maxScale, 0.8f, 1e-5);
    Platform::Screen::SetSize(1080, 1920);
}

TEST_F(UiKitTest, SettingsPopupKeepsTheEffectsVolume) {
    AudioManager::SetEffectsVolume(0.25f);
    auto* settings = popups->OpenPopup<Popup_UserCostumeSettings_Settings>();
    settings->Setup();
    EXPECT_FLOAT_EQ(settings->EffectsVolumeSlider().Value(), 0.25f);
    settings->EffectsVolumeSlider().SetValue(0.75f);
    Platform::ResetDefaultStores();
    EXPECT_FLOAT_EQ(AudioManager::EffectsVolume(), 0.75f);

    auto* tutorial = popups->OpenPopup<Popup_Tutorial>();
    tutorial->Setup(TextTutorialType::WithoutKovra);
    EXPECT_FALSE(tutorial->ContentRoot().Find("WithKovra")->ActiveSelf());
    EXPECT_TRUE(tutorial->ContentRoot().Find("WithoutKovra")->ActiveSelf());
}

TEST_F(UiKitTest, ModeratorShowsItsLinesOneAtATimeAndResetDropsTheWaitingOnes) {
    Moderator moderator;
    std::vector<std::string> done;
    Platform::Ui::Image board("Board");
    moderator.AddModerator("first", [&] { done.push_back("first"); }, &board);
    moderator.AddModerator("second", [&] { done.push_back("second"); }, "vote-sprite");
    moderator.AddModerator("third", [&] { done.push_back("third"); });
    auto* shown = popups->GetPopup<Popup_Moderator>();
    ASSERT_NE(shown, nullptr);
    Advance(0.5);  // typed at 0.07 s a letter
    EXPECT_EQ(shown->ModeratorText().GetText(), "first");
    EXPECT_EQ(shown->PointedAt(), std::vector<std::string>{"Board"});
    EXPECT_EQ(moderator.WaitingCount(), 2u);

    shown->BackgroundButton().Click();  // only its own button closes it
    Advance(1);
    EXPECT_TRUE(done.empty());
    shown->CloseButton().Click();
    Advance(1);
    ASSERT_EQ(done, std::vector<std::string>{"first"});
    shown = popups->GetPopup<Popup_Moderator>();
    ASSERT_NE(shown, nullptr);
    Advance(0.5);
    EXPECT_EQ(shown->ModeratorText().GetText(), "second");
    EXPECT_EQ(shown->Sprite().spriteId, "vote-sprite");

    // A reset drops "third"; the line on screen and the new one still complete in order.
    moderator.AddModerator("fourth", [&] { done.push_back("fourth"); }, "", true);
    EXPECT_EQ(moderator.WaitingCount(), 1u);
    shown->CloseButton().Click();
    Advance(1);
    popups->GetPopup<Popup_Moderator>()->CloseButton().Click();
    Advance(1);
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second", "fourth"}));
    EXPECT_FALSE(moderator.IsShowing());
    EXPECT_EQ(popups->GetPopup<Popup_Moderator>(), nullptr);
}

TEST_F(UiKitTest, ModeratorLinesCloseOnTheirOwnTimeAndOnceWhenClosedByCloseAll) {
    Moderator moderator;
    std::vector<std::string> done;
    Platform::Ui::Image board("Board");
    moderator.AddModerator("abcd", [&] { done.push_back("sprite"); }, "s");  // 4 x 0.07 + 2 s
    Advance(2.2);
    EXPECT_TRUE(done.empty());
    Advance(0.2);
    EXPECT_EQ(done, std::vector<std::string>{"sprite"});
    Frames(2);

    // One object: the copy flies back after 4 x 0.07 + 0.75 s, for 1.25 s, then a frame.
    moderator.AddModerator("abcd", [&] { done.push_back("object"); }, &board);
    Advance(2.2);
    EXPECT_EQ(done.size(), 1u);
    Advance(0.2);
    EXPECT_EQ(done.back(), "object");
    Frames(2);

    // Close-all removes it without its own close: the queue still moves on, once.
    moderator.AddModerator("line", [&] { done.push_back("closed by all"); });
    moderator.AddModerator("next", [&] { done.push_back("next"); });
    popups->CloseAllClosablePopup(0);
    Advance(5);
    EXPECT_EQ(done, (std::vector<std::string>{"sprite", "object", "closed by all", "next"}));
    EXPECT_GE(Plays(*audio, "typing"), 1);
}

TEST_F(UiKitTest, ModeratorWithoutAPopupStackCompletesAtOnce) {
    Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
    Moderator moderator;
    int done = 0;
    moderator.AddModerator("line", [&] { ++done; });
    moderator.AddModerator("next", [&] { ++done; });
    Advance(0.1);
    EXPECT_EQ(done, 2);
}
