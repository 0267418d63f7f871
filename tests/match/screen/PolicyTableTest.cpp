/*
 * Checks that the table displays follow their models: chaos trackers, government counter and card
 * deck. Each presenter gets its model once in Setup, and later changes to the model must reach it
 * without another Setup. The deck test also runs the card movements and reads positions at set
 * times.
 */
#include <gtest/gtest.h>

#include "match/rules/GameChaosController.h"
#include "match/rules/PolicyCardGameData.h"
#include "match/screen/PolicyTablePresenters.h"
#include "tests/server/UiKitFixture.h"

using namespace BoardGame::Kovra::Screen;

namespace {

using PolicyTable = TestSupport::UiKitTest;

// One chaos controller drives two displays in turn: a row of switches, and a single marker that
// moves between slots.
TEST_F(PolicyTable, ChaosTrackersFollowTheChaosAndClamp) {
    BoardGame::Logic::GameChaosConfig config;
    BoardGame::Logic::GameChaosController chaos(config);
    ChaosTrackerPresenterController dynamic("Dynamic", true);
    dynamic.Setup(&chaos, nullptr);
    // The cast is unchecked and relies on the true passed above having created the dynamic
    // tracker.
    auto& trackers = static_cast<DynamicSizeChaosTrackerPresenter&>(dynamic.Tracker()).Trackers();
    ASSERT_EQ(trackers.size(), 3u);
    EXPECT_EQ(trackers[0]->TrackerUIType(), 0);
    EXPECT_EQ(trackers[1]->TrackerUIType(), 1);
    EXPECT_TRUE(trackers[1]->trackerArrow.ActiveSelf());
    EXPECT_FALSE(trackers[2]->trackerArrow.ActiveSelf());
    // Counts the switches that are on, since the dynamic display shows the level by how many are
    // lit.
    auto on = [&] {
        int n = 0;
        for (auto* t : trackers) n += t->trackerSwitch.ActiveSelf();
        return n;
    };
    chaos.IncrementChaos();
    EXPECT_EQ(on(), 1);
    chaos.IncrementChaos();
    EXPECT_EQ(on(), 2);
    chaos.ResetChaos();
    EXPECT_EQ(on(), 0);
    // A level of 9 is more than the three trackers can show, so all three light up and nothing
    // beyond them is touched.
    dynamic.Tracker().UpdateTrackers(9);
    EXPECT_EQ(on(), 3);

    ChaosTrackerPresenterController fixed("Static", false);
    fixed.Setup(&chaos, nullptr);
    auto& marker = static_cast<StaticSizeChaosTrackerPresenter&>(fixed.Tracker());
    // The chaos was reset to 0 above, so two steps put the marker on slot 2. Level 7 must leave it
    // there.
    chaos.IncrementChaos();
    chaos.IncrementChaos();
    EXPECT_EQ(marker.Slot(), 2);
    fixed.Tracker().UpdateTrackers(7);
    EXPECT_EQ(marker.Slot(), 2);  // the last slot
    chaos.ResetChaos();
    EXPECT_EQ(marker.Slot(), 0);
}

TEST_F(PolicyTable, GovernmentCounterIsEmptyAtZero) {
    BoardGame::Logic::ElectionRoundCounterModel model;
    ElectionRoundCounterPresenter counter;
    counter.Setup(&model, nullptr);
    EXPECT_EQ(counter.roundCounterText().GetText(), "");
    // Two rounds are counted on the model alone, and the text changes from empty to one ending in
    // 2.
    model.IncrementRound();
    model.IncrementRound();
    EXPECT_EQ(counter.roundCounterText().GetText(), " دولت2");
}

TEST_F(PolicyTable, DeckCountsAndMovesWithoutSeatsOrEnactedCardsUseTheOrigin) {
    BoardGame::Logic::DeckModel deck;
    deck.storageCards.resize(11);
    deck.discardedCards.resize(3);
    DeckPresenter view;
    // Placed before Setup, so that the moving cards start from this pile; 300 then tells the pile
    // apart from the origin at 0.
    view.PolicyLocation().Rect().anchoredPosition = {300, 300};
    view.Setup(&deck, nullptr, nullptr, nullptr);
    EXPECT_EQ(view.storageText().GetText(), "11");
    EXPECT_EQ(view.discardedText().GetText(), "3");
    deck.storageCards.resize(8);
    deck.UpdateUi();
    EXPECT_EQ(view.storageText().GetText(), "8");
    EXPECT_EQ(view.movingObject(1).Rect().anchoredPosition.x, 300);

    // No seat presenters were given, so there is no president to fly to and the three cards end at
    // the origin, the first one tilted by 10 degrees.
    view.MoveCardsToPresident();
    Advance(1.5);
    for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(view.movingObject(i).Rect().anchoredPosition.x, 0) << i;
    EXPECT_FLOAT_EQ(view.movingObject(1).Rect().localEulerAngles.z, 10);
    view.ResetCards();
    EXPECT_FLOAT_EQ(view.movingObject(3).Rect().anchoredPosition.x, 300);
    view.MoveCardsBack({});
    // At 2.05 s the card has arrived at the origin; 0.6 s later it is back on the pile without a
    // call to ResetCards.
    Advance(2.05);
    EXPECT_FLOAT_EQ(view.movingObject(3).Rect().anchoredPosition.x, 0);  // no enacted card: the origin
    Advance(0.6);
    EXPECT_FLOAT_EQ(view.movingObject(3).Rect().anchoredPosition.x, 300);  // reset to the pile
}

}  // namespace
