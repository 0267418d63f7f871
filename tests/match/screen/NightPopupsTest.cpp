/*
 * Checks the night popups of the match screen from the outside: a test opens one through the popup
 * manager, hands it data and callbacks in Setup, then presses buttons or moves the clock and reads
 * back texts, flags and callback counts. Time passes when a test calls Advance or Frames, so a
 * popup pointer is used before the clock has run past its closing. Callbacks capture test locals
 * by reference, so those locals have to outlive the popup. Seats go in as zero-based indices and
 * come out in the texts one higher.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "match/screen/popups/Popup_DiehardInquiry.h"
#include "match/screen/popups/Popup_GuessRole.h"
#include "match/screen/popups/Popup_NightDialogue.h"
#include "match/screen/popups/Popup_NightEventsLog.h"
#include "match/screen/popups/Popup_RandomExit.h"
#include "match/screen/popups/Popup_RoleDescription.h"
#include "match/screen/popups/PopupsStaticTexts.h"
#include "platform/core/Debug.h"
#include "tests/match/screen/ScreenPlayers.h"
#include "tests/server/UiKitFixture.h"

using namespace BoardGame::Kovra::Screen;
using BoardGame::Logic::RoleList;
using TestSupport::UiKitTest;

namespace {

using ScreenTest::Players;

using NightPopups = UiKitTest;

// With the clock at zero from the start, the popup must go away by itself and report no role, so
// an expired step is not mistaken for a guess.
TEST_F(NightPopups, GuessRoleWithNoTimeLeftClosesWithoutAnAnswer) {
    int answers = 0;
    auto* popup = popups->OpenPopup<Popup_GuessRole>();
    popup->Setup({RoleList::Godfather, RoleList::Doctor}, 4, [&](const std::any&, bool) { ++answers; },
                 [] { return 0L; }, "kovra", "town");
    // Index 4 was passed to Setup, and the title names player 5.
    EXPECT_EQ(popup->selectedPlayer().GetText(), "نقش بازیکن 5 رو حدس بزن");
    EXPECT_FALSE(popup->closeButton().ActiveSelf());
    // The player has to answer or wait here, so neither the close button nor the back button may
    // offer a way out.
    EXPECT_FALSE(popup->backButtonWorks);
    // The routine starts 0.5 s after opening and reads the time 0.25 s later.
    Advance(0.7);
    // 0.7 s is just short of 0.5 + 0.25 = 0.75 s, so the popup is still open; the next 0.1 s
    // crosses that mark.
    EXPECT_EQ(popups->GetPopup<Popup_GuessRole>(), popup);
    Advance(0.1);
    EXPECT_EQ(popups->GetPopup<Popup_GuessRole>(), nullptr);
    // The extra seconds give a late callback the chance to show up before the count is checked.
    Advance(3);
    EXPECT_EQ(answers, 0);
}

TEST_F(NightPopups, GuessRoleButtonsShowTheSideImageAndAnswerOnceAtOnce) {
    std::vector<std::pair<RoleList, bool>> answers;
    auto* popup = popups->OpenPopup<Popup_GuessRole>();
    // any_cast throws std::bad_any_cast unless the popup passes exactly a RoleList, so the payload
    // type is checked along with its value.
    popup->Setup({RoleList::Godfather, RoleList::Doctor, RoleList::Zulmek}, 0,
                 [&](const std::any& a, bool now) { answers.emplace_back(std::any_cast<RoleList>(a), now); },
                 [] { return 20L; }, "kovra", "town");
    auto& roles = popup->RoleParent();
    ASSERT_EQ(roles.ChildCount(), 3u);
    int kovra = 0;
    // Each comparison adds 1 when the row carries the sprite name given as the fifth argument of
    // Setup.
    for (size_t i = 0; i < roles.ChildCount(); ++i)
        kovra += roles.Child(i).Find<Platform::Ui::Image>("Image")->spriteId == "kovra";
    EXPECT_EQ(kovra, 2);  // the godfather and Zulmek; the doctor shows the town image
    auto* first = dynamic_cast<Platform::Ui::Button*>(&roles.Child(0));
    ASSERT_TRUE(first->Click());
    // The second press comes with no time in between, as in a double tap, and must not add a
    // second answer.
    first->Click();
    ASSERT_EQ(answers.size(), 1u);
    // The flag is true: a guess asks for the step to stop now, unlike the policy popups, which
    // pass false on confirm.
    EXPECT_TRUE(answers[0].second);
    EXPECT_EQ(popups->GetPopup<Popup_GuessRole>(), nullptr);
}

// The time-out action marks the end of the dialogue, not just an expired clock: a press runs it
// too, and it must not run again afterwards.
TEST_F(NightPopups, NightDialogueButtonsRunTheirCallbackAndTheTimeOutActionOnce) {
    BoardGame::Logic::NightActionOptionModel model;
    model.state = BoardGame::Logic::NightActionState::Heal;
    model.firstMessage = "کی رو نجات میدی؟";
    model.buttons.resize(3);
    std::vector<int> pressed;
    int timeouts = 0;
    std::vector<bool> discard;
    auto* popup = popups->OpenPopup<Popup_NightDialogue>();
    // Two callbacks for three buttons: the third only closes.
    popup->Setup(nullptr, model, {{[&] { pressed.push_back(0); }}, {[&] { pressed.push_back(1); }}},
                 [] { return 65L; }, [&](bool on) { discard.push_back(on); }, [&] { ++timeouts; });
    EXPECT_EQ(popup->message().GetText(), model.firstMessage);
    // 65 seconds is 1 * 60 + 5, shown as minutes and two-digit seconds in Persian digits.
    EXPECT_EQ(popup->timer().GetText(), "۱:۰۵");
    ASSERT_EQ(popup->textButtons().size(), 3u);
    ASSERT_TRUE(popup->textButtons()[1]->button.Click());
    EXPECT_EQ(pressed, std::vector<int>{1});
    EXPECT_EQ(timeouts, 1);
    // Pressing one button must also switch off the others, or a second choice could be made while
    // the popup is closing.
    EXPECT_FALSE(popup->textButtons()[0]->button.interactable);
    // Long enough for the closing to finish and the popup to be destroyed, which brings the last
    // false into the discard list.
    Advance(5);
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(discard, (std::vector<bool>{true, false, false}));  // on, at the press, at destruction

    auto* second = popups->OpenPopup<Popup_NightDialogue>();
    // No button callbacks and a null discard callback are both accepted; the third button still
    // closes the popup and runs the time-out action, taking the shared count from 1 to 2.
    second->Setup(nullptr, model, {}, [] { return 65L; }, nullptr, [&] { ++timeouts; });
    ASSERT_TRUE(second->textButtons()[2]->button.Click());
    EXPECT_EQ(timeouts, 2);
    EXPECT_EQ(popups->GetPopup<Popup_NightDialogue>(), nullptr);
}

TEST_F(NightPopups, NightDialogueTimeOutRunsItsActionOnceAndCloses) {
    BoardGame::Logic::NightActionOptionModel model;
    model.buttons.resize(2);
    int timeouts = 0, pressed = 0;
    // Captured by reference below, so the test can let the time run out while the popup keeps
    // asking for it.
    long left = 1;
    auto* popup = popups->OpenPopup<Popup_NightDialogue>();
    popup->Setup(nullptr, model, {{[&] { ++pressed; }}, {[&] { ++pressed; }}}, [&] { return left; }, nullptr,
                 [&] { ++timeouts; });
    Advance(1);
    left = 0;
    // 0.3 s is enough for the popup to read the new time but not to disappear, so its buttons can
    // still be inspected.
    Advance(0.3);
    EXPECT_FALSE(popup->textButtons()[0]->button.interactable);  // off at once, before the close
    EXPECT_EQ(popup->timer().GetText(), "۰:۰۰");
    Advance(3);
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(pressed, 0);
    // Looks for the object on the canvas rather than asking the manager, so the popup must really
    // be gone and not merely unregistered.
    EXPECT_EQ(popups->Canvas()->Find("Popup_NightDialogue"), nullptr);
}

TEST_F(NightPopups, NightEventsLogTextsAndTheInquiryOpensOnce) {
    int inquiries = 0;
    auto* popup = popups->OpenPopup<Popup_NightEventsLog>();
    // Seats 2 and 5 were killed, -1 means nobody was silenced, true means an inquiry was
    // requested, and the empty list hides the offline-dead block.
    popup->Setup({2, 5}, -1, true, {}, [&] { ++inquiries; });
    EXPECT_EQ(popup->lastNightKilledPlayers().GetText(), "شماره 3 و 6 کشته شدند و جمع ما رو ترک میکنند");
    EXPECT_EQ(popup->SilencePlayer().GetText(), PopupsStaticTexts::NightLog_NobodyWasSilenced);
    EXPECT_EQ(popup->DieHardInquired().GetText(), PopupsStaticTexts::NightLog_DieHardRequestedInquiry);
    EXPECT_FALSE(popup->OfflineDeadText().Parent()->ActiveSelf());
    // Closed by its button: the unseen inquiry opens, and the 7 s close later does nothing more.
    popup->OnClose();
    Advance(8);
    EXPECT_EQ(inquiries, 1);

    auto* other = popups->OpenPopup<Popup_NightEventsLog>();
    // Silenced seat 0 is a real player, shown as number 1; only the negative index above stood for
    // nobody. Without an inquiry the button's parent is hidden, and seat 7 is announced as 8.
    other->Setup({}, 0, false, {7}, [&] { ++inquiries; });
    EXPECT_EQ(other->lastNightKilledPlayers().GetText(), PopupsStaticTexts::NightLog_NobodyWasExecuted);
    EXPECT_EQ(other->SilencePlayer().GetText(), "روانپزشک تصمیم گرفت به شماره 1 سکوت بده!");
    EXPECT_FALSE(other->button().Parent()->ActiveSelf());
    EXPECT_TRUE(other->OfflineDeadText().Parent()->ActiveSelf());
    EXPECT_EQ(other->OfflineDeadText().GetText(), "شماره 8 بهدلیل تاخیر در بازگشت به بازی کشته شدند");
    // Just past the 7 s automatic close. No inquiry was requested this time, so the count stays at
    // 1.
    Advance(7.1);
    EXPECT_EQ(popups->GetPopup<Popup_NightEventsLog>(), nullptr);
    EXPECT_EQ(inquiries, 1);
}

// The strip repeats the tied players about a hundred times in total: the expected repeats equal
// 100 / count in whole numbers, so 3 players give 33 repeats and 99 children. The frame is 420
// wide for 2 or 3 players and 760 for the larger cases.
TEST_F(NightPopups, RandomExitSizesByTiedCount) {
    struct Case {
        int count, repeat;
        float frame;
    };
    for (const Case& c : {Case{2, 50, 420}, Case{3, 33, 420}, Case{4, 25, 760}, Case{10, 10, 760}}) {
        SCOPED_TRACE(c.count);
        auto* popup = popups->OpenPopup<Popup_RandomExit>();
        popup->Setup(Players(c.count), c.count - 1, nullptr);
        EXPECT_EQ(popup->repeatTimes, c.repeat);
        EXPECT_EQ(popup->frame().Rect().sizeDelta.x, c.frame);
        EXPECT_EQ(popup->contentParent().ChildCount(), size_t(c.count * c.repeat));
        EXPECT_EQ(popup->selectedPlayerIndex, c.count - 1);
        EXPECT_EQ(popup->text().GetText(), PopupsStaticTexts::Format(PopupsStaticTexts::RandomExitWillHappen,
                                                                      std::to_string(c.count)));
        // Clears the popup and lets two frames pass, so the next case starts with a new one.
        popups->CloseAllPopups(0);
        Frames(2);
    }
    // Static, so it needs no open popup. The expected offsets are zero or negative; the last one
    // comes to -140.
    EXPECT_EQ(Popup_RandomExit::ShowTillLast(2, 100), 0);
    EXPECT_EQ(Popup_RandomExit::ShowTillLast(3, 100), -270);
    EXPECT_EQ(Popup_RandomExit::ShowTillLast(5, 100), 60 - 200);
}

TEST_F(NightPopups, RandomExitLandsOnTheExitingSeatThenRunsItsDoneStep) {
    int done = 0;
    auto* popup = popups->OpenPopup<Popup_RandomExit>();
    // Set before Setup, because the spacing enters the landing position worked out below.
    popup->contentParent().spacing = 10;
    popup->Setup(Players(3), 1, [&] { ++done; });
    Advance(0.5);
    const float w = popup->contentParent().Child(0).Rect().sizeDelta.x;
    // 0.5 + 2, 1 + 2, 1 + 7, 5 seconds of moves, then a 5 s close.
    Advance(18.6);
    EXPECT_FLOAT_EQ(popup->contentParent().Rect().anchoredPosition.x, popup->destination);
    // The strip stops with child 1 + 3 * 31 = 94 in the middle of the 420 wide frame: seat 1 in
    // repeat 31, counted from 0, of the 33. Each child takes its width plus the spacing of 10, and
    // 420 / 2 is the frame's centre.
    EXPECT_FLOAT_EQ(popup->destination,
                    420.f / 2 - (popup->contentParent().Child(0).Rect().anchoredPosition.x + (w + 10) * (1 + 3 * 31)));
    EXPECT_EQ(done, 0);
    // The clock reaches 25.1 s, past the end of the close at about 23.5 s, and the done step has
    // run once.
    Advance(6);
    EXPECT_EQ(done, 1);
}

// The done step must run even when there is nobody to land on, or whatever waits for the popup
// would never go on.
TEST_F(NightPopups, RandomExitWithoutTiedOrWithAStrangerFinishesWithoutLanding) {
    int done = 0;
    popups->OpenPopup<Popup_RandomExit>()->Setup({}, 3, [&] { ++done; });
    Advance(1);
    EXPECT_EQ(done, 1);  // nothing to animate: only the close animation

    // Created before the popup opens, so that it catches the message logged while the animation
    // starts.
    Platform::LogCapture log;
    auto* popup = popups->OpenPopup<Popup_RandomExit>();
    // Seat 9 is not one of the three players, which leaves the selected index at -1.
    popup->Setup(Players(3), 9, [&] { ++done; });
    EXPECT_EQ(popup->selectedPlayerIndex, -1);
    Frames(6);
    EXPECT_TRUE(log.Contains("not among the tied"));
    EXPECT_EQ(popup->contentParent().Rect().anchoredPosition.x, 0);  // never moved
    // The close still takes its 5 s: at 4.9 s and a few frames the count is unchanged, and one
    // second later it is 2.
    Advance(4.9);
    EXPECT_EQ(done, 1);
    Advance(1);
    EXPECT_EQ(done, 2);
}

TEST_F(NightPopups, RoleDescriptionSlidesWrapBothWays) {
    std::vector<BoardGame::Logic::RoleCard> cards = {
        {RoleList::Mayor, "mayor.png", "a"}, {RoleList::Doctor, "doctor.png", "b"}, {RoleList::Godfather, "gf.png", "c"}};
    auto* popup = popups->OpenPopup<Popup_RoleDescription>();
    popup->Setup(cards, 2);
    EXPECT_EQ(popup->Description().GetText(), "c");
    // Left goes up and right goes down: from the last card, 2, left wraps to 0, then right wraps
    // back to 2 and steps on to 1.
    popup->LeftSlide();
    EXPECT_EQ(popup->roleIndex, 0);
    EXPECT_EQ(popup->Avatar().spriteId, "mayor.png");
    popup->RightSlide();
    EXPECT_EQ(popup->roleIndex, 2);
    popup->RightSlide();
    EXPECT_EQ(popup->roleIndex, 1);
    EXPECT_EQ(popup->Description().GetText(), "b");
    EXPECT_FALSE(popup->roleName().GetText().empty());
}

TEST_F(NightPopups, DiehardInquiryRowsBySideOrTheNotInquiredPanel) {
    // One role of the kovra side and two of the city, so a row put on the wrong side changes both
    // counts.
    std::vector<RoleList> roles = {RoleList::Zulmek, RoleList::Doctor, RoleList::Mayor};
    auto* popup = popups->OpenPopup<Popup_DiehardInquiry>();
    popup->Setup(&roles, 3);
    EXPECT_EQ(popup->lastInquiryDayCounter().GetText(), "آخرین استعلام: روز 3");
    EXPECT_EQ(popup->kovraSide().ChildCount(), 1u);
    EXPECT_EQ(popup->citySide().ChildCount(), 2u);
    EXPECT_TRUE(popup->kovraSide().Child(0).ActiveSelf());
    EXPECT_FALSE(popup->notInquiried().ActiveSelf());
    popups->CloseAllPopups(0);
    Frames(2);
    // Either lack is enough for the other panel: day 0 comes with a full role list, and day 2
    // comes with a null one.
    for (int day : {0, 2}) {
        auto* none = popups->OpenPopup<Popup_DiehardInquiry>();
        none->Setup(day == 0 ? &roles : nullptr, day);
        EXPECT_FALSE(none->insidePanelObject().ActiveSelf());
        EXPECT_TRUE(none->notInquiried().ActiveSelf());
        popups->CloseAllPopups(0);
        Frames(2);
    }
}

}  // namespace
