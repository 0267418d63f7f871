/*
 * Exercises the last-move cards in two places: the table controller, which throws cards, lets them
 * settle and reveals the chosen one, and the popup, in which a player picks a card or others
 * watch. Progress depends on simulated time, so the checks sit just before and just after each
 * expected change. Completion callbacks are counted to show that they run exactly once.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "match/screen/popups/Popup_LastMove.h"
#include "match/screen/popups/PopupsStaticTexts.h"
#include "tests/server/UiKitFixture.h"

using namespace BoardGame::Kovra::Screen;
using BoardGame::Logic::LastMoveStruct;

namespace {

using LastMove = TestSupport::UiKitTest;

// The first number differs from the position for the later entries: index 1 carries 2 and index 2
// carries 4, so mixing up the two would show.
std::vector<LastMoveStruct> Moves() { return {{0, "a", "s0", "i0"}, {2, "b", "s2", "i2"}, {4, "c", "s4", "i4"}}; }

TEST_F(LastMove, ALateClientWithNoCardsOnTheTableCompletesAtOnce) {
    LastMoveCardPresenterController table;
    int done = 0;
    table.ShowSelectedLastMoveCardToOthers(Moves()[1], "Ro", [&] { ++done; });
    // No cards were thrown, so there is nothing to wait for; the callback must still run, or a
    // caller waiting on it would hang.
    Frames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(LastMove, ThrownCardsSettleThenTheChosenOneIsShownAndTheRestLeave) {
    LastMoveCardPresenterController table;
    int done = 0, resets = 0;
    table.Setup([&] { ++resets; });
    LastMoveCardPresenterModel model;
    model.avaliableLastMoves = Moves();
    table.ThrowCardsFrontPlayer(model);
    EXPECT_EQ(table.CardsOnTable(), 3u);
    table.ShowSelectedLastMoveCardToOthers(Moves()[1], "Ro", [&] { ++done; });
    // The sum is 4.11 s and the next step brings it to 4.41 s, so the reveal falls between them
    // even though it was requested right after the throw.
    Advance(3 * 0.17 + 0.7 + 2.9);
    EXPECT_FALSE(table.canShowLastMove);  // still settling: nothing shown yet
    EXPECT_EQ(table.CardsOnTable(), 3u);
    Advance(0.3);
    EXPECT_TRUE(table.canShowLastMove);
    Advance(1.5);
    EXPECT_EQ(table.CardsOnTable(), 1u);  // the two others shrank away
    EXPECT_EQ(done, 0);
    // About 15.4 s after the throw both callbacks have run once, the table is empty and
    // canShowLastMove is false again.
    Advance(9.5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(table.CardsOnTable(), 0u);
    EXPECT_FALSE(table.canShowLastMove);
}

TEST_F(LastMove, TheChooserPicksOnceAndTheShownCardClosesAfterTenSeconds) {
    std::vector<std::pair<int, bool>> answers;
    auto* popup = popups->OpenPopup<Popup_LastMove>();
    // The answer travels as std::any and must hold an int, or any_cast throws.
    popup->Setup(3, Moves(), "back", [&](const std::any& a, bool now) { answers.emplace_back(std::any_cast<int>(a), now); },
                 true, 10, "in_stop", "Ro");
    EXPECT_EQ(popup->headerText().GetText(), PopupsStaticTexts::LastMoveCardChoosePrompt);
    ASSERT_EQ(popup->lastMoveCardPresenter().size(), 3u);
    popup->SetLastMove(2);
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{2, true}}));
    // Turning off every card, including the chosen one, prevents a second pick.
    for (auto* c : popup->lastMoveCardPresenter()) EXPECT_FALSE(c->button.interactable);

    int done = 0;
    auto* shown = popups->OpenPopup<Popup_LastMove>();
    shown->ShowCard(3, Moves()[2], "Ro", [&] { ++done; });
    // The player is passed as 3 and displayed as 4: headers count from one.
    EXPECT_EQ(shown->headerText().GetText(), "بازیکن شماره 4 کارت حرکت آخر را انتخاب کرد");
    // 9.9 s and 10.9 s bracket the ten-second display.
    Advance(9.9);
    EXPECT_EQ(done, 0);
    Advance(1);
    EXPECT_EQ(done, 1);

    auto* watching = popups->OpenPopup<Popup_LastMove>();
    watching->Setup(3, Moves(), "back", nullptr, false, 10, "in_stop", "Ro");
    EXPECT_EQ(watching->headerText().GetText(), "بازیکن شماره 4 درحال انتخاب کارت حرکت آخر است");
}

}  // namespace
