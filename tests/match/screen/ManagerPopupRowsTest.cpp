/*
 * Tests how MainGamePresenterManagerPopups opens, fills and closes match popups on top of a
 * five-player MainGamePresenterManager. Popups live on a stack reached through a global pointer,
 * and the player's choice is held as the client timer's time-out data until that timer ends. The
 * fixture therefore builds stack, manager and rows in that order and takes them down in reverse.
 * Log messages are captured to check the cases in which no popup can be shown.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/ServiceLocator.h"
#include "match/ports/Timer.h"
#include "match/screen/MainGamePresenterManagerPopups.h"
#include "match/screen/popups/ConversationPopups.h"
#include "match/screen/popups/PolicyCardChoicePopup.h"
#include "match/screen/popups/Popup_MatchResult.h"
#include "match/screen/popups/Popup_NightDialogue.h"
#include "platform/core/Debug.h"
#include "platform/ui/Widget.h"
#include "tests/match/ports/PortTestClock.h"
#include "tests/match/screen/ScreenPlayers.h"

using namespace BoardGame::Kovra::Screen;
namespace T = BoardGame::Kovra::Featurs::Timer;
using BoardGame::Logic::NightActionState;

namespace {

class ManagerPopupRows : public PortTest::SimulatedClock {
protected:
    void SetUp() override {
        SimulatedClock::SetUp();
        Platform::Ui::UiRoot::Clear();
        stack = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
        // A raw pointer to an object the fixture owns; TearDown has to clear it so that a later
        // test doesn't see a stack that is gone.
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = stack.get();
        manager = std::make_unique<MainGamePresenterManager>();
        ASSERT_TRUE(manager->SetupPresenters(nullptr, 5));
        ASSERT_TRUE(manager->SetupPlayers(ScreenTest::Players(5), 1, nullptr));
        Advance(2);
        BoardGame::Logic::GameUIDataConfigurer configs;
        BoardGame::Logic::NightActionOptionModel heal;
        heal.state = NightActionState::Heal;
        heal.buttons.resize(1);
        // Copies heal with its single button, so the two options differ only in state. Inquiry
        // gets no entry, which the night dialogue test relies on.
        auto mayor = heal;
        mayor.state = NightActionState::MayorDecision;
        configs.nightActionOption->nightActionOptionModels = {heal, mayor};
        *configs.policyCardUiConfig = Foundation::Json::parse(R"({"uiCardConfig":[{"type":0,"cardTexture":"f"},{"type":1,"cardTexture":"l"}]})");
        rows = std::make_unique<MainGamePresenterManagerPopups>(*manager);
        rows->SetConfigs(configs);
    }
    void TearDown() override {
        // Rows were built on the manager and go first. visualRandom points to the manager's
        // generator, so it is cleared before the manager is destroyed.
        rows.reset();
        MatchPopup::visualRandom = nullptr;
        manager.reset();
        stack.reset();
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
        Foundation::ServiceLocator::Clear();
        Platform::Ui::UiRoot::Clear();
        SimulatedClock::TearDown();
    }
    // Starts a HUD timer whose time-out data is -1 until a popup replaces it. Its completion only
    // counts, so tests can tell when the step really ended.
    void ClientTimer(float seconds) {
        manager->StartClientTimer(std::make_shared<T::TimerDto>(Platform::UtcClock::Now(), std::any(-1), T::TimerType::HUD,
                                                                false, [this] { ++completions; }, nullptr, nullptr,
                                                                seconds, 1, false));
    }
    int SelectableSeats() {
        int n = 0;
        // interactable is a bool and adds 0 or 1.
        for (auto* s : manager->playerInfoPresenterController.GetAllSeats()) n += s->selectButton.interactable;
        return n;
    }

    // Members are destroyed in reverse order, so rows would still go before manager and manager
    // before stack if TearDown had not reset them.
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> stack;
    std::unique_ptr<MainGamePresenterManager> manager;
    std::unique_ptr<MainGamePresenterManagerPopups> rows;
    int completions = 0;
};

TEST_F(ManagerPopupRows, NightDialoguesByStateAndTheirTimeOut) {
    rows->OpenNightDialoguePopup(NightActionState::NoPopup);
    EXPECT_EQ(stack->GetPopup<Popup_NightDialogue>(), nullptr);
    Platform::LogCapture log;
    rows->OpenNightDialoguePopup(NightActionState::Inquiry);  // no options for it
    EXPECT_EQ(stack->GetPopup<Popup_NightDialogue>(), nullptr);
    EXPECT_TRUE(log.Contains("no night options"));

    for (auto state : {NightActionState::Heal, NightActionState::MayorDecision}) {
        for (auto* s : manager->playerInfoPresenterController.GetAllSeats()) s->selectButton.interactable = true;
        ClientTimer(1);
        rows->OpenNightDialoguePopup(state);
        auto* popup = stack->GetPopup<Popup_NightDialogue>();
        ASSERT_NE(popup, nullptr);
        // Set again after opening, so the count below reflects what closing does to the seats, not
        // what opening did.
        for (auto* s : manager->playerInfoPresenterController.GetAllSeats()) s->selectButton.interactable = true;
        // Well past the 1 s timer, so the popup has timed out. Heal then leaves none of the five
        // seats selectable, MayorDecision leaves all five.
        Advance(4);
        EXPECT_TRUE(log.Contains("On close popup selector deactiver"));
        EXPECT_EQ(SelectableSeats(), state == NightActionState::MayorDecision ? 5 : 0);
    }
}

TEST_F(ManagerPopupRows, AConfirmedDiscardReachesTheHostAtTheStepsEnd) {
    ClientTimer(10);
    BoardGame::Logic::PolicySelection cards(
        {{1, PartyType::Fascist}, {2, PartyType::Liberal}, {3, PartyType::Fascist}}, {}, {});
    rows->OpenPresidentDiscardCardPopup(cards);
    auto* popup = stack->GetPopup<Popup_PresidentDiscardCard>();
    ASSERT_NE(popup, nullptr);
    // A fascist card takes the texture configured for type 0.
    EXPECT_EQ(popup->Cards()[0]->cardImage().spriteId, "f");
    popup->Cards()[2]->selectButton().Click();
    popup->AcceptButton().Click();
    Advance(1);
    EXPECT_EQ(completions, 0);  // not sent at the click
    auto answer = manager->GetTimeoutData();
    // The pointer form yields null on a wrong type, where the value form on the next line would
    // throw.
    ASSERT_NE(std::any_cast<BoardGame::Logic::PolicySelection>(&answer), nullptr);
    EXPECT_EQ(std::any_cast<BoardGame::Logic::PolicySelection>(answer).discardedCards.front().Id, 3);
    // Eleven seconds have passed in total, beyond the 10 s timer, and the step completes once.
    Advance(10);
    EXPECT_EQ(completions, 1);
    rows->ClosePresidentDiscardCardPopup();  // not open: nothing
}

TEST_F(ManagerPopupRows, AnnouncingALastMoveTheContentLacksStillRunsItsDoneStep) {
    Platform::LogCapture log;
    int done = 0;
    // The card sits in the upper 32 bits and the player in the lower: 5 and 3 give 21474836483.
    // The cast must come before the shift, since shifting a 32-bit int by 32 is undefined.
    const int64_t packed = (int64_t(5) << 32) | 3;  // player 3 chose card 5
    rows->AnnounceSelectedLastMove(packed, [&] { ++done; });
    // Checked without moving time: the done step runs within the call, so a missing card can't
    // stall the match flow.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log.Contains("no last-move card 5"));
}

TEST_F(ManagerPopupRows, TimedAnnouncementsCountDownAndCloseAfterTheirSeconds) {
    rows->OpenAnnounceStartConversationPopup(3);
    auto* popup = stack->GetPopup<Popup_AnnounceStartConversation>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->TimerText().GetText(), "3");
    Advance(1.05);
    EXPECT_EQ(popup->TimerText().GetText(), "2");
    // Makes 2.85 s, still open; the next 0.3 s passes the three-second mark and the popup is gone.
    Advance(1.8);
    EXPECT_EQ(stack->GetPopup<Popup_AnnounceStartConversation>(), popup);
    Advance(0.3);
    EXPECT_EQ(stack->GetPopup<Popup_AnnounceStartConversation>(), nullptr);

    Platform::LogCapture log;
    // Player 0 has a seat but 7 does not among five players. One missing seat is enough for the
    // popup not to open.
    rows->OpenAnnounceGovernmentCabinetPopup(0, 7);
    EXPECT_EQ(stack->GetPopup<Popup_AnnounceGovernmentCabinet>(), nullptr);
    EXPECT_TRUE(log.Contains("no seat for the cabinet"));
    rows->OpenAnnounceGovernmentCabinetPopup(0, 3);
    auto* cabinet = stack->GetPopup<Popup_AnnounceGovernmentCabinet>();
    ASSERT_NE(cabinet, nullptr);
    EXPECT_EQ(cabinet->Seats().ChildCount(), 2u);
    rows->CloseAnnounceGovernmentCabinetPopup();
    EXPECT_EQ(stack->GetPopup<Popup_AnnounceGovernmentCabinet>(), nullptr);
}

TEST_F(ManagerPopupRows, PopupsThatOutliveTheRowsCallNothingOfThem) {
    EXPECT_EQ(MatchPopup::visualRandom, &manager->VisualRandom());
    ClientTimer(5);
    rows->OpenNightDialoguePopup(NightActionState::Heal);
    auto* popup = stack->GetPopup<Popup_NightDialogue>();
    ASSERT_NE(popup, nullptr);
    // The rows go away while their popup is still open. What follows uses the popup and must not
    // reach the destroyed object through its callbacks.
    rows.reset();
    EXPECT_EQ(MatchPopup::visualRandom, nullptr);  // the manager's generator is not left behind
    popup->DisableAllButtons();                   // its time-out and discard callbacks are the rows'
    stack->CloseAllPopups(0);
    Advance(1);
    EXPECT_EQ(stack->GetPopup<Popup_NightDialogue>(), nullptr);
}

TEST_F(ManagerPopupRows, UnreadableRewardsShowNothingGranted) {
    manager->SetMatchResult(true, 0);
    // Capture starts after SetMatchResult, so the message comes from opening the popup. No rewards
    // were supplied; the popup still opens, with zero counts and the background for winner 0.
    Platform::LogCapture log;
    rows->OpenMatchResultPopup();
    auto* popup = stack->GetPopup<Popup_MatchResult>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(log.Contains("could not be read"));
    EXPECT_EQ(popup->fields().CoinCount, 0);
    EXPECT_EQ(popup->fields().TrophyCount, 0);
    EXPECT_EQ(popup->background().spriteId, "liberalWin");
}

}  // namespace
